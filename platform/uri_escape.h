// Percent-encoding by the platform's own library, GLib on Linux and shlwapi
// on Windows: the lesson scheme's paths and the text of the About window's
// URLs. Text is UTF-8 both ways.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// "/a b/ü#1" -> "/a%20b/%C3%BC%231": each segment percent-encoded, at
// least blanks, "#", "%", "?", "\" and every byte outside ASCII, "/" kept.
std::string escapePath(std::string_view path);

// The bytes an encoded path stands for, or nothing when an escape is
// malformed or the path holds NUL or an escaped "/": such a path could name
// another file than the one it shows.
std::optional<std::string> unescapePath(std::string_view escaped);

// "a b&c%" -> "a%20b&c%25": every byte a URI may not hold percent-encoded
// (blanks, quotes, controls, NUL, "%", everything outside ASCII); RFC 3986's
// unreserved and reserved characters stay as they are.
std::string escapeForUri(std::string_view text);

}  // namespace platform
