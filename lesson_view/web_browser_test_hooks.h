// What the tests ask of WebBrowser1 and the program does not: every view
// that WebBrowser::create makes has these hooks too.
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>

#include "web_browser.h"

namespace lesson_view {

class WebBrowserTestHooks {
public:
    // The URL shown, and whether the view has the keyboard focus.
    virtual std::string url() const = 0;
    virtual bool hasFocus() const = 0;
    // The page shown being ready: true when its load succeeded; a page
    // brought back reports as if loaded again.
    virtual void onLoadFinished(std::function<void(bool ok)> handler) = 0;
    // A script's result in the page shown, as JSON; nothing when it failed.
    virtual void runScript(const std::string& script,
                           std::function<void(std::optional<std::string> json)> done) = 0;
    // Uncaught script errors of the pages.
    virtual void onScriptError(std::function<void(const std::string& message)> handler) = 0;
    // Whether a view stands ready for the next page not shown before.
    virtual bool viewReadyForNextPage() const = 0;
    // How long the page on screen may leave the watchdog's probe unanswered
    // before the engine is stopped: while the learner waits for it, and
    // otherwise. Tests of anything but the watchdog give a busy machine
    // room: a moment's stall there would reload every page under the test.
    virtual void setHangLimits(std::chrono::milliseconds awaited, std::chrono::milliseconds otherwise) = 0;
    // The engine's web process ended, stopped by the watchdog or not.
    virtual void onEngineStopped(std::function<void()> handler) = 0;

protected:
    ~WebBrowserTestHooks() = default;
};

inline WebBrowserTestHooks& testHooks(WebBrowser& browser) { return dynamic_cast<WebBrowserTestHooks&>(browser); }

}  // namespace lesson_view
