# Question authoring: records, the question list and editor's view model, and the
# question screens with their players.
list(APPEND ovik_sources
    model/authoring/editor_text.h model/authoring/editor_text.cpp
    model/authoring/text_range.h model/authoring/text_range.cpp
    model/authoring/word_formatting_ranges.h model/authoring/word_formatting_ranges.cpp
    model/authoring/quiz_question_model.h model/authoring/quiz_question_model.cpp
    model/authoring/quiz_choice_input.h model/authoring/quiz_choice_input.cpp
    view_model/authoring/quiz_question_list.h view_model/authoring/quiz_question_list.cpp
    view_model/authoring/question_draft.h view_model/authoring/question_draft.cpp
    view_model/authoring/question_media.h view_model/authoring/question_media.cpp
    view_model/authoring/question_upload.h view_model/authoring/question_upload.cpp
    view_model/authoring/new_quiz_set_questions_view_model.h view_model/authoring/new_quiz_set_questions_view_model.cpp
)
list(APPEND ovik_sources
    screens/authoring/question_formatting.h screens/authoring/question_formatting.cpp
    screens/authoring/question_media_rules.h screens/authoring/question_media_rules.cpp
    screens/authoring/question_files.h screens/authoring/question_files.cpp
    screens/authoring/server_media_file.h screens/authoring/server_media_file.cpp
    screens/authoring/picked_media_file.h screens/authoring/picked_media_file.cpp
    screens/authoring/quiz_set_detail_page_state.h screens/authoring/quiz_set_detail_page_state.cpp
)
list(APPEND ovik_qml_files
    screens/authoring/AuthoringTheme.qml
    screens/authoring/QuizSetDetailPage.qml
    screens/authoring/QuestionList.qml
    screens/authoring/QuestionCard.qml
    screens/authoring/QuestionEditorDialog.qml
    screens/authoring/QuestionChoiceEditor.qml
    screens/authoring/QuestionAttachRow.qml
    screens/authoring/QuestionMediaButton.qml
    screens/authoring/QuestionFileChip.qml
    screens/authoring/QuestionWordFormatter.qml
    screens/authoring/QuestionFormattedText.qml
    screens/authoring/QuestionFilePreview.qml
    screens/authoring/QuestionMediaPreview.qml
    screens/authoring/QuestionImagePreview.qml
    screens/authoring/QuestionAudioPlayer.qml
    screens/authoring/QuestionVideoPlayer.qml
    screens/authoring/QuestionModal.qml
    screens/authoring/QuestionSquareButton.qml
    screens/authoring/QuestionFieldLabel.qml
    screens/authoring/QuestionInfoBanner.qml
    screens/authoring/QuestionFieldBackground.qml
    screens/authoring/QuestionTextField.qml
    screens/authoring/QuestionTextArea.qml
)
set_source_files_properties(screens/authoring/AuthoringTheme.qml PROPERTIES QT_QML_SINGLETON_TYPE TRUE)
