#include "classic_engine_page.h"

#include <cctype>
#include <optional>

namespace lesson_view {

// It names no engine to install: this build would not use one.
const std::string_view kClassicEngineNote =
    "With a current web engine the examples on this page are live: you edit their code, see what "
    "it makes beside it, and have your answers checked.";

namespace {

bool startsWithNoCase(std::string_view text, std::size_t at, std::string_view word) {
    if (text.size() - at < word.size()) return false;
    for (std::size_t i = 0; i < word.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[at + i])) != word[i]) return false;
    return true;
}

std::size_t findNoCase(std::string_view text, std::string_view word, std::size_t from) {
    for (std::size_t at = from; at < text.size(); ++at)
        if (startsWithNoCase(text, at, word)) return at;
    return std::string_view::npos;
}

// The end (one past the '>') of the tag that opens at `at`, its attribute
// values quoted or not; the page's end when it never closes.
std::size_t tagEnd(std::string_view page, std::size_t at) {
    char quote = 0;
    for (std::size_t i = at + 1; i < page.size(); ++i) {
        const char c = page[i];
        if (quote) {
            if (c == quote) quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '>') {
            return i + 1;
        }
    }
    return page.size();
}

// The end of the element whose text runs from `from` to its end tag `</name`.
std::size_t rawTextEnd(std::string_view page, std::size_t from, const std::string& name) {
    const std::size_t close = findNoCase(page, "</" + name, from);
    return close == std::string_view::npos ? page.size() : tagEnd(page, close);
}

}  // namespace

// A walk over the markup as a browser reads it: the text of text areas,
// titles and style sheets, comments and attribute values are passed over
// whole, since a lesson's example code may well hold "<script>" (in a text
// area, or in a frame's srcdoc) and must reach the learner as it is.
std::string pageForClassicEngine(std::string_view page) {
    std::string out;
    out.reserve(page.size() + 512);
    std::optional<std::size_t> inMain, inBody;
    std::size_t at = 0;
    while (at < page.size()) {
        if (page[at] != '<') {
            const std::size_t next = page.find('<', at);
            const std::size_t end = next == std::string_view::npos ? page.size() : next;
            out.append(page.substr(at, end - at));
            at = end;
            continue;
        }
        if (page.compare(at, 4, "<!--") == 0) {
            const std::size_t close = page.find("-->", at + 4);
            const std::size_t end = close == std::string_view::npos ? page.size() : close + 3;
            out.append(page.substr(at, end - at));
            at = end;
            continue;
        }
        std::size_t nameEnd = at + 1;
        while (nameEnd < page.size() && std::isalnum(static_cast<unsigned char>(page[nameEnd])))
            ++nameEnd;
        std::string name;
        for (std::size_t i = at + 1; i < nameEnd; ++i)
            name += static_cast<char>(std::tolower(static_cast<unsigned char>(page[i])));
        if (name.empty()) {
            out += page[at++];
            continue;
        }
        const std::size_t end = tagEnd(page, at);
        if (name == "script") {
            at = rawTextEnd(page, end, name);
            continue;
        }
        out.append(page.substr(at, end - at));
        at = end;
        if (name == "main" && !inMain) inMain = out.size();
        if (name == "body" && !inBody) inBody = out.size();
        if (name == "textarea" || name == "title" || name == "style") {
            const std::size_t rawEnd = rawTextEnd(page, at, name);
            out.append(page.substr(at, rawEnd - at));
            at = rawEnd;
        }
    }

    // The note opens the page's content: in <main>, else <body>, else the page.
    const std::string note =
        "\n<p class=\"engine-note\" role=\"note\" "
        "style=\"border:1px solid #999;padding:0.5em;background:#fff\">" +
        std::string(kClassicEngineNote) + "</p>\n";
    out.insert(inMain.value_or(inBody.value_or(0)), note);
    return out;
}

}  // namespace lesson_view
