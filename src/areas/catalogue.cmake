# Content catalogue and library administration.
list(APPEND ovik_sources
    model/catalogue/optional_value.h
    model/catalogue/record_json.h
    model/catalogue/folder_model_v2.h model/catalogue/folder_model_v2.cpp
    model/catalogue/file_model.h model/catalogue/file_model.cpp
    model/catalogue/quiz_set_model.h model/catalogue/quiz_set_model.cpp
    view_model/catalogue/catalogue_lists.h
    view_model/catalogue/folder_list_model.h
    view_model/catalogue/file_list_model.h
    view_model/catalogue/quiz_set_list_model.h
    view_model/catalogue/picked_icon.h view_model/catalogue/picked_icon.cpp
    view_model/catalogue/variant_fields.h
    view_model/catalogue/catalogue_list.h
    view_model/catalogue/catalogue_form.h view_model/catalogue/catalogue_form.cpp
    view_model/catalogue/change_runner.h view_model/catalogue/change_runner.cpp
    view_model/catalogue/updated_folder_view_model.h view_model/catalogue/updated_folder_view_model.cpp
    view_model/catalogue/folder_files_view_model.h view_model/catalogue/folder_files_view_model.cpp
    view_model/catalogue/folder_quiz_sets_view_model.h view_model/catalogue/folder_quiz_sets_view_model.cpp
    view_model/catalogue/folder_view_model.h
    view_model/catalogue/files_view_model.h
    view_model/catalogue/quiz_sets_view_model.h
    screens/catalogue/folder_theme.h
    screens/catalogue/catalogue_text.h screens/catalogue/catalogue_text.cpp
    screens/catalogue/screen_scope.h screens/catalogue/screen_scope.cpp
    screens/catalogue/file_download_action.h screens/catalogue/file_download_action.cpp
)
list(APPEND ovik_qml_files
    screens/catalogue/FolderCardDecoration.qml
    screens/catalogue/FolderSearchDecoration.qml
    screens/catalogue/FolderIconContainer.qml
    screens/catalogue/FolderSheet.qml
    screens/catalogue/SheetIconPicker.qml
    screens/catalogue/FolderFieldDecoration.qml
    screens/catalogue/CatalogueField.qml
    screens/catalogue/CatalogueHeader.qml
    screens/catalogue/CatalogueCardTitle.qml
    screens/catalogue/DeleteMenuItem.qml
    screens/catalogue/CatalogueCard.qml
    screens/catalogue/FileCardIcon.qml
    screens/catalogue/CatalogueList.qml
    screens/catalogue/CatalogueTabTools.qml
    screens/catalogue/CatalogueTabList.qml
    screens/catalogue/FolderManagementScreen.qml
    screens/catalogue/FolderFormSheet.qml
    screens/catalogue/FolderDetailScreen.qml
    screens/catalogue/FilesTab.qml
    screens/catalogue/FileFormSheet.qml
    screens/catalogue/ChangeStatusSheet.qml
    screens/catalogue/QuizSetsTab.qml
    screens/catalogue/QuizSetCard.qml
    screens/catalogue/QuizSetFormSheet.qml
)
