# Content catalogue and library administration.
ovik_add_test(tst_catalogue_records model/catalogue/tst_catalogue_records.cpp)
ovik_add_test(tst_catalogue_view_models view_model/catalogue/tst_catalogue_view_models.cpp
    view_model/catalogue/catalogue_test_helpers.h
    view_model/catalogue/tst_updated_folder_view_model.cpp
    view_model/catalogue/tst_folder_files_view_model.cpp
    view_model/catalogue/tst_folder_quiz_sets_view_model.cpp)
