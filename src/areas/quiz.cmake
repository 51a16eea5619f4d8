# Quiz player: records, media cache, loading, the attempt and its pages.
list(APPEND ovik_sources
    model/quiz/quiz_load_status.h model/quiz/quiz_load_status.cpp
    model/quiz/user_quiz_question.h model/quiz/user_quiz_question.cpp
    data/storage/app_cache.h data/storage/app_cache.cpp
    data/storage/quiz_media_cache.h data/storage/quiz_media_cache.cpp
    view_model/quiz/quiz_progress.h view_model/quiz/quiz_progress.cpp
    view_model/quiz/quiz_set_loader.h view_model/quiz/quiz_set_loader.cpp
    view_model/quiz/quiz_attempt.h view_model/quiz/quiz_attempt.cpp
    view_model/quiz/user_quiz_view_model.h view_model/quiz/user_quiz_view_model.cpp
    screens/quiz/quiz_text.h screens/quiz/quiz_text.cpp
    screens/quiz/screen_orientation.h screens/quiz/screen_orientation.cpp
    screens/quiz/quiz_audio_player.h screens/quiz/quiz_audio_player.cpp
    screens/quiz/quiz_timer.h screens/quiz/quiz_timer.cpp
    screens/quiz/quiz_session.h screens/quiz/quiz_session.cpp
    screens/quiz/quiz_session_state.h screens/quiz/quiz_session_state.cpp
    screens/quiz/quiz_question_page_state.h screens/quiz/quiz_question_page_state.cpp
    screens/quiz/quiz_overview_state.h screens/quiz/quiz_overview_state.cpp
    screens/quiz/user_quiz_load_page_state.h screens/quiz/user_quiz_load_page_state.cpp
    screens/quiz/quiz_results_state.h screens/quiz/quiz_results_state.cpp
    screens/quiz/quiz_media_rules.h screens/quiz/quiz_media_rules.cpp
    screens/quiz/quiz_video_pipelines.h screens/quiz/quiz_video_pipelines.cpp
)
list(APPEND ovik_qml_files
    screens/quiz/QuizTheme.qml
    screens/quiz/UserQuizLoadPage.qml
    screens/quiz/UserQuizOverviewPage.qml
    screens/quiz/QuizResultsPage.qml
    screens/quiz/QuizVideoPage.qml
    screens/quiz/QuizQuestionPage.qml
    screens/quiz/QuizVideoControls.qml
    screens/quiz/QuizPictureViewer.qml
    screens/quiz/QuizMediaBlock.qml
    screens/quiz/QuizVideoPipeline.qml
)
set_source_files_properties(screens/quiz/QuizTheme.qml PROPERTIES QT_QML_SINGLETON_TYPE TRUE)
