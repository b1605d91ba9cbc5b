# Fails when one of the display-free test programs (PROGRAMS, "a|b|...")
# needs a library of a display: the core is what runs without an X server,
# and a library of GDK, GTK, X11 or wx's GTK port among its needs means a
# display library crept into it.
#   cmake -DREADELF=readelf -DPROGRAMS=a|b -P no_display_libraries.cmake
string(REPLACE "|" ";" programs "${PROGRAMS}")
set(faults "")
foreach(program IN LISTS programs)
  execute_process(COMMAND "${READELF}" --dynamic "${program}" OUTPUT_VARIABLE dynamic RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "readelf could not read ${program}")
  endif()
  string(REGEX MATCHALL "\\[lib(gdk|gtk|X|xcb|wx_gtk|webkit)[^]]*\\]" display "${dynamic}")
  if(display)
    get_filename_component(name "${program}" NAME)
    string(APPEND faults "\n  ${name} needs ${display}")
  endif()
endforeach()
if(faults)
  message(FATAL_ERROR "display-free tests that need a display's libraries:${faults}")
endif()
