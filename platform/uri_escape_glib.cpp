#include <glib.h>

#include "uri_escape.h"

namespace platform {

namespace {

// No NUL in `bytes` unless `allowed` is null: g_uri_escape_bytes looks
// each byte up in `allowed` with strchr, which finds a NUL at its end.
std::string escaped(std::string_view bytes, const char* allowed) {
    if (bytes.empty()) return {};
    gchar* text = g_uri_escape_bytes(reinterpret_cast<const guint8*>(bytes.data()), bytes.size(), allowed);
    std::string result(text);
    g_free(text);
    return result;
}

}  // namespace

std::string escapePath(std::string_view path) { return escaped(path, "/"); }

std::optional<std::string> unescapePath(std::string_view escaped) {
    // NULL for a malformed escape, an escaped "/" and a NUL, escaped or not.
    gchar* text = g_uri_unescape_segment(escaped.data(), escaped.data() + escaped.size(), "/");
    if (!text) return std::nullopt;
    std::string path(text);
    g_free(text);
    return path;
}

std::string escapeForUri(std::string_view text) {
    static constexpr char kReserved[] =
        G_URI_RESERVED_CHARS_GENERIC_DELIMITERS G_URI_RESERVED_CHARS_SUBCOMPONENT_DELIMITERS;
    std::string uri;
    for (std::size_t start = 0;;) {
        const std::size_t end = text.find('\0', start);
        uri += escaped(text.substr(start, end - start), kReserved);
        if (end == std::string_view::npos) return uri;
        uri += escaped(text.substr(end, 1), nullptr);
        start = end + 1;
    }
}

}  // namespace platform
