# The controller definition editors: register lists and formats, user dialogs, import.
add_library(zelstudio_controller STATIC
  controller/MemberRegisterList.cpp
  controller/RegisterDef.cpp
  controller/ImportProject.cpp
  controller/UserDialog.cpp
  controller/ScrollBars.cpp
  controller/SortOutput.cpp
  controller/TapeFormat.cpp
  controller/Subprogram.cpp
  controller/TableDef.cpp
  controller/ShapeRepeat.cpp
  controller/ListReport.cpp)
target_link_libraries(zelstudio_controller PUBLIC zelstudio_settings zelstudio_macros)

# Their windows.
add_library(zelstudio_controller_ui STATIC controller/ui/UserDialogView.cpp controller/ui/RegisterDefView.cpp)
target_link_libraries(zelstudio_controller_ui PUBLIC zelstudio_controller zelui)

if(ZEL_BUILD_TESTS)
  zel_add_test(NAME studio_controller_tests
    SOURCES controller/tests/MemberRegisterListTests.cpp controller/tests/RegisterDefTests.cpp
            controller/tests/ImportProjectTests.cpp controller/tests/UserDialogTests.cpp
            controller/tests/ScrollBarsTests.cpp controller/tests/SortOutputTests.cpp
            controller/tests/TapeFormatTests.cpp controller/tests/SubprogramTests.cpp
            controller/tests/TableDefTests.cpp controller/tests/ShapeRepeatTests.cpp
            controller/tests/ListReportTests.cpp
    LIBS zelstudio_controller)
  target_include_directories(studio_controller_tests PRIVATE ${PROJECT_SOURCE_DIR}/studio/tests
    ${PROJECT_SOURCE_DIR}/studio/settings/tests)
  target_compile_definitions(studio_controller_tests PRIVATE
    SAMPLES_DIR="${PROJECT_SOURCE_DIR}/samples"
    ENGINE_TESTDATA="${PROJECT_SOURCE_DIR}/engine/testdata"
    SETTINGS_GOLDEN="${PROJECT_SOURCE_DIR}/studio/settings/tests/golden")
endif()

if(ZEL_BUILD_TESTS)
  find_package(X11 REQUIRED)
  zel_add_test(NAME studio_controller_gui_tests SOURCES controller/tests/ui/ControllerWindowTests.cpp
    LIBS zelstudio_app X11::X11 LABEL gui TIMEOUT 180)
  target_include_directories(studio_controller_gui_tests PRIVATE ${PROJECT_SOURCE_DIR}/studio/tests)
  target_compile_definitions(studio_controller_gui_tests PRIVATE
    SAMPLES_DIR="${PROJECT_SOURCE_DIR}/samples"
    STUDIO_SHOT_DIR="${CMAKE_BINARY_DIR}/ui-shots")
endif()
