# Home screens
ovik_add_test(tst_home_screens screens/home/tst_home_screens.cpp)
