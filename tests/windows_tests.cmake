# The windows of the Windows program under Wine: a GoogleTest program run on
# a private Xvfb screen with jwm (tests/with-display.sh), in a Wine prefix of
# its own, where it registers the URL recorder for the links.
if(NOT TARGET tagwise_window)
  return()
endif()


add_executable(windows_window_test windows_window_test.cpp)
target_link_libraries(windows_window_test PRIVATE tagwise_window tagwise_lesson_view tagwise_url_desktop GTest::gtest)
add_dependencies(windows_window_test url_recorder)
add_test(NAME windows_window_test
         COMMAND "${TAGWISE_WITH_DISPLAY}" "${PROJECT_SOURCE_DIR}/packaging/windows/wine-run.sh" --display
                 "${CMAKE_BINARY_DIR}/wine-windows" "$<TARGET_FILE:windows_window_test>")
set_tests_properties(windows_window_test PROPERTIES LABELS "gui;wine" TIMEOUT 300)

# The real program, started and driven from outside, in a prefix of its own
# too: two programs on two private displays would share one Wine desktop.
add_executable(windows_program_test windows_program_test.cpp)
target_link_libraries(windows_program_test PRIVATE tagwise_core GTest::gtest_main version)
target_compile_definitions(windows_program_test PRIVATE TAGWISE_EXE="$<TARGET_FILE:tagwise>")
add_dependencies(windows_program_test tagwise)
add_test(NAME windows_program_test
         COMMAND "${TAGWISE_WITH_DISPLAY}" "${PROJECT_SOURCE_DIR}/packaging/windows/wine-run.sh" --display
                 "${CMAKE_BINARY_DIR}/wine-program" "$<TARGET_FILE:windows_program_test>")
set_tests_properties(windows_program_test PROPERTIES LABELS "gui;wine" TIMEOUT 300)
