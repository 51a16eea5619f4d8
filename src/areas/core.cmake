# Application core: JSON, the backend client, storage, endpoints, banners, navigation.
list(APPEND ovik_sources
    data/json.h data/json.cpp
    data/json_fields.h data/json_fields.cpp
    data/app_exception.h data/app_exception.cpp
    data/api_response.h data/api_response.cpp
    data/response_normalizer.h data/response_normalizer.cpp
    data/timings.h data/timings.cpp
    data/signal_wait.h
    data/file_names.h
    data/network/api_reply.h data/network/api_reply.cpp
    data/network/base_api_services.h
    data/network/body_decoder.h data/network/body_decoder.cpp
    data/network/http_transport.h data/network/http_transport.cpp
    data/network/multipart_form.h data/network/multipart_form.cpp
    data/network/network_api_service.h data/network/network_api_service.cpp
    data/network/auth_network_api_service.h data/network/auth_network_api_service.cpp
    data/network/picked_file.h
    data/storage/credential_store.h data/storage/credential_store.cpp
    data/storage/keychain_credential_store.h data/storage/keychain_credential_store.cpp
    data/storage/memory_credential_store.h data/storage/memory_credential_store.cpp
    data/storage/preference_store.h data/storage/preference_store.cpp
    data/storage/background_save_file.h data/storage/background_save_file.cpp
    data/storage/file_downloads.h data/storage/file_downloads.cpp
    data/storage/session_store.h data/storage/session_store.cpp
    endpoints/app_url.h endpoints/app_url.cpp
    endpoints/url_builder.h endpoints/url_builder.cpp
    endpoints/search_term.h endpoints/search_term.cpp
    endpoints/endpoints.h endpoints/endpoints.cpp
    resource/app_colors.h
    utils/screen_context.h utils/screen_context.cpp
    utils/utils.h utils/utils.cpp
    utils/display_text.h
    utils/pause.h utils/pause.cpp
    utils/url_launcher.h utils/url_launcher.cpp
    utils/image_compressor.h utils/image_compressor.cpp
    utils/file_opener.h utils/file_opener.cpp
    utils/file_picker_dialog.h utils/file_picker_dialog.cpp
    utils/session_image_provider.h utils/session_image_provider.cpp
    screens/widgets/asset_images.h screens/widgets/asset_images.cpp
    screens/widgets/svg_path.h screens/widgets/svg_path.cpp
    utils/banner_host.h utils/banner_host.cpp
    utils/banners.h utils/banners.cpp
    utils/keyboard_navigation.h utils/keyboard_navigation.cpp
    utils/media_times.h utils/media_times.cpp
    utils/app_navigator.h utils/app_navigator.cpp
    view_model/downloads/download_flow.h view_model/downloads/download_flow.cpp
    view_model/paged_list_model.h view_model/paged_list_model.cpp
    view_model/sectioned_list_model.h view_model/sectioned_list_model.cpp
    view_model/paged_loader.h
    view_model/list_answer.h view_model/list_answer.cpp
    view_model/record_roles.h
    view_model/view_model_registry.h view_model/view_model_registry.cpp
    screens/navigation.h screens/navigation.cpp
    screens/screen_routes.h screens/screen_routes.cpp
    screens/page_builder.h screens/page_builder.cpp
    my_app.h my_app.cpp
)
list(APPEND ovik_qml_files
    Main.qml
    utils/BannerOverlay.qml
    screens/widgets/AppIcon.qml
    screens/widgets/AvatarCircle.qml
    screens/widgets/AvatarPictureMask.qml
    screens/widgets/BottomSheet.qml
    screens/widgets/BusyButton.qml
    screens/widgets/ButtonMenu.qml
    screens/widgets/CardButton.qml
    screens/widgets/ConfirmDialog.qml
    screens/widgets/DeleteDialog.qml
    screens/widgets/FieldBox.qml
    screens/widgets/FilePicker.qml
    screens/widgets/FocusRing.qml
    screens/widgets/FormField.qml
    screens/widgets/IconButton.qml
    screens/widgets/Icons.qml
    screens/widgets/LinkLabel.qml
    screens/widgets/LogoImage.qml
    screens/widgets/Metrics.qml
    screens/widgets/PageHeader.qml
    screens/widgets/ProgressDialog.qml
    screens/widgets/DownloadProgressDialog.qml
    screens/widgets/TitleBar.qml
    screens/widgets/PagedListView.qml
    screens/widgets/SectionSlot.qml
    screens/widgets/SectionedListView.qml
    screens/widgets/PagedScroll.qml
    screens/widgets/ShadowCard.qml
    screens/widgets/SnackBar.qml
)
set_source_files_properties(screens/widgets/Metrics.qml PROPERTIES QT_QML_SINGLETON_TYPE TRUE)
set_source_files_properties(screens/widgets/Icons.qml PROPERTIES QT_QML_SINGLETON_TYPE TRUE)
