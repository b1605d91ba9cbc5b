# The AppStream metainfo validates without warnings and says what the build
# was configured with: the website as its homepage, the licence, and the
# project's version and release date as its release entry.
#   cmake -DFILE=<metainfo> -DHOMEPAGE=<url> -DVERSION=<version> -DDATE=<yyyy-mm-dd>
#         -P check_metainfo.cmake
cmake_minimum_required(VERSION 3.25)
set(errors "")
macro(fail text)
  string(APPEND errors "\n  ${text}")
endmacro()

execute_process(COMMAND appstreamcli validate --no-net "${FILE}"
                OUTPUT_VARIABLE report ERROR_VARIABLE report RESULT_VARIABLE rc)
if(NOT rc EQUAL 0 OR report MATCHES "(^|\n)[EW]: ")
  fail("appstreamcli validate reports (exit ${rc}):\n${report}")
endif()

file(READ "${FILE}" xml)
# The text of the one element <pattern> matches, with XML's escapes undone.
function(element_text out pattern)
  if(NOT xml MATCHES "${pattern}")
    set(${out} "<missing>" PARENT_SCOPE)
    return()
  endif()
  set(text "${CMAKE_MATCH_1}")
  string(REPLACE "&lt;" "<" text "${text}")
  string(REPLACE "&gt;" ">" text "${text}")
  string(REPLACE "&quot;" "\"" text "${text}")
  string(REPLACE "&apos;" "'" text "${text}")
  string(REPLACE "&amp;" "&" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

element_text(homepage "<url type=\"homepage\">([^<]*)</url>")
if(NOT homepage STREQUAL HOMEPAGE)
  fail("the homepage is '${homepage}', not '${HOMEPAGE}'")
endif()
element_text(licence "<project_license>([^<]*)</project_license>")
if(NOT licence STREQUAL "MIT")
  fail("the project licence is '${licence}'")
endif()
string(REGEX MATCHALL "<release [^>]*>" releases "${xml}")
if(NOT releases STREQUAL "<release version=\"${VERSION}\" date=\"${DATE}\"/>")
  fail("the releases are '${releases}', not ${VERSION} of ${DATE}")
endif()

if(errors)
  message(FATAL_ERROR "${FILE}:${errors}")
endif()
