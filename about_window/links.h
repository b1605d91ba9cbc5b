// The two URLs of the About window and the form they take at the desktop.
#pragma once

#include <string>
#include <string_view>

namespace about_window {

// "mailto:" + address + "?subject=" + product name, joined as they are: the
// blank in the subject stays a literal blank.
std::string mailUrl(std::string_view contactAddress);

// The URL as a valid URI for a desktop URL handler: every byte that a URI
// may not contain (blanks, quotes, backticks, non-ASCII, controls, NUL)
// becomes a %XX escape, by the platform's escaper (uri_escape.h); reserved
// characters such as : / ? # = & @ ; $ [ ] stay, and so do existing %XX
// escapes as they are written. A '%' that starts no escape is itself escaped.
std::string toUri(std::string_view url);

}  // namespace about_window
