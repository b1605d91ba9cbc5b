if(NOT TARGET tagwise_window)
  return()
endif()

add_library(tagwise_gui_test_main STATIC gui_test_main.cpp)
target_link_libraries(tagwise_gui_test_main PUBLIC tagwise_window tagwise_lesson_view GTest::gtest)

# A display test of the lesson view with the shipped pages beside it:
# NAME.cpp, run on its own display (tagwise_gui_test, with PROCESSORS when
# given, and COST), linking LINK and defining DEFINES besides TAGWISE_APP_DIR.
function(tagwise_lesson_view_test target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "PROCESSORS;COST" "LINK;DEFINES;LABELS")
  add_executable(${target} ${target}.cpp)
  target_link_libraries(${target} PRIVATE tagwise_gui_test_main ${arg_LINK})
  target_compile_definitions(${target} PRIVATE TAGWISE_APP_DIR="${TAGWISE_APP_DIR}" ${arg_DEFINES})
  add_dependencies(${target} tagwise_pages)
  tagwise_gui_test(${target} LABELS ${arg_LABELS} PROCESSORS ${arg_PROCESSORS} COST ${arg_COST})
endfunction()

add_executable(main_window_test main_window_test.cpp)
target_link_libraries(main_window_test PRIVATE tagwise_gui_test_main PkgConfig::TAGWISE_TEST_X)
tagwise_gui_test(main_window_test)
tagwise_gui_test_under_window_managers(main_window_test
  "MainWindow.layoutIsTheFixedDesign:MainWindow.shownMaximizedFromItsFirstFrame:MainWindow.aboutIsModalAndOpensAgain:Gestures/MainWindowManagerTest.*")

# The real executable, driven from outside.
find_package(X11 REQUIRED)
add_executable(program_test program_test.cpp)
target_link_libraries(program_test PRIVATE tagwise_platform GTest::gtest_main X11::X11)
target_compile_definitions(program_test PRIVATE TAGWISE_EXE="$<TARGET_FILE:tagwise>"
                                                 TAGWISE_APP_DIR="${TAGWISE_APP_DIR}"
                                                 TAGWISE_ENGINE_FIRST_LIBRARY="${TAGWISE_ENGINE_FIRST_LIBRARY}")
add_dependencies(program_test tagwise tagwise_pages)
tagwise_gui_test(program_test PROCESSORS 2 COST 5)
tagwise_gui_test_under_window_managers(program_test
  "Program.startsInAFolderWithAnAwkwardNameAndExits:Program.missingFirstPageShowsMessageBeforeAnyWindowThenQuits:\
Program.missingViewModuleShowsTheMessageBeforeAnyWindowThenQuits")

# The shipped pages in the real lesson view.
tagwise_lesson_view_test(pages_in_view_test LABELS pages)

# The learner's loops in a live example, guarded by the lesson kit, and a
# hang the guard cannot see, left to the view's watchdog.
tagwise_lesson_view_test(example_loops_test LABELS pages COST 4)

# The lesson view on its own: pages kept ready and brought back.
tagwise_lesson_view_test(web_browser_test COST 4 LINK tagwise_lesson_rules tagwise_platform PkgConfig::TAGWISE_TEST_X)

# The lesson view's page zoom, from the keyboard and the wheel.
tagwise_lesson_view_test(lesson_view_zoom_test COST 2 LINK PkgConfig::TAGWISE_TEST_X LABELS pages
                         DEFINES TAGWISE_AXE_SCRIPT="${CMAKE_CURRENT_SOURCE_DIR}/axe/axe.js")

# The lessons' sound and video as the view plays them.
tagwise_lesson_view_test(lesson_media_test LABELS pages COST 2)

# The program as a screen reader finds it: read and driven over AT-SPI, on an
# accessibility bus of the test's own.
find_package(PkgConfig REQUIRED)
pkg_check_modules(ATSPI REQUIRED IMPORTED_TARGET atspi-2 gobject-2.0)
add_executable(accessibility_test accessibility_test.cpp)
target_link_libraries(accessibility_test PRIVATE GTest::gtest_main PkgConfig::ATSPI X11::X11 tagwise_platform tagwise_settings
                      tagwise_url_desktop)
target_compile_definitions(accessibility_test PRIVATE TAGWISE_EXE="$<TARGET_FILE:tagwise>")
add_dependencies(accessibility_test tagwise)
add_test(NAME accessibility_test
         COMMAND "${TAGWISE_WITH_DISPLAY}" "${CMAKE_CURRENT_SOURCE_DIR}/with-accessibility-bus.sh"
                 "$<TARGET_FILE:accessibility_test>")
set_tests_properties(accessibility_test PROPERTIES LABELS gui TIMEOUT 300 PROCESSORS ${TAGWISE_GUI_TEST_PROCESSORS} COST 5)

# The view's context menu, right-clicked through the X server: the menu is
# WebKitGTK's own, so is the test.
if(NOT WIN32)
  pkg_check_modules(TAGWISE_TEST_WEBKIT REQUIRED IMPORTED_TARGET webkit2gtk-4.0)
  add_executable(context_menu_test context_menu_webkitgtk_test.cpp)
  target_link_libraries(context_menu_test PRIVATE tagwise_gui_test_main PkgConfig::TAGWISE_TEST_X
                        PkgConfig::TAGWISE_TEST_WEBKIT)
  tagwise_gui_test(context_menu_test)
  # A URI dropped on the view is loaded as WebKit's own load of it.
  target_link_libraries(web_browser_test PRIVATE PkgConfig::TAGWISE_TEST_WEBKIT)
endif()
