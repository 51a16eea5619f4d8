# User administration.
list(APPEND ovik_sources
    view_model/users/user_management_view_model.h
    view_model/users/manage_user_view_model.h
    view_model/users/admin_management_view_model.h
    screens/users/um_theme.h
)
