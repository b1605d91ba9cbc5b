// axe (tests/axe/axe.js, tools/page-scripts' copy of the pinned axe-core)
// run on the page the lesson view shows, from a display test.
#pragma once

#include <chrono>
#include <cstddef>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "lesson_view/web_browser.h"
#include "view_script.h"

namespace tagwise_test {

namespace axe_detail {

// The rules of WCAG 2.0, 2.1 and 2.2 at levels A and AA, and axe's best
// practices. Result frames are left out (iframes: false): they show the
// example's code, the learner's to change, and a challenge's starter is
// wrong on purpose (a picture without alt, a field without a label). The
// frame element itself, its title, is checked.
inline const char* const kRun = R"js(
window.tagwiseAxe = null;
axe.run(document, {
    runOnly: {type: "tag", values: ["wcag2a", "wcag2aa", "wcag21a", "wcag21aa", "wcag22a", "wcag22aa",
                                    "best-practice"]},
    iframes: false,
    resultTypes: ["violations"],
}).then((results) => {
    window.tagwiseAxe = results.violations.map((v) =>
        `${v.id} (${v.impact}): ${v.help}\n` +
        v.nodes.map((n) => `    ${n.target.join(" ")}: ${n.failureSummary.replace(/\s*\n\s*/g, "; ")}`).join("\n")
    ).join("\n");
}, (error) => { window.tagwiseAxe = "axe failed: " + error; });
true
)js";

// A JSON string's text.
inline std::string unquoted(const std::string& json) {
    std::string text;
    for (std::size_t i = 1; i + 1 < json.size(); ++i) {
        if (json[i] != '\\') {
            text += json[i];
            continue;
        }
        const char c = json[++i];
        if (c == 'n') {
            text += '\n';
        } else if (c == 't') {
            text += '\t';
        } else if (c == 'u') {
            const unsigned point = std::stoul(json.substr(i + 1, 4), nullptr, 16);
            i += 4;
            if (point < 0x80) {
                text += static_cast<char>(point);
            } else if (point < 0x800) {
                text += static_cast<char>(0xc0 | (point >> 6));
                text += static_cast<char>(0x80 | (point & 0x3f));
            } else {
                text += static_cast<char>(0xe0 | (point >> 12));
                text += static_cast<char>(0x80 | ((point >> 6) & 0x3f));
                text += static_cast<char>(0x80 | (point & 0x3f));
            }
        } else {
            text += c;
        }
    }
    return text;
}

inline const std::string& script() {
    static const std::string text = [] {
        std::ifstream file(TAGWISE_AXE_SCRIPT);
        std::ostringstream read;
        read << file.rdbuf();
        return read.str();
    }();
    return text;
}

}  // namespace axe_detail

// What axe finds in the page `view` shows as it stands, one line a rule
// and one a place it failed; empty when nothing.
inline std::string axeViolations(lesson_view::WebBrowser& view) {
    if (axe_detail::script().empty()) return TAGWISE_AXE_SCRIPT " is missing";
    if (evalInView(view, "typeof axe") != "\"object\"" &&
        evalInView(view, axe_detail::script() + "\n;typeof axe") != "\"object\"") {
        return "axe could not be put into the page";
    }
    evalInView(view, axe_detail::kRun);
    // A long lesson takes axe some seconds on a busy machine.
    if (!becomesInView(view, "window.tagwiseAxe !== null", std::chrono::seconds(120)))
        return "axe never answered";
    return axe_detail::unquoted(evalInView(view, "window.tagwiseAxe").value_or("\"(no answer)\""));
}

}  // namespace tagwise_test
