# Runs the Nu HTML checker over the lesson pages and the kit's stylesheet and
# fails on any message at all, errors, warnings and notes alike.
#
#   cmake -DJAVA=... -DVNU_JAR=... -DPAGES_DIR=... -DWORK_DIR=... -P run_vnu.cmake
#
# The checker picks documents by extension, so the .dat pages are checked as
# .html copies; messages name the original files again.

foreach(var JAVA VNU_JAR PAGES_DIR WORK_DIR)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "run_vnu.cmake: ${var} is not set")
  endif()
endforeach()
if(NOT EXISTS "${VNU_JAR}")
  message(FATAL_ERROR "The Nu HTML checker is missing (${VNU_JAR}); run tools/install-deps.sh")
endif()

file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")

file(GLOB pages RELATIVE "${PAGES_DIR}" "${PAGES_DIR}/*.dat")
list(LENGTH pages page_count)
if(page_count EQUAL 0)
  message(FATAL_ERROR "No lesson pages in ${PAGES_DIR}")
endif()
foreach(page IN LISTS pages)
  string(REGEX REPLACE "\\.dat$" ".html" copy "${page}")
  configure_file("${PAGES_DIR}/${page}" "${WORK_DIR}/${copy}" COPYONLY)
endforeach()
# Pages the lessons frame or link to in their examples are checked as they are.
file(GLOB_RECURSE sheets RELATIVE "${PAGES_DIR}" "${PAGES_DIR}/assets/*.css" "${PAGES_DIR}/assets/*.svg"
     "${PAGES_DIR}/assets/*.html")
foreach(sheet IN LISTS sheets)
  configure_file("${PAGES_DIR}/${sheet}" "${WORK_DIR}/${sheet}" COPYONLY)
endforeach()

# No network use: every input is a local file.
execute_process(
  COMMAND "${JAVA}" -jar "${VNU_JAR}" --also-check-css --also-check-svg --format gnu "${WORK_DIR}"
  RESULT_VARIABLE result
  OUTPUT_VARIABLE out
  ERROR_VARIABLE err)

set(messages "${out}${err}")
string(STRIP "${messages}" messages)
string(REPLACE "\"file:${WORK_DIR}/./" "\"pages/" messages "${messages}")
string(REPLACE "\"file:${WORK_DIR}/" "\"pages/" messages "${messages}")
string(REGEX REPLACE "\"pages/([^/\"]*)\\.html\"" "\"pages/\\1.dat\"" messages "${messages}")

list(LENGTH sheets sheet_count)
if(NOT result EQUAL 0 OR NOT messages STREQUAL "")
  message(FATAL_ERROR "The Nu HTML checker reported (exit ${result}):\n${messages}")
endif()
message(STATUS "Nu HTML checker: ${page_count} pages and ${sheet_count} stylesheets, pictures and framed pages, no messages")
