# Compiles the Windows resource script with the MinGW resource compiler and
# reads the result back: the version strings and numbers, the icon, and the
# manifest Windows starts the program with.
#   cmake -DWINDRES=<windres> -DRC=<tagwise.rc> -DICON=<app_icon.ico>
#         -DMANIFEST=<tagwise.manifest> -DOUT=<folder> -P check_windows_resource.cmake
cmake_minimum_required(VERSION 3.25)
get_filename_component(RC "${RC}" ABSOLUTE)
get_filename_component(OUT "${OUT}" ABSOLUTE)
file(REMOVE_RECURSE "${OUT}")
file(MAKE_DIRECTORY "${OUT}")
# The host's preprocessor: the script needs no Windows headers.
execute_process(COMMAND "${WINDRES}" --preprocessor=cpp -O res "${RC}" -o "${OUT}/tagwise.res"
                WORKING_DIRECTORY "${OUT}" ERROR_VARIABLE log RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "windres could not compile ${RC}:\n${log}")
endif()
execute_process(COMMAND "${WINDRES}" -J res -O rc "${OUT}/tagwise.res"
                OUTPUT_VARIABLE decompiled ERROR_VARIABLE log RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "windres could not read back its resource:\n${log}")
endif()

set(errors "")
foreach(line
        "VALUE \"ProductName\", \"Tagwise 1.0\""
        "VALUE \"FileVersion\", \"1.00\""
        "VALUE \"ProductVersion\", \"1.00\""
        "VALUE \"InternalName\", \"Tagwise\""
        "VALUE \"OriginalFilename\", \"Tagwise.exe\""
        "FILEVERSION 1, 0, 0, 0"
        "PRODUCTVERSION 1, 0, 0, 0"
        "FILETYPE 0x1"
        "VALUE \"Translation\", 0x409, 1200")
  string(FIND "${decompiled}" "${line}" at)
  if(at EQUAL -1)
    string(APPEND errors "\n  missing: ${line}")
  endif()
endforeach()
# One 32 x 32, 16-colour image in the icon group, and it is the
# application icon's: its bytes follow the icon file's 22-byte header.
if(NOT decompiled MATCHES "RT_GROUP_ICON[^\n]*\nBEGIN\n[^\n]*Has 1 elements[^\n]*\n[^\n]*\n *\"\\\\040\\\\040\\\\020\\\\000\", 1, 4,")
  string(APPEND errors "\n  no group icon with one 32 x 32 16-colour image")
endif()
file(READ "${ICON}" icon_hex OFFSET 22 HEX)
file(READ "${OUT}/tagwise.res" res_hex HEX)
string(FIND "${res_hex}" "${icon_hex}" at)
if(icon_hex STREQUAL "" OR at EQUAL -1)
  string(APPEND errors "\n  the icon is not ${ICON}")
endif()
# The manifest is the program's (resource 1 of type RT_MANIFEST), whole,
# and asks for the current common controls; it states how the program
# takes the screen's scale.
if(NOT decompiled MATCHES "\n1 24 /\\* RT_MANIFEST \\*/")
  string(APPEND errors "\n  no manifest resource 1")
endif()
file(READ "${MANIFEST}" manifest_hex HEX)
string(FIND "${res_hex}" "${manifest_hex}" at)
if(manifest_hex STREQUAL "" OR at EQUAL -1)
  string(APPEND errors "\n  the manifest resource is not ${MANIFEST}")
endif()
file(READ "${MANIFEST}" manifest)
foreach(pattern
        "name=\"Microsoft\\.Windows\\.Common-Controls\" version=\"6\\.0\\.0\\.0\""
        "<dpiAware xmlns=\"http://schemas\\.microsoft\\.com/SMI/2005/WindowsSettings\">(true|false|true/pm|per monitor)</dpiAware>"
        "<requestedExecutionLevel level=\"asInvoker\"")
  string(REGEX REPLACE "[ \n]+" " " flat "${manifest}")
  if(NOT flat MATCHES "${pattern}")
    string(APPEND errors "\n  the manifest lacks ${pattern}")
  endif()
endforeach()
if(errors)
  message(FATAL_ERROR "${RC}:${errors}\n--- read back ---\n${decompiled}")
endif()
