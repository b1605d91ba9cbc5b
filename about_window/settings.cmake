# Build-time settings of the About window reach the code through one
# generated header. The values are arbitrary strings (a release may set
# anything with -D), so they are turned into C++ string literals byte by
# byte rather than pasted in.

# <out> = a C++ narrow string literal, quotes included, that holds exactly
# the bytes of <value>. Printable ASCII stays readable; quotes and
# backslashes are escaped; every other byte (controls, DEL, UTF-8 sequences)
# becomes a three-digit octal escape, which cannot run into the next
# character the way a hex escape would. A '?' after a '?' is escaped too, so
# that no trigraph can form (compilers still warn about them).
function(tagwise_cxx_string_literal out value)
  set(literal "\"")
  set(previous "")
  string(LENGTH "${value}" length)
  if(length GREATER 0)
    math(EXPR last "${length} - 1")
    foreach(i RANGE ${last})
      string(SUBSTRING "${value}" ${i} 1 c)
      string(HEX "${c}" hex)
      math(EXPR byte "0x${hex}")
      if(c STREQUAL "\\" OR c STREQUAL "\"" OR (c STREQUAL "?" AND previous STREQUAL "?"))
        string(APPEND literal "\\${c}")
      elseif(byte GREATER_EQUAL 32 AND byte LESS 127)
        string(APPEND literal "${c}")
      else()
        math(EXPR d1 "${byte} / 64")
        math(EXPR d2 "(${byte} / 8) % 8")
        math(EXPR d3 "${byte} % 8")
        string(APPEND literal "\\${d1}${d2}${d3}")
      endif()
      set(previous "${c}")
    endforeach()
  endif()
  string(APPEND literal "\"")
  set(${out} "${literal}" PARENT_SCOPE)
endfunction()

# Writes the settings header <header> (included as tagwise_settings.h).
function(tagwise_write_settings header contact_address website_url)
  tagwise_cxx_string_literal(TAGWISE_CONTACT_ADDRESS_LITERAL "${contact_address}")
  tagwise_cxx_string_literal(TAGWISE_WEBSITE_URL_LITERAL "${website_url}")
  configure_file("${CMAKE_CURRENT_FUNCTION_LIST_DIR}/settings.h.in" "${header}" @ONLY)
endfunction()
