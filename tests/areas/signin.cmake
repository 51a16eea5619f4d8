# Sign-in
ovik_add_test(tst_user_view_model view_model/signin/tst_user_view_model.cpp)
ovik_add_test(tst_auth_view_model view_model/signin/tst_auth_view_model.cpp)
ovik_add_test(tst_auth_screens screens/signin/tst_auth_screens.cpp)
ovik_add_test(tst_snack_bar screens/widgets/tst_snack_bar.cpp)
ovik_add_test(tst_records_on_screen screens/signin/tst_records_on_screen.cpp)
