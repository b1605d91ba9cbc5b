# The AppStream metainfo, written when configuring: its homepage is the
# website setting, its release entry the project's version and release date.

# <out> = <value> with the five characters XML gives a meaning escaped.
function(tagwise_xml_text out value)
  string(REPLACE "&" "&amp;" value "${value}")
  string(REPLACE "<" "&lt;" value "${value}")
  string(REPLACE ">" "&gt;" value "${value}")
  string(REPLACE "\"" "&quot;" value "${value}")
  string(REPLACE "'" "&apos;" value "${value}")
  set(${out} "${value}" PARENT_SCOPE)
endfunction()

# Writes the metainfo file <out> for the website <website_url>.
function(tagwise_write_metainfo out website_url)
  tagwise_xml_text(TAGWISE_WEBSITE_URL_XML "${website_url}")
  configure_file("${CMAKE_CURRENT_FUNCTION_LIST_DIR}/tagwise.metainfo.xml.in" "${out}" @ONLY)
endfunction()
