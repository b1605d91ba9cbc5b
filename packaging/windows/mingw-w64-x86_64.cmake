# Cross-compiling for 64-bit Windows with Debian's MinGW-w64 (the posix
# thread model, which std::thread and std::filesystem need), for
# `make windows-check`. The programs are linked statically, so they run
# without MinGW's DLLs beside them, and tests run under Wine.
#
# TAGWISE_WXMSW_PREFIX names wxWidgets built for Windows (tools/build-wxmsw.sh);
# without it only the display-free core can be built (TAGWISE_CORE_ONLY).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)

set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
# CMake's wxWidgets finder looks for each library it is told of with
# find_library, which searches the find root only: the prefix is one. Its
# wx-config is a host program, found by name.
if(TAGWISE_WXMSW_PREFIX)
  list(APPEND CMAKE_FIND_ROOT_PATH "${TAGWISE_WXMSW_PREFIX}")
  set(wxWidgets_CONFIG_EXECUTABLE "${TAGWISE_WXMSW_PREFIX}/bin/wx-config" CACHE FILEPATH
      "wx-config of wxWidgets for Windows")
endif()
# The compiler checks read this file again in projects of their own.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES TAGWISE_WXMSW_PREFIX)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

# CTest (and test discovery) start the programs through Wine, in a prefix of
# the build folder's own.
set(CMAKE_CROSSCOMPILING_EMULATOR "${CMAKE_CURRENT_LIST_DIR}/wine-run.sh;${CMAKE_BINARY_DIR}/wine")
