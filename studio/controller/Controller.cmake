# The controller definition editors: register lists and formats, user dialogs, import.
add_library(zelstudio_controller STATIC
  controller/MemberRegisterList.cpp
  controller/RegisterDef.cpp
  controller/ImportProject.cpp
  controller/UserDialog.cpp)
target_link_libraries(zelstudio_controller PUBLIC zelstudio_settings)

if(ZEL_BUILD_TESTS)
  zel_add_test(NAME studio_controller_tests
    SOURCES controller/tests/MemberRegisterListTests.cpp controller/tests/RegisterDefTests.cpp
            controller/tests/ImportProjectTests.cpp controller/tests/UserDialogTests.cpp
    LIBS zelstudio_controller)
  target_include_directories(studio_controller_tests PRIVATE ${PROJECT_SOURCE_DIR}/studio/tests
    ${PROJECT_SOURCE_DIR}/studio/settings/tests)
  target_compile_definitions(studio_controller_tests PRIVATE
    SAMPLES_DIR="${PROJECT_SOURCE_DIR}/samples"
    ENGINE_TESTDATA="${PROJECT_SOURCE_DIR}/engine/testdata"
    SETTINGS_GOLDEN="${PROJECT_SOURCE_DIR}/studio/settings/tests/golden")
endif()
