# Learner and guest browsing
ovik_add_test(tst_public_folder_view_model view_model/browsing/tst_public_folder_view_model.cpp)
ovik_add_test(tst_guest_pages screens/browsing/tst_guest_pages.cpp)
ovik_add_test(tst_user_folder_details_page screens/browsing/tst_user_folder_details_page.cpp)
ovik_add_test(tst_free_content_pages screens/browsing/tst_free_content_pages.cpp)
# Pictures of the content pages against a running backend (not run by CTest).
ovik_add_tool(ovik-browsing-shots tools/browsing_shots.cpp)
# Compiled alone, not with the rest of the area: their helpers share names with other tests here.
set_source_files_properties(
    screens/browsing/tst_guest_pages.cpp
    screens/browsing/tst_free_content_pages.cpp
    PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
