# Contact page
ovik_add_test(tst_contact_page screens/contact/tst_contact_page.cpp)
