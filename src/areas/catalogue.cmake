# Content catalogue and library administration.
list(APPEND ovik_sources
    view_model/catalogue/updated_folder_view_model.h
    view_model/catalogue/folder_files_view_model.h
    view_model/catalogue/folder_quiz_sets_view_model.h
    view_model/catalogue/folder_view_model.h
    view_model/catalogue/files_view_model.h
    view_model/catalogue/quiz_sets_view_model.h
)
