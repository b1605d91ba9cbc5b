#include "lesson_scheme.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

#include "platform/program_files.h"
#include "platform/uri_escape.h"

namespace lesson_scheme {

namespace fs = std::filesystem;

namespace {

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
    // Forward slashes, and one more before a drive ("C:\a" -> "/C:/a"), as
    // in file: URLs.
    std::string path = toUtf8(fromUtf8(absolutePath).generic_u8string());
    if (path.empty() || path.front() != '/') path.insert(0, 1, '/');
    return std::string(kScheme) + "://" + platform::escapePath(path);
}

std::optional<std::string> resolve(std::string_view url, const std::string& applicationFolder,
                                   const std::vector<std::string>& withheld) {
    const std::string prefix = std::string(kScheme) + ":///";
    if (url.substr(0, prefix.size()) != prefix) return std::nullopt;
    std::string_view rest = url.substr(prefix.size() - 1);  // keep the leading "/"
    rest = rest.substr(0, rest.find_first_of("?#"));

    const std::optional<std::string> decoded = platform::unescapePath(rest);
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
    // Found once: neither the executable nor the code this is in moves.
    static const std::vector<std::string> program = platform::programFiles();
    for (const std::vector<std::string>* list : {&program, &withheld})
        for (const std::string& own : *list)
            if (!own.empty() && fs::equivalent(file, fromUtf8(own), ec)) return std::nullopt;
    return toUtf8(file);
}

bool mayLoadInView(std::string_view url) {
    for (std::string_view allowed : {"about:", "data:", "blob:"}) {
        if (url.substr(0, allowed.size()) == allowed) return true;
    }
    return url.substr(0, kScheme.size() + 1) == std::string(kScheme) + ":";
}

bool isLessonPage(std::string_view path) {
    constexpr std::string_view kExtension = ".dat";
    if (path.size() <= kExtension.size() || path[path.size() - kExtension.size() - 1] == '/') return false;
    const std::string_view end = path.substr(path.size() - kExtension.size());
    return std::equal(end.begin(), end.end(), kExtension.begin(),
                      [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
}

std::optional<Span> answerSpan(std::uintmax_t fileLength,
                               std::optional<std::pair<std::uintmax_t, std::uintmax_t>> range) {
    Span span{0, fileLength};
    if (range) {
        const auto [first, last] = *range;
        if (first > last || last >= fileLength) return std::nullopt;
        span = {first, last - first + 1};
    }
    if (span.length > kMostAnswerBytes) return std::nullopt;
    return span;
}

}  // namespace lesson_scheme
