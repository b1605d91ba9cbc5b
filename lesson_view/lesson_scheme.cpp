#include "lesson_scheme.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <filesystem>
#include <system_error>

namespace lesson_scheme {

namespace fs = std::filesystem;

namespace {

bool isUnreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Decodes %XX; refuses malformed escapes and escapes of "/" or NUL, which
// would let one path segment pose as several.
std::optional<std::string> decodePath(std::string_view encoded) {
    std::string out;
    out.reserve(encoded.size());
    for (std::size_t i = 0; i < encoded.size(); ++i) {
        if (encoded[i] != '%') {
            out.push_back(encoded[i]);
            continue;
        }
        if (i + 2 >= encoded.size()) return std::nullopt;
        const int hi = hexValue(encoded[i + 1]);
        const int lo = hexValue(encoded[i + 2]);
        if (hi < 0 || lo < 0) return std::nullopt;
        const char c = static_cast<char>(hi * 16 + lo);
        if (c == '/' || c == '\0') return std::nullopt;
        out.push_back(c);
        i += 2;
    }
    return out;
}

// Paths cross this interface as UTF-8 on every platform; a narrow path
// string is in the ANSI code page with MSVC's library.
fs::path fromUtf8(std::string_view text) { return fs::path(std::u8string(text.begin(), text.end())); }

std::string toUtf8(const fs::path& path) {
    const std::u8string text = path.u8string();
    return {text.begin(), text.end()};
}

bool isInside(const fs::path& file, const fs::path& folder) {
    const auto [folderEnd, fileIt] = std::mismatch(folder.begin(), folder.end(), file.begin(), file.end());
    return folderEnd == folder.end() && fileIt != file.end();
}

}  // namespace

std::string urlForPath(std::string_view absolutePath) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    // Forward slashes, and one more before a drive ("C:\a" -> "/C:/a"), as
    // in file: URLs.
    std::string path = toUtf8(fromUtf8(absolutePath).generic_u8string());
    if (path.empty() || path.front() != '/') path.insert(0, 1, '/');
    std::string url = std::string(kScheme) + "://";
    for (unsigned char c : path) {
        if (isUnreserved(c) || c == '/') {
            url.push_back(static_cast<char>(c));
        } else {
            url.push_back('%');
            url.push_back(kHex[c >> 4]);
            url.push_back(kHex[c & 15]);
        }
    }
    return url;
}

std::optional<std::string> resolve(std::string_view url, const std::string& applicationFolder,
                                   const std::string& withheld) {
    const std::string prefix = std::string(kScheme) + ":///";
    if (url.substr(0, prefix.size()) != prefix) return std::nullopt;
    std::string_view rest = url.substr(prefix.size() - 1);  // keep the leading "/"
    rest = rest.substr(0, rest.find_first_of("?#"));

    const std::optional<std::string> decoded = decodePath(rest);
    if (!decoded) return std::nullopt;
    fs::path requested = fromUtf8(*decoded);
    // "/C:/a" names "C:/a" where paths start with a drive; elsewhere no path
    // has a root name and the slash stays.
    if (const fs::path drive = fromUtf8(std::string_view(*decoded).substr(1)); drive.has_root_name())
        requested = drive;
    for (const fs::path& part : requested) {
        if (part == "..") return std::nullopt;
    }

    std::error_code ec;
    const fs::path folder = fs::canonical(fromUtf8(applicationFolder), ec);
    if (ec) return std::nullopt;
    const fs::path file = fs::canonical(requested, ec);
    if (ec || !isInside(file, folder)) return std::nullopt;
    if (!fs::is_regular_file(file, ec)) return std::nullopt;
    if (!withheld.empty() && fs::equivalent(file, fromUtf8(withheld), ec)) return std::nullopt;
    return toUtf8(file);
}

bool mayLoadInView(std::string_view url) {
    for (std::string_view allowed : {"about:", "data:", "blob:"}) {
        if (url.substr(0, allowed.size()) == allowed) return true;
    }
    return url.substr(0, kScheme.size() + 1) == std::string(kScheme) + ":";
}

std::string_view contentType(std::string_view path) {
    struct Type {
        std::string_view extension;
        std::string_view type;
    };
    static constexpr std::array<Type, 22> kTypes{{
        {".dat", "text/html"},        {".html", "text/html"},         {".htm", "text/html"},
        {".css", "text/css"},         {".js", "text/javascript"},     {".json", "application/json"},
        {".txt", "text/plain"},       {".vtt", "text/vtt"},           {".png", "image/png"},
        {".gif", "image/gif"},        {".jpg", "image/jpeg"},         {".jpeg", "image/jpeg"},
        {".svg", "image/svg+xml"},    {".webp", "image/webp"},        {".ico", "image/x-icon"},
        {".ogg", "audio/ogg"},        {".oga", "audio/ogg"},          {".opus", "audio/ogg"},
        {".mp3", "audio/mpeg"},       {".wav", "audio/wav"},          {".webm", "video/webm"},
        {".ogv", "video/ogg"},
    }};
    const std::size_t dot = path.rfind('.');
    const std::size_t slash = path.rfind('/');
    if (dot != std::string_view::npos && (slash == std::string_view::npos || dot > slash)) {
        std::string extension(path.substr(dot));
        std::transform(extension.begin(), extension.end(), extension.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        for (const Type& t : kTypes) {
            if (t.extension == extension) return t.type;
        }
    }
    return "application/octet-stream";
}

std::optional<ByteRange> parseRange(std::string_view header, std::uintmax_t length) {
    constexpr std::string_view kUnit = "bytes=";
    if (header.substr(0, kUnit.size()) != kUnit || length == 0) return std::nullopt;
    const std::string_view byteSpec = header.substr(kUnit.size());
    if (byteSpec.find(',') != std::string_view::npos) return std::nullopt;  // one range only
    const std::size_t dash = byteSpec.find('-');
    if (dash == std::string_view::npos) return std::nullopt;
    const std::string_view a = byteSpec.substr(0, dash);
    const std::string_view b = byteSpec.substr(dash + 1);

    auto number = [](std::string_view s) -> std::optional<std::uintmax_t> {
        std::uintmax_t v = 0;
        const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
        if (s.empty() || ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
        return v;
    };
    if (a.empty()) {  // "bytes=-N": the last N bytes
        const auto n = number(b);
        if (!n || *n == 0) return std::nullopt;
        return ByteRange{length - std::min(*n, length), length - 1};
    }
    const auto first = number(a);
    if (!first || *first >= length) return std::nullopt;
    if (b.empty()) return ByteRange{*first, length - 1};
    const auto last = number(b);
    if (!last || *last < *first) return std::nullopt;
    return ByteRange{*first, std::min(*last, length - 1)};
}

}  // namespace lesson_scheme
