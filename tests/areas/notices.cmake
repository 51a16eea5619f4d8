# Notices
ovik_add_test(tst_notice_records model/notices/tst_notice_records.cpp)
ovik_add_test(tst_notice_texts screens/notices/tst_notice_texts.cpp)
ovik_add_test(tst_notice_view_models view_model/notices/tst_notice_view_models.cpp)
ovik_add_test(tst_attachment_open_flow screens/notices/tst_attachment_open_flow.cpp)
ovik_add_test(tst_notice_screens screens/notices/tst_notice_screens.cpp)
# Pictures of the notice screens against a running backend (not run by CTest).
ovik_add_tool(ovik-notice-shots tools/notice_shots.cpp)
# Compiled alone, not with the rest of the area: their helpers share names with other tests here.
set_source_files_properties(
    screens/notices/tst_notice_texts.cpp
    screens/notices/tst_attachment_open_flow.cpp
    PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
