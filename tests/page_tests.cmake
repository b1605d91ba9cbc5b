# Checks of the lesson pages: valid HTML and CSS, and nothing that reaches
# outside the shipped pages folder.

set(TAGWISE_PAGES_DIR "${PROJECT_SOURCE_DIR}/pages")
set(TAGWISE_PAGE_CHECK_DIR "${CMAKE_CURRENT_SOURCE_DIR}/page_check")

find_package(Python3 REQUIRED COMPONENTS Interpreter)
find_package(Java REQUIRED COMPONENTS Runtime)

add_test(NAME pages_valid_html
         COMMAND "${CMAKE_COMMAND}"
                 -DJAVA=${Java_JAVA_EXECUTABLE}
                 -DVNU_JAR=${PROJECT_SOURCE_DIR}/tools/vnu/node_modules/vnu-jar/build/dist/vnu.jar
                 -DPAGES_DIR=${TAGWISE_PAGES_DIR}
                 -DWORK_DIR=${CMAKE_CURRENT_BINARY_DIR}/pages_valid_html
                 -P "${TAGWISE_PAGE_CHECK_DIR}/run_vnu.cmake")

add_test(NAME pages_references
         COMMAND "${Python3_EXECUTABLE}" "${PROJECT_SOURCE_DIR}/tools/check_pages.py" "${TAGWISE_PAGES_DIR}")

add_test(NAME pages_reference_check_selftest
         COMMAND "${Python3_EXECUTABLE}" "${TAGWISE_PAGE_CHECK_DIR}/check_pages_test.py")

set_tests_properties(pages_valid_html pages_references pages_reference_check_selftest
                     PROPERTIES LABELS pages)

# The lesson kit as a learner meets it in the real lesson view: typing into
# the examples as the lessons say.
if(TARGET tagwise_gui_test_main)
  tagwise_lesson_view_test(lesson_kit_editing_test LABELS pages COST 3)
endif()

# The learner's work in the lessons' live parts, in the real lesson view.
if(TARGET tagwise_gui_test_main)
  tagwise_lesson_view_test(lesson_kit_work_test LABELS pages COST 3)
endif()

# Each challenge against a table of answers, in the real lesson view.
if(TARGET tagwise_gui_test_main)
  tagwise_lesson_view_test(challenge_answers_test LABELS pages
                           DEFINES TAGWISE_CHALLENGE_ANSWERS="${CMAKE_CURRENT_SOURCE_DIR}/challenge_answers")
endif()

# Every lesson checked by axe in the real lesson view; the script is
# tools/page-scripts' copy of the pinned axe-core.
if(TARGET tagwise_gui_test_main)
  tagwise_lesson_view_test(pages_axe_test LABELS pages COST 3
                           DEFINES TAGWISE_AXE_SCRIPT="${CMAKE_CURRENT_SOURCE_DIR}/axe/axe.js")
endif()
