# The installed tree: the program and its lesson view's module with every
# page and asset in one folder, a relative launcher link to the program, the
# desktop files, icons, licence, changelog and manual page, and nothing else.
#   cmake -DROOT=<prefix> -DPAGES_DIR=<source pages> -P check_tree.cmake
cmake_minimum_required(VERSION 3.25)
get_filename_component(ROOT "${ROOT}" ABSOLUTE)
set(errors "")
macro(fail text)
  string(APPEND errors "\n  ${text}")
endmacro()

set(app "${ROOT}/lib/tagwise")
set(launcher "${ROOT}/bin/tagwise")
if(NOT IS_SYMLINK "${launcher}")
  fail("bin/tagwise is not a symbolic link")
else()
  file(READ_SYMLINK "${launcher}" target)
  if(IS_ABSOLUTE "${target}")
    fail("bin/tagwise points to the absolute ${target}: the tree would not move")
  endif()
  file(REAL_PATH "${launcher}" resolved)
  file(REAL_PATH "${app}/tagwise" program)
  if(NOT resolved STREQUAL program)
    fail("bin/tagwise leads to ${resolved}, not lib/tagwise/tagwise")
  endif()
endif()
if(NOT EXISTS "${app}/tagwise" OR IS_DIRECTORY "${app}/tagwise")
  fail("lib/tagwise/tagwise is missing")
else()
  execute_process(COMMAND test -x "${app}/tagwise" RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    fail("lib/tagwise/tagwise is not executable")
  endif()
endif()

# The program keeps no copy of library data (no copy relocation): its lesson
# view's module binds its own libraries first and would not see one.
if(EXISTS "${app}/tagwise")
  execute_process(COMMAND readelf -rW "${app}/tagwise" OUTPUT_VARIABLE relocations RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    fail("readelf could not read lib/tagwise/tagwise")
  elseif(relocations MATCHES "_COPY ")
    fail("lib/tagwise/tagwise has copy relocations: build it position-independent (-fPIC)")
  endif()
endif()

# The view's module binds first the one library of WebKit's that looks up
# tens of thousands of its own symbols, wherever WebKit loads it (linked
# without "--no-as-needed", the linker would drop it as unused).
set(module "${app}/modules/tagwise-view.so")
if(EXISTS "${module}")
  execute_process(COMMAND ldd "${module}" OUTPUT_VARIABLE loaded RESULT_VARIABLE rc)
  execute_process(COMMAND readelf -dW "${module}" OUTPUT_VARIABLE dynamic)
  string(REGEX MATCH "\\(NEEDED\\)[^[]*\\[([^]]+)\\]" first_needed "${dynamic}")
  set(first_needed "${CMAKE_MATCH_1}")
  string(REGEX MATCH "libflite_cmu_time_awb\\.so\\.[0-9]+ =>" voice "${loaded}")
  string(REPLACE " =>" "" voice "${voice}")
  if(NOT rc EQUAL 0)
    fail("ldd could not read lib/tagwise/modules/tagwise-view.so")
  elseif(voice AND NOT first_needed STREQUAL voice)
    fail("lib/tagwise/modules/tagwise-view.so loads ${voice} but names ${first_needed} first")
  endif()
endif()

# Every page and asset of the source tree, and no notes for lesson writers.
file(GLOB_RECURSE sources RELATIVE "${PAGES_DIR}" "${PAGES_DIR}/*.dat" "${PAGES_DIR}/assets/*")
list(FILTER sources EXCLUDE REGEX "(^|/)README\\.md$")
list(LENGTH sources count)
if(count LESS 16)
  fail("only ${count} page files found in ${PAGES_DIR}")
endif()
foreach(n RANGE 1 14)
  string(LENGTH "${n}" digits)
  if(digits EQUAL 1)
    set(n "0${n}")
  endif()
  if(NOT "${n}.dat" IN_LIST sources)
    fail("the source tree has no page ${n}.dat")
  endif()
endforeach()
foreach(file IN LISTS sources)
  if(EXISTS "${app}/${file}")
    file(SHA256 "${PAGES_DIR}/${file}" expected)
    file(SHA256 "${app}/${file}" actual)
    if(NOT expected STREQUAL actual)
      fail("${file} differs from its source")
    endif()
  endif()
endforeach()

set(share "${ROOT}/share")
set(expected_files
    "bin/tagwise"
    "lib/tagwise/tagwise"
    "lib/tagwise/modules/tagwise-view.so"
    "share/applications/example.tagwise.Tagwise.desktop"
    "share/metainfo/example.tagwise.Tagwise.metainfo.xml"
    "share/icons/hicolor/scalable/apps/tagwise.svg"
    "share/doc/tagwise/copyright"
    "share/doc/tagwise/changelog.gz"
    "share/man/man1/tagwise.1.gz")
set(icon_sizes 32 48 64 128 256)
foreach(size IN LISTS icon_sizes)
  list(APPEND expected_files "share/icons/hicolor/${size}x${size}/apps/tagwise.png")
endforeach()
foreach(file IN LISTS sources)
  list(APPEND expected_files "lib/tagwise/${file}")
endforeach()
file(GLOB_RECURSE installed LIST_DIRECTORIES false RELATIVE "${ROOT}" "${ROOT}/*")
foreach(file IN LISTS installed)
  if(NOT file IN_LIST expected_files)
    fail("unexpected file ${file}")
  endif()
endforeach()
foreach(file IN LISTS expected_files)
  if(NOT file IN_LIST installed AND NOT IS_SYMLINK "${ROOT}/${file}")
    fail("${file} is missing")
  endif()
endforeach()

# The icon theme needs PNGs of the size their folder names that keep the
# icon's transparency, and an SVG in scalable/. A missing one is told above.
macro(expect_kind path pattern what)
  if(EXISTS "${path}")
    execute_process(COMMAND file -b "${path}" OUTPUT_VARIABLE kind OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT kind MATCHES "${pattern}")
      fail("${path} is ${kind}, not ${what}")
    endif()
  endif()
endmacro()
foreach(size IN LISTS icon_sizes)
  expect_kind("${share}/icons/hicolor/${size}x${size}/apps/tagwise.png"
              "^PNG image data, ${size} x ${size}, 8-bit/color RGBA" "a ${size} x ${size} PNG with alpha")
endforeach()
expect_kind("${share}/icons/hicolor/scalable/apps/tagwise.svg" "^SVG Scalable Vector Graphics image" "an SVG")

if(errors)
  message(FATAL_ERROR "installed tree under ${ROOT}:${errors}")
endif()
