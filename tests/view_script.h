// Running a script in the lesson view from a display test and waiting for
// its answer.
#pragma once

#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "gui_support.h"
#include "web_browser.h"

namespace tagwise_test {

// The JSON value of `script` run in the page the view shows; nothing when
// the script failed or never answered.
inline std::optional<std::string> evalInView(main_window::WebBrowser& view,
                                             const std::string& script) {
    std::optional<std::string> result;
    bool done = false;
    view.runScript(script, [&](std::optional<std::string> json) {
        result = std::move(json);
        done = true;
    });
    EXPECT_TRUE(waitFor([&] { return done; })) << script;
    return result;
}

}  // namespace tagwise_test
