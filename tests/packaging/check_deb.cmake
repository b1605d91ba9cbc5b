# The package's control fields: its name and version, and dependencies on the
# libraries the program links (found by dpkg-shlibdeps) and on what it needs
# only at run time.
#   cmake -DDEB=<package.deb> -P check_deb.cmake
cmake_minimum_required(VERSION 3.25)
set(errors "")
function(field name out)
  execute_process(COMMAND dpkg-deb -f "${DEB}" "${name}" OUTPUT_VARIABLE value
                  OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "dpkg-deb -f ${DEB} failed: ${rc}")
  endif()
  set(${out} "${value}" PARENT_SCOPE)
endfunction()

field(Package package)
field(Version version)
field(Architecture architecture)
field(Depends depends)
if(NOT package STREQUAL "tagwise")
  string(APPEND errors "\n  Package is '${package}'")
endif()
if(NOT version STREQUAL "1.0")
  string(APPEND errors "\n  Version is '${version}'")
endif()
if(architecture STREQUAL "" OR architecture STREQUAL "all")
  string(APPEND errors "\n  Architecture is '${architecture}' for a compiled program")
endif()

string(REGEX REPLACE " *\\([^)]*\\)" "" names "${depends}")
string(REPLACE ", " ";" names "${names}")
foreach(needed
        # linked: a missing one means dpkg-shlibdeps did not run
        libwxgtk3.2-1 libwxbase3.2-1 libwebkit2gtk-4.0-37 libgtk-3-0 libstdc++6 libc6
        # loaded at run time
        gstreamer1.0-plugins-base gstreamer1.0-plugins-good fonts-liberation fonts-dejavu-core adwaita-icon-theme)
  if(NOT needed IN_LIST names)
    string(APPEND errors "\n  Depends lacks ${needed}")
  endif()
endforeach()

if(errors)
  message(FATAL_ERROR "${DEB}:${errors}\nDepends: ${depends}")
endif()
