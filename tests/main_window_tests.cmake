if(NOT TARGET tagwise_window)
  return()
endif()

add_library(tagwise_gui_test_main STATIC gui_test_main.cpp)
target_link_libraries(tagwise_gui_test_main PUBLIC tagwise_window GTest::gtest)

add_executable(main_window_test main_window_test.cpp)
target_link_libraries(main_window_test PRIVATE tagwise_gui_test_main)
tagwise_gui_test(main_window_test)
