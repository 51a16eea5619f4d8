# Notices
ovik_add_test(tst_notice_records model/notices/tst_notice_records.cpp)
ovik_add_test(tst_notice_texts screens/notices/tst_notice_texts.cpp)
ovik_add_test(tst_notice_view_models view_model/notices/tst_notice_view_models.cpp)
