# Learner and guest browsing.
list(APPEND ovik_sources
    view_model/browsing/public_folder_view_model.h
    view_model/browsing/free_access_view_model.h
    view_model/browsing/user_folder_view_model.h
)
