# Start-up: the splash and its session check.
list(APPEND ovik_sources
    screens/startup/flash_screen_controller.h screens/startup/flash_screen_controller.cpp
)
list(APPEND ovik_qml_files
    screens/startup/FlashScreen.qml
)
