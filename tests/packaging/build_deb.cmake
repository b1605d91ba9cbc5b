# Builds the Debian package into a folder of its own (cpack keeps its staging
# tree there too, apart from `make package`), then unpacks it beside.
#   cmake -DBUILD_DIR=<build> -DOUT=<folder> -P build_deb.cmake
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE "${OUT}")
execute_process(COMMAND cpack -G DEB -B "${OUT}" --config "${BUILD_DIR}/CPackConfig.cmake"
                WORKING_DIRECTORY "${BUILD_DIR}" OUTPUT_VARIABLE log ERROR_VARIABLE log
                RESULT_VARIABLE rc)
file(GLOB debs "${OUT}/*.deb")
list(LENGTH debs count)
if(NOT rc EQUAL 0 OR NOT count EQUAL 1)
  message(FATAL_ERROR "cpack made ${count} packages (exit ${rc}):\n${log}")
endif()
file(RENAME "${debs}" "${OUT}/tagwise.deb")
execute_process(COMMAND dpkg-deb -x "${OUT}/tagwise.deb" "${OUT}/root" RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "dpkg-deb -x failed: ${rc}")
endif()
