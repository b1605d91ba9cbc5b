# Compresses IN into OUT the way Debian wants documentation: best
# compression, no name or time stamp, so the same input gives the same bytes.
#   cmake -DIN=<file> -DOUT=<file.gz> -P gzip.cmake
execute_process(COMMAND gzip -9 -n -c "${IN}" OUTPUT_FILE "${OUT}" RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  file(REMOVE "${OUT}")
  message(FATAL_ERROR "gzip ${IN} failed: ${rc}")
endif()
