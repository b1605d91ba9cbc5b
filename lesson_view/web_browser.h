// WebBrowser1: the embedded view that shows the lesson pages. On Linux it is
// a WebKitGTK view of our own (so that it can be given an ephemeral data
// context); elsewhere a wxWebView. Both serve the application folder through
// the lesson scheme.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <wx/window.h>

namespace lesson_view {

class WebBrowser {
public:
    // Settings the web engine reads from the environment; call before the
    // toolkit starts.
    static void prepareEngine();

    // A view of `size` at `position` on `parent`, blank until the first
    // Navigate, serving files from inside `applicationFolder` only.
    static std::unique_ptr<WebBrowser> create(wxWindow* parent, const wxPoint& position,
                                              const wxSize& size, const std::string& applicationFolder);

    virtual ~WebBrowser() = default;

    // Shows the file at `path` and returns at once: loads it, or brings
    // back the page kept from an earlier load if the file is unchanged.
    // Only pages asked for are loaded.
    virtual void Navigate(const std::string& path) = 0;

    // Ends the engine's helper processes at once: the program is ending,
    // and a busy page would otherwise keep its process running.
    virtual void endEngine() = 0;

    virtual wxWindow* window() = 0;
    virtual void focus() = 0;
    virtual bool hasFocus() const = 0;

    // For the tests only; the program uses none of these. The URL shown,
    // the page shown being ready (true when its load succeeded; a page
    // brought back reports as if loaded again), script results as JSON, and
    // uncaught script errors of the pages.
    virtual std::string url() const = 0;
    virtual void onLoadFinished(std::function<void(bool ok)> handler) = 0;
    virtual void runScript(const std::string& script,
                           std::function<void(std::optional<std::string> json)> done) = 0;
    virtual void onScriptError(std::function<void(const std::string& message)> handler) = 0;
};

}  // namespace lesson_view
