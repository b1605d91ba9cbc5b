#include <windows.h>
#include <shlwapi.h>

#include <algorithm>
#include <stdexcept>

#include "uri_escape.h"

namespace platform {

namespace {

std::wstring wide(std::string_view utf8) {
    std::wstring text(utf8.size(), L'\0');  // never more UTF-16 units than bytes
    text.resize(MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), text.data(),
                                    static_cast<int>(text.size())));
    return text;
}

// UrlEscapeW's answer is ASCII.
std::string narrow(std::wstring_view ascii) { return {ascii.begin(), ascii.end()}; }

// Of a segment, UrlEscapeW keeps the unreserved characters and the reserved
// ones but "/", "?", "#", "&", "[" and "]", and encodes everything else.
std::string escapeSegment(std::string_view segment) {
    if (segment.empty()) return {};
    const std::wstring text = wide(segment);
    // A UTF-16 unit is at most three bytes of UTF-8, each "%XX".
    std::wstring escaped(text.size() * 9 + 1, L'\0');
    DWORD size = static_cast<DWORD>(escaped.size());
    if (FAILED(UrlEscapeW(text.c_str(), escaped.data(), &size,
                          URL_ESCAPE_SEGMENT_ONLY | URL_ESCAPE_PERCENT | URL_ESCAPE_AS_UTF8)))
        throw std::runtime_error("UrlEscapeW failed");
    escaped.resize(size);
    return narrow(escaped);
}

// The runs between separators go through escapeSegment; each separator
// stays, but a NUL, which would end UrlEscapeW's string, becomes "%00".
std::string escapeBetween(std::string_view text, std::string_view separators) {
    std::string url;
    for (std::size_t start = 0;;) {
        const std::size_t end = text.find_first_of(separators, start);
        url += escapeSegment(text.substr(start, end - start));
        if (end == std::string_view::npos) return url;
        url += text[end] == '\0' ? std::string_view("%00") : text.substr(end, 1);
        start = end + 1;
    }
}

std::ptrdiff_t occurrences(std::string_view text, char c) { return std::count(text.begin(), text.end(), c); }

}  // namespace

std::string escapePath(std::string_view path) { return escapeBetween(path, "/"); }

std::optional<std::string> unescapePath(std::string_view escaped) {
    // UrlUnescapeA reads a C string.
    if (escaped.find('\0') != std::string_view::npos) return std::nullopt;
    std::string text(escaped);
    std::string path(text.size() + 1, '\0');
    DWORD size = static_cast<DWORD>(path.size());
    if (FAILED(UrlUnescapeA(text.data(), path.data(), &size, 0))) return std::nullopt;
    path.resize(size);
    // UrlUnescape leaves a malformed escape as it stands and decodes "%2F"
    // and "%00" like any other. Each escape it decodes makes the text two
    // bytes shorter, so every "%" began one when it shrank by two for each.
    const auto length = static_cast<std::ptrdiff_t>(text.size());
    if (static_cast<std::ptrdiff_t>(path.size()) != length - 2 * occurrences(text, '%')) return std::nullopt;
    if (occurrences(path, '/') != occurrences(text, '/') || occurrences(path, '\0') != 0) return std::nullopt;
    return path;
}

std::string escapeForUri(std::string_view text) {
    // RFC 3986's reserved characters, which UrlEscapeW would partly encode.
    static constexpr std::string_view kReservedOrNul(":/?#[]@!$&'()*+,;=\0", 19);
    return escapeBetween(text, kReservedOrNul);
}

}  // namespace platform
