# User administration: the user list, user changes, roles and passwords.
list(APPEND ovik_sources
    view_model/users/user_presentation.h view_model/users/user_presentation.cpp
    view_model/users/user_directory.h view_model/users/user_directory.cpp
    view_model/users/user_changes.h view_model/users/user_changes.cpp
    view_model/users/user_form.h view_model/users/user_form.cpp
    view_model/users/manage_user_view_model.h view_model/users/manage_user_view_model.cpp
    view_model/users/user_management_view_model.h
    view_model/users/admin_management_view_model.h
    screens/users/password_rules.h screens/users/password_rules.cpp
    screens/users/user_sheet_state.h screens/users/user_sheet_state.cpp
    screens/users/user_form_sheet_state.h screens/users/user_form_sheet_state.cpp
    screens/users/user_password_sheet_state.h screens/users/user_password_sheet_state.cpp
)
list(APPEND ovik_qml_files
    screens/users/UMTheme.qml
    screens/users/UMFormField.qml
    screens/users/UMSheet.qml
    screens/users/UserFormSheet.qml
    screens/users/UserPasswordSheet.qml
    screens/users/UserSearchBar.qml
    screens/users/UserFilterChips.qml
    screens/users/UserAvatar.qml
    screens/users/CardMenu.qml
    screens/users/UserEmptyState.qml
    screens/users/UserList.qml
    screens/users/UserManagementScreen.qml
)
set_source_files_properties(screens/users/UMTheme.qml PROPERTIES QT_QML_SINGLETON_TYPE TRUE)
