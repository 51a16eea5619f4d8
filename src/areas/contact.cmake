# Contact page.
list(APPEND ovik_sources
    screens/contact/contact_links.h screens/contact/contact_links.cpp
)
list(APPEND ovik_qml_files
    screens/contact/ContactUsPage.qml
)
