// Running a script in the lesson view from a display test and waiting for
// its answer.
#pragma once

#include <chrono>
#include <cstdio>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "gui_support.h"
#include "lesson_view/web_browser.h"
#include "lesson_view/web_browser_test_hooks.h"

namespace tagwise_test {

// The JSON value of `script` run in the page the view shows; nothing when
// the script failed or never answered.
inline std::optional<std::string> evalInView(lesson_view::WebBrowser& view,
                                             const std::string& script) {
    std::optional<std::string> result;
    bool done = false;
    lesson_view::testHooks(view).runScript(script, [&](std::optional<std::string> json) {
        result = std::move(json);
        done = true;
    });
    EXPECT_TRUE(waitFor([&] { return done; })) << script;
    return result;
}

// Polls `condition`, a script expression, in the page the view shows until
// it is true; false when it never became true within `timeout`.
inline bool becomesInView(lesson_view::WebBrowser& view, const std::string& condition,
                          std::chrono::milliseconds timeout = std::chrono::seconds(15)) {
    return waitFor([&] { return evalInView(view, "!!(" + condition + ")") == "true"; }, timeout);
}

// The code an example's result frame (`frame`, a script expression) was
// given, as a script expression: its srcdoc without what the lesson kit
// puts first (its scripts, and the policy that lets only them run where
// the learner's may not).
inline std::string learnersCodeIn(const std::string& frame) {
    return frame +
           ".srcdoc.replace(/^((?:\\s*<!--[\\s\\S]*?-->)*\\s*<!doctype[^>]*>)?"
           "(?:<meta http-equiv=\"Content-Security-Policy\"[^>]*>|<script[^>]*>\\([\\s\\S]*?\\);<\\/script>)+/i, '$1')";
}

// `text` as a script's string literal.
inline std::string jsString(const std::string& text) {
    std::string quoted = "\"";
    for (const unsigned char c : text) {
        if (c == '"' || c == '\\') {
            quoted += '\\';
            quoted += static_cast<char>(c);
        } else if (c < 0x20 || c == '<') {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
            quoted += escaped;
        } else {
            quoted += static_cast<char>(c);
        }
    }
    return quoted + "\"";
}

}  // namespace tagwise_test
