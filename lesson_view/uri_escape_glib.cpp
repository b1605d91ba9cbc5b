#include <glib.h>

#include "uri_escape.h"

namespace lesson_scheme {

std::string escapePath(std::string_view path) {
    gchar* escaped = g_uri_escape_bytes(reinterpret_cast<const guint8*>(path.data()), path.size(), "/");
    std::string text(escaped);
    g_free(escaped);
    return text;
}

std::optional<std::string> unescapePath(std::string_view escaped) {
    // NULL for a malformed escape, an escaped "/" and a NUL, escaped or not.
    gchar* text = g_uri_unescape_segment(escaped.data(), escaped.data() + escaped.size(), "/");
    if (!text) return std::nullopt;
    std::string path(text);
    g_free(text);
    return path;
}

}  // namespace lesson_scheme
