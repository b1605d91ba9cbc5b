if(NOT TARGET tagwise_art)
  return()
endif()

# One executable: decoding needs no display; bitmaps, the icon and the
# cursor do, so with --gui it runs those under a private X server. The
# artwork is decoded by the toolkit, which links GTK and X11 whether or not a
# display is open, so this is not one of the display-free core tests.
find_package(X11 REQUIRED COMPONENTS Xfixes)
add_executable(art_test art_test.cpp)
target_link_libraries(art_test PRIVATE tagwise_art tagwise_navigation GTest::gtest X11::X11
                      X11::Xfixes)
target_compile_definitions(art_test PRIVATE
                           TAGWISE_ART_ICONS_DIR="${PROJECT_SOURCE_DIR}/art/icons")
add_test(NAME art_test COMMAND art_test)
set_tests_properties(art_test PROPERTIES LABELS art)
add_test(NAME art_gui_test COMMAND "${TAGWISE_WITH_DISPLAY}" "$<TARGET_FILE:art_test>" --gui)
set_tests_properties(art_gui_test PROPERTIES LABELS gui TIMEOUT 300 PROCESSORS ${TAGWISE_GUI_TEST_PROCESSORS})
