# access: its tests are added here.
ovik_add_test(tst_access_control_view_model view_model/access/tst_access_control_view_model.cpp)
ovik_add_test(tst_access_screens screens/access/tst_access_screens.cpp)
# Pictures of the user and access administration against a running backend (not run by CTest).
ovik_add_tool(ovik-access-shots tools/access_shots.cpp)
