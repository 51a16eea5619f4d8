# Application core
ovik_add_test(tst_response_normalizer data/tst_response_normalizer.cpp)
ovik_add_test(tst_body_decoder data/network/tst_body_decoder.cpp)
ovik_add_test(tst_network_api_service data/network/tst_network_api_service.cpp)
ovik_add_test(tst_timings data/tst_timings.cpp)
ovik_add_test(tst_multipart data/network/tst_multipart.cpp)
ovik_add_test(tst_keychain_store data/storage/tst_keychain_store.cpp)
ovik_add_test(tst_records model/tst_records.cpp)
ovik_add_test(tst_endpoints endpoints/tst_endpoints.cpp)
ovik_add_test(tst_utils utils/tst_utils.cpp)
ovik_add_test(tst_banner_overlay utils/tst_banner_overlay.cpp)
ovik_add_test(tst_qml_network utils/tst_qml_network.cpp)
ovik_add_test(tst_session_pictures utils/tst_session_pictures.cpp)
ovik_add_test(tst_session_image_sizes utils/tst_session_image_sizes.cpp)
ovik_add_test(tst_view_model_registry view_model/tst_view_model_registry.cpp)
ovik_add_test(tst_sectioned_list_model view_model/tst_sectioned_list_model.cpp)
ovik_add_test(tst_screen_rules screens/tst_screen_rules.cpp)
ovik_add_test(tst_banners_on_screen screens/tst_banners_on_screen.cpp)
ovik_add_test(tst_window_layers screens/tst_window_layers.cpp)
ovik_add_test(tst_page_stack screens/tst_page_stack.cpp)
ovik_add_test(tst_keyboard_use screens/tst_keyboard_use.cpp)
ovik_add_test(tst_asset_images screens/widgets/tst_asset_images.cpp)
ovik_add_test(tst_icon_names screens/widgets/tst_icon_names.cpp)
ovik_add_test(tst_file_pickers screens/widgets/tst_file_pickers.cpp)
ovik_add_test(tst_title_bar screens/widgets/tst_title_bar.cpp)
ovik_add_test(tst_file_downloads data/storage/tst_file_downloads.cpp)
ovik_add_test(tst_paged_scroll screens/widgets/tst_paged_scroll.cpp)
ovik_add_test(tst_download_flow view_model/downloads/tst_download_flow.cpp)
# Compiled alone, not with the rest of the area: their helpers share names with other tests here.
set_source_files_properties(
    utils/tst_session_image_sizes.cpp
    screens/tst_keyboard_use.cpp
    screens/widgets/tst_file_pickers.cpp
    view_model/downloads/tst_download_flow.cpp
    PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
