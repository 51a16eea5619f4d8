# access: its tests are added here.
ovik_add_test(tst_access_control_view_model view_model/access/tst_access_control_view_model.cpp)
