# Question authoring
ovik_add_test(tst_authoring_records model/authoring/tst_authoring_records.cpp)
ovik_add_test(tst_new_quiz_set_questions_view_model view_model/authoring/tst_new_quiz_set_questions_view_model.cpp)
ovik_add_test(tst_question_screens screens/authoring/tst_question_screens.cpp)
ovik_add_test(tst_question_keyboard screens/authoring/tst_question_keyboard.cpp)
# Pictures of the question list and editor against a running backend (not run by CTest).
ovik_add_tool(ovik-authoring-shots tools/authoring_shots.cpp)
# Compiled alone, not with the rest of the area: their helpers share names with other tests here.
set_source_files_properties(
    screens/authoring/tst_question_screens.cpp
    screens/authoring/tst_question_keyboard.cpp
    PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
