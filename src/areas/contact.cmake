# Contact page.
list(APPEND ovik_sources
    screens/contact/contact_links.h screens/contact/contact_links.cpp
)
list(APPEND ovik_qml_files
    screens/contact/ContactTheme.qml
    screens/contact/ContactUsPage.qml
)
set_source_files_properties(screens/contact/ContactTheme.qml PROPERTIES QT_QML_SINGLETON_TYPE TRUE)
