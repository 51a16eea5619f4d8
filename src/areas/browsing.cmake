# Learner and guest browsing.
list(APPEND ovik_sources
    model/browsing/public_folder.h model/browsing/public_folder.cpp
    model/browsing/public_file.h model/browsing/public_file.cpp
    model/browsing/public_quiz_set.h model/browsing/public_quiz_set.cpp
    view_model/browsing/public_folder_view_model.h view_model/browsing/public_folder_view_model.cpp
    view_model/browsing/free_access_view_model.h
    view_model/browsing/user_folder_view_model.h
    screens/browsing/browsing_theme.h
    screens/browsing/browsing_urls.h screens/browsing/browsing_urls.cpp
    screens/browsing/content_downloader.h screens/browsing/content_downloader.cpp
    screens/browsing/file_open_guard.h screens/browsing/file_open_guard.cpp
    screens/browsing/guest_free_files_quiz_sets_state.h screens/browsing/guest_free_files_quiz_sets_state.cpp
    screens/browsing/guest_folder_content_state.h screens/browsing/guest_folder_content_state.cpp
    screens/browsing/user_folder_details_state.h screens/browsing/user_folder_details_state.cpp
    screens/browsing/folder_list_page_state.h screens/browsing/folder_list_page_state.cpp
    screens/browsing/eps_section_state.h screens/browsing/eps_section_state.cpp
    screens/browsing/login_user_free_files_quiz_sets_state.h screens/browsing/login_user_free_files_quiz_sets_state.cpp
    screens/browsing/free_for_login_state.h screens/browsing/free_for_login_state.cpp
)
list(APPEND ovik_qml_files
    screens/browsing/BrowsingBackButton.qml
    screens/browsing/BrowsingBadge.qml
    screens/browsing/BrowsingCard.qml
    screens/browsing/BrowsingEmptyState.qml
    screens/browsing/BrowsingFolderList.qml
    screens/browsing/BrowsingIcon.qml
    screens/browsing/BrowsingIconBox.qml
    screens/browsing/BrowsingListFooter.qml
    screens/browsing/BrowsingPagedList.qml
    screens/browsing/BrowsingRefreshButton.qml
    screens/browsing/BrowsingSectionHeader.qml
    screens/browsing/ContentRow.qml
    screens/browsing/FolderCard.qml
    screens/browsing/FolderContentList.qml
    screens/browsing/FolderEntryList.qml
    screens/browsing/FreeFolderList.qml
    screens/browsing/InvalidFolderNotice.qml
    screens/browsing/PullToRefresh.qml
    screens/browsing/QuizRouteWatcher.qml
    screens/browsing/GuestFreeFilesQuizSets.qml
    screens/browsing/GuestFolderContentPage.qml
    screens/browsing/UserFolderDetailsPage.qml
    screens/browsing/EPSSectionPage.qml
    screens/browsing/LoginUserFreeFilesQuizSets.qml
    screens/browsing/FreeForLoginPage.qml
)
