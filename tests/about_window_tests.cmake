# The About window: its display-free parts, its settings header, and the
# window itself under a private display.

# The private desktop whose URL handler records what it is started with.
if(WIN32)
  add_library(tagwise_url_desktop STATIC about_url_desktop_win.cpp)
  add_executable(url_recorder url_recorder_win.cpp)
  target_link_libraries(url_recorder PRIVATE shell32)
else()
  add_library(tagwise_url_desktop STATIC about_url_desktop_posix.cpp)
endif()

add_executable(about_links_test about_links_test.cpp)
target_link_libraries(about_links_test PRIVATE tagwise_about_rules tagwise_url_desktop GTest::gtest)
if(WIN32)
  add_dependencies(about_links_test url_recorder)
endif()
# Cases are tables of strings: named by their index, as a printed value
# would be a pointer, different in every build and the same for two cases.
# On Windows the recorder is registered for the whole (Wine) machine, so
# the tests take turns; elsewhere each has a desktop of its own.
set(_links_properties LABELS about)
if(WIN32)
  list(APPEND _links_properties RESOURCE_LOCK tagwise_url_handlers)
endif()
tagwise_display_free_test(about_links_test NO_PRETTY_VALUES PROPERTIES ${_links_properties})

# A probe copy of the settings header with values no literal survives unless
# every byte is escaped: quotes, backslashes (one at the end), list and
# shell syntax, a configure_file marker, controls and UTF-8. The website is
# left empty.
set(_probe_dir "${CMAKE_CURRENT_BINARY_DIR}/about_settings_probe")
set(_probe_contact
    "q\"uote back\\slash semi;colon $(x) `y` \${z} @TAGWISE_WEBSITE_URL_LITERAL@ ??= ???/ tab\tnl\n café end\\")
file(WRITE "${_probe_dir}/contact.txt" "${_probe_contact}")
file(WRITE "${_probe_dir}/website.txt" "")
tagwise_write_settings("${_probe_dir}/about_settings_probe.h" "${_probe_contact}" "")
add_executable(about_settings_test about_settings_test.cpp)
target_include_directories(about_settings_test PRIVATE "${_probe_dir}")
target_link_libraries(about_settings_test PRIVATE GTest::gtest_main)
tagwise_display_free_test(about_settings_test PROPERTIES LABELS about
  ENVIRONMENT "TAGWISE_PROBE_DIR=${_probe_dir}")

# The window's own test reads the X server and GTK; under Wine the window
# is tested with the main window's (windows_tests.cmake).
if(NOT TARGET tagwise_about OR WIN32)
  return()
endif()

add_executable(about_window_test about_window_test.cpp)
target_link_libraries(about_window_test PRIVATE tagwise_about tagwise_lesson_view tagwise_url_desktop GTest::gtest
                      PkgConfig::TAGWISE_TEST_X)
# It makes the engine's settings as the program does; started with one of
# them unset (no session bus: the program says so) and one set, both of
# which the mail program must get as they were.
tagwise_gui_test(about_window_test
                 ENV -u DBUS_SESSION_BUS_ADDRESS GST_REGISTRY=/tmp/the-learners-gstreamer-registry.bin)
# Its size and place, Esc and the close picture (which a window cut short
# would lose), and the window manager's gestures. Not what the screen shows:
# under mutter and marco, which composite, a screen capture came out black
# now and then.
tagwise_gui_test_under_window_managers(about_window_test
  "AboutLayout.windowIsBorderlessFixedSizeAndCentred:Keys/AboutKeyTest.onlyEscCloses/Esc:AboutClicks.imgCloseCloses:AboutOpening.*:Gestures/AboutWindowManagerTest.*")
