# Home screens: guest home, learner home, administrator dashboard.
list(APPEND ovik_sources
    screens/home/home_tile.h
    screens/home/home_layout.h screens/home/home_layout.cpp
    screens/home/user_home_state.h screens/home/user_home_state.cpp
    screens/home/guest_home_state.h screens/home/guest_home_state.cpp
    screens/home/admin_dashboard_state.h screens/home/admin_dashboard_state.cpp
)
list(APPEND ovik_qml_files
    screens/home/HomeTheme.qml
    screens/home/UserHomePage.qml
    screens/home/HomePage.qml
    screens/home/HomeContent.qml
    screens/home/AdminDashboardPage.qml
    screens/home/HomeTileCard.qml
    screens/home/HomeTopBar.qml
    screens/home/HomeDrawer.qml
    screens/home/HomeDrawerContent.qml
    screens/home/LogoutDialog.qml
)
set_source_files_properties(screens/home/HomeTheme.qml PROPERTIES QT_QML_SINGLETON_TYPE TRUE)
