// Running a script in the lesson view from a display test and waiting for
// its answer.
#pragma once

#include <chrono>
#include <cstdio>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include <wx/uiaction.h>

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

// Until the page shown has drawn two frames since: what it does about a
// scroll, a resize or a selection (its handlers, its observers, which run
// before a frame is drawn) is done. False when it drew none (a view not
// shown draws no frames).
inline bool framesDrawn(lesson_view::WebBrowser& view) {
    evalInView(view,
               "window.tagwiseFrames = 0; requestAnimationFrame(() => requestAnimationFrame(() => {"
               " window.tagwiseFrames = 2; })); true");
    return becomesInView(view, "window.tagwiseFrames === 2");
}

// The pointer to `point` of the view (in its own pixels), and a click there.
inline void clickInView(lesson_view::WebBrowser& view, wxPoint point) {
    wxUIActionSimulator sim;
    sim.MouseMove(view.window()->GetScreenPosition() + point);
    restAfterPointerMove();
    sim.MouseClick();
}

// A click on the middle of `element` (a script expression) of the page
// shown, where the page has it laid out; false when the element never had
// the click.
inline bool clickOnElement(lesson_view::WebBrowser& view, const std::string& element) {
    const auto at = evalInView(
        view,
        "(() => { const e = " + element +
            "; const r = e.getBoundingClientRect();"
            " e.addEventListener('click', () => { e.tagwiseClicked = true; },"
            " {once: true, capture: true});"
            " return [Math.round(r.left + r.width / 2), Math.round(r.top + r.height / 2)]; })()");
    int x = 0, y = 0;
    if (!at || std::sscanf(at->c_str(), "[%d,%d]", &x, &y) != 2) {
        ADD_FAILURE() << "no " << element << " to click";
        return false;
    }
    clickInView(view, {x, y});
    return becomesInView(view,
                         element + ".tagwiseClicked && !(" + element + ".tagwiseClicked = false)");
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

// Presses and releases `key` with `modifiers` where the page shown has the
// keyboard, over once the page has had the release: the view hands the page
// one key event at a time, and what it does with a press the page did not
// take (Tab moving the focus on) is done before it passes the release.
// `domKey` is the key's name in the page (KeyboardEvent.key). False when
// the page never had it.
inline bool pressInView(lesson_view::WebBrowser& view, int key, const std::string& domKey,
                        int modifiers = wxMOD_NONE) {
    evalInView(view,
               "window.tagwiseReleases = 0; window.tagwiseKey = " + jsString(domKey) +
                   "; if (!window.tagwiseCountsReleases) { window.tagwiseCountsReleases = true;"
                   " addEventListener('keyup', (e) => { if (e.key === window.tagwiseKey) "
                   "++window.tagwiseReleases; },"
                   " true); } true");
    wxUIActionSimulator().Char(key, modifiers);
    return becomesInView(view, "window.tagwiseReleases === 1");
}

}  // namespace tagwise_test
