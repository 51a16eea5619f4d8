# Notices.
list(APPEND ovik_sources
    view_model/notices/notice_view_model.h
    view_model/notices/admin_notice_view_model.h
)
