# Start-up
ovik_add_test(tst_flash_screen screens/startup/tst_flash_screen.cpp)
