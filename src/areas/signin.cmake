# Sign-in: login, registration, the session store.
list(APPEND ovik_sources
    model/signin/user_model.h model/signin/user_model.cpp
    model/signin/get_me_model.h model/signin/get_me_model.cpp
    view_model/signin/user_view_model.h view_model/signin/user_view_model.cpp
    view_model/signin/auth_view_model.h view_model/signin/auth_view_model.cpp
    screens/signin/auth_validators.h screens/signin/auth_validators.cpp
    screens/signin/sign_in_form.h screens/signin/sign_in_form.cpp
    screens/signin/login_form.h screens/signin/login_form.cpp
    screens/signin/register_form.h screens/signin/register_form.cpp
)
list(APPEND ovik_qml_files
    screens/signin/SignInTheme.qml
    screens/signin/LoginPage.qml
    screens/signin/ForgotPasswordPage.qml
    screens/signin/RegisterPage.qml
    screens/signin/SendingFocus.qml
)
set_source_files_properties(screens/signin/SignInTheme.qml PROPERTIES QT_QML_SINGLETON_TYPE TRUE)
