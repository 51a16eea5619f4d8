# Content access: the learner's access lists, grants and access types.
list(APPEND ovik_sources
    model/access/pagination_meta.h model/access/pagination_meta.cpp
    model/access/user_granted_file.h model/access/user_granted_file.cpp
    model/access/user_granted_quiz_set.h model/access/user_granted_quiz_set.cpp
    view_model/access/granted_file_list_model.h view_model/access/granted_file_list_model.cpp
    view_model/access/granted_quiz_set_list_model.h view_model/access/granted_quiz_set_list_model.cpp
    view_model/access/access_control_view_model.h view_model/access/access_control_view_model.cpp
    view_model/access/give_access_view_model.h view_model/access/give_access_view_model.cpp
    view_model/access/grant_access_files_view_model.h
    screens/access/access_types.h screens/access/access_types.cpp
    screens/access/give_access_rules.h screens/access/give_access_rules.cpp
    screens/access/grant_access_page_state.h screens/access/grant_access_page_state.cpp
)
list(APPEND ovik_qml_files
    screens/access/AccessIconBox.qml
    screens/access/AccessCardTitle.qml
    screens/access/AccessSectionHeader.qml
    screens/access/SectionMoreRow.qml
    screens/access/SectionEmptyRow.qml
    screens/access/FolderAccessList.qml
    screens/access/UsersAdminsTab.qml
    screens/access/GiveAccessPage.qml
    screens/access/FolderContentTab.qml
    screens/access/FolderContentDetailScreen.qml
    screens/access/GrantAccessFilesPage.qml
)
