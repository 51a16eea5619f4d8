# Quiz player
ovik_add_test(tst_user_quiz_question model/quiz/tst_user_quiz_question.cpp)
ovik_add_test(tst_quiz_media_cache data/storage/tst_quiz_media_cache.cpp)
ovik_add_test(tst_user_quiz_view_model view_model/quiz/tst_user_quiz_view_model.cpp)
ovik_add_test(tst_quiz_timer screens/quiz/tst_quiz_timer.cpp)
ovik_add_test(tst_quiz_text screens/quiz/tst_quiz_text.cpp)
ovik_add_test(tst_quiz_question_page_state screens/quiz/tst_quiz_question_page_state.cpp)
ovik_add_test(tst_quiz_overview_state screens/quiz/tst_quiz_overview_state.cpp)
ovik_add_test(tst_user_quiz_load_page_state screens/quiz/tst_user_quiz_load_page_state.cpp)
ovik_add_test(tst_quiz_results_state screens/quiz/tst_quiz_results_state.cpp)
ovik_add_test(tst_quiz_audio_player screens/quiz/tst_quiz_audio_player.cpp)
ovik_add_test(tst_quiz_qml_types screens/quiz/tst_quiz_qml_types.cpp)
ovik_add_test(tst_user_quiz_load_page screens/quiz/tst_user_quiz_load_page.cpp)
ovik_add_test(tst_user_quiz_overview_page screens/quiz/tst_user_quiz_overview_page.cpp)
ovik_add_test(tst_quiz_results_page screens/quiz/tst_quiz_results_page.cpp)
ovik_add_test(tst_quiz_question_page screens/quiz/tst_quiz_question_page.cpp)
ovik_add_test(tst_quiz_keyboard screens/quiz/tst_quiz_keyboard.cpp)
# Compiled alone, not with the rest of the area: their helpers share names with other tests here.
set_source_files_properties(
    screens/quiz/tst_quiz_overview_state.cpp
    screens/quiz/tst_user_quiz_load_page_state.cpp
    screens/quiz/tst_quiz_keyboard.cpp
    PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
