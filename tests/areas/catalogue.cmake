# Content catalogue and library administration.
ovik_add_test(tst_catalogue_records model/catalogue/tst_catalogue_records.cpp)
ovik_add_test(tst_catalogue_view_models view_model/catalogue/tst_catalogue_view_models.cpp
    view_model/catalogue/catalogue_test_helpers.h
    view_model/catalogue/tst_updated_folder_view_model.cpp
    view_model/catalogue/tst_folder_files_view_model.cpp
    view_model/catalogue/tst_folder_quiz_sets_view_model.cpp)
ovik_add_test(tst_catalogue_screen_rules screens/catalogue/tst_catalogue_screen_rules.cpp)
ovik_add_test(tst_catalogue_screens screens/catalogue/tst_catalogue_screens.cpp)
ovik_add_test(tst_catalogue_input screens/catalogue/tst_catalogue_input.cpp)
ovik_add_test(tst_paged_loader view_model/tst_paged_loader.cpp)
# Pictures of the library administration against a running backend (not run by CTest).
ovik_add_tool(ovik-catalogue-shots tools/catalogue_shots.cpp)
# Compiled alone, not with the rest of the area: their helpers share names with other tests here.
set_source_files_properties(
    view_model/catalogue/tst_folder_quiz_sets_view_model.cpp
    screens/catalogue/tst_catalogue_screen_rules.cpp
    screens/catalogue/tst_catalogue_screens.cpp
    screens/catalogue/tst_catalogue_input.cpp
    PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
