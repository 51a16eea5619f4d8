# Notices: records, the reader's and the administrator's view models, the notice screens.
list(APPEND ovik_sources
    model/notices/notice_fields.h
    model/notices/notice_attachment.h model/notices/notice_attachment.cpp
    model/notices/notice_model.h model/notices/notice_model.cpp
    view_model/notices/notice_list_model.h view_model/notices/notice_list_model.cpp
    view_model/notices/notice_view_model.h view_model/notices/notice_view_model.cpp
    view_model/notices/admin_notice_view_model.h view_model/notices/admin_notice_view_model.cpp
    screens/notices/notice_dates.h screens/notices/notice_dates.cpp
    screens/notices/notice_texts.h screens/notices/notice_texts.cpp
    screens/notices/notice_theme.h screens/notices/notice_theme.cpp
    screens/notices/notice_detail_state.h screens/notices/notice_detail_state.cpp
    screens/notices/attachment_open_flow.h screens/notices/attachment_open_flow.cpp
)
list(APPEND ovik_qml_files
    screens/notices/NoticeCardBox.qml
    screens/notices/NoticeCard.qml
    screens/notices/NoticeSearchBar.qml
    screens/notices/NoticeListHeader.qml
    screens/notices/NoticeListView.qml
    screens/notices/NoticeCardList.qml
    screens/notices/NoticeEmptyState.qml
    screens/notices/NoticeSnackBar.qml
    screens/notices/UserNoticeScreen.qml
    screens/notices/AdminNoticeScreen.qml
    screens/notices/AdminNoticeFormScreen.qml
    screens/notices/NoticeDetailScreen.qml
    screens/notices/NoticeImageViewer.qml
    screens/notices/NoticeImageSlide.qml
)
