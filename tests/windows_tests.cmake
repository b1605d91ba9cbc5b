# The Windows program under Wine: GoogleTest programs run on a private Xvfb
# screen with jwm (tests/with-display.sh), each in a Wine prefix of its own:
# two programs on two private displays would share one Wine desktop.
if(NOT TARGET tagwise_window)
  return()
endif()

function(tagwise_wine_gui_test target)
  add_test(NAME ${target}
           COMMAND "${TAGWISE_WITH_DISPLAY}" "${PROJECT_SOURCE_DIR}/packaging/windows/wine-run.sh" --display
                   "${CMAKE_BINARY_DIR}/wine-${target}" "$<TARGET_FILE:${target}>")
  # Wine and its server besides the program: not measured as the others
  # were, so counted as two, as all display tests were before.
  set_tests_properties(${target} PROPERTIES LABELS "gui;wine" TIMEOUT 300 PROCESSORS 2)
endfunction()

# The two windows inside the toolkit, with the URL recorder registered in
# the prefix for the links.
add_executable(windows_window_test windows_window_test.cpp)
target_link_libraries(windows_window_test PRIVATE tagwise_window tagwise_lesson_view tagwise_url_desktop
                      GTest::gtest)
add_dependencies(windows_window_test url_recorder)
tagwise_wine_gui_test(windows_window_test)

# The real program file, started and driven from outside.
add_executable(windows_program_test windows_program_test.cpp)
target_link_libraries(windows_program_test PRIVATE tagwise_platform GTest::gtest_main version)
target_compile_definitions(windows_program_test PRIVATE TAGWISE_EXE="$<TARGET_FILE:tagwise>")
add_dependencies(windows_program_test tagwise)
tagwise_wine_gui_test(windows_program_test)
