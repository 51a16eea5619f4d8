# User administration
ovik_add_test(tst_manage_user_view_model view_model/users/tst_manage_user_view_model.cpp)
ovik_add_test(tst_legacy_view_models view_model/users/tst_legacy_view_models.cpp)
ovik_add_test(tst_user_screens screens/users/tst_user_screens.cpp)
if(TARGET ovik-demo-backend)
  ovik_add_test(tst_demo_backend_user_admin integration/tst_demo_backend_user_admin.cpp)
  add_dependencies(${ovik_test_target} ovik-demo-backend demo_seed)
  set_property(SOURCE integration/tst_demo_backend_user_admin.cpp APPEND PROPERTY COMPILE_DEFINITIONS
      OVIK_DEMO_BACKEND="$<TARGET_FILE:ovik-demo-backend>"
      OVIK_DEMO_DATA_DIR="${OVIK_DEMO_DATA_DIR}")
endif()
