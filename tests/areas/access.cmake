# access: its tests are added here.
ovik_add_test(tst_access_control_view_model view_model/access/tst_access_control_view_model.cpp)
ovik_add_test(tst_access_screens screens/access/tst_access_screens.cpp)
