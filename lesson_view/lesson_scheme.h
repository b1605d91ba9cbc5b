// How lesson files reach the web view: a URL scheme of our own that serves
// the files of the application folder and nothing else. Display-free, so it
// is tested without a web engine.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace lesson_scheme {

inline constexpr std::string_view kScheme = "tagwise";

// "/home/a b/01.dat" -> "tagwise:///home/a%20b/01.dat", and on Windows
// "C:\a b\01.dat" -> "tagwise:///C:/a%20b/01.dat". Blanks, "#", "%", "?",
// "\" and non-ASCII letters are percent-encoded (on Linux every byte outside
// the URI's unreserved set and "/"), so such names survive the trip. Paths
// here and below are UTF-8.
std::string urlForPath(std::string_view absolutePath);

// The real path of the regular file a request names, or nothing when the
// request must be refused: not our scheme, not a file, an encoded separator
// or NUL, a ".." segment, a path that (after following links) lies outside
// the application folder, one of the program's own files (its executable,
// and its lesson view's module where it has one), or one of `withheld`
// besides.
std::optional<std::string> resolve(std::string_view url, const std::string& applicationFolder,
                                   const std::vector<std::string>& withheld = {});

// Whether the view may load `url` itself: lesson files and what pages make
// in memory (about:blank, srcdoc frames, data: and blob: URLs).
bool mayLoadInView(std::string_view url);

// Whether a file is a lesson page (".dat"), which is served as HTML; other
// files get the type the platform's MIME table gives their name.
bool isLessonPage(std::string_view path);

// The most bytes one answer carries. The largest lesson file (a video) is
// under 100 KB, and a page cannot hold more than this at all: the web
// process is stopped past the same amount. A request for more, a range of
// a huge file or the whole of it, is refused rather than read.
inline constexpr std::uintmax_t kMostAnswerBytes = std::uintmax_t(1) << 30;

// What an answer sends of a file of `fileLength` bytes: all of it, or the
// bytes `first` to `last` (inclusive, within the file) of a range asked for.
struct Span {
    std::uintmax_t start = 0;
    std::uintmax_t length = 0;
    bool operator==(const Span&) const = default;
};

// The span to send, or nothing when it is more than kMostAnswerBytes or the
// range lies outside the file.
std::optional<Span> answerSpan(std::uintmax_t fileLength,
                               std::optional<std::pair<std::uintmax_t, std::uintmax_t>> range = std::nullopt);

}  // namespace lesson_scheme
