// WebBrowser1: the embedded view that shows the lesson pages. On Linux it is
// a WebKitGTK view of our own (so that it can be given an ephemeral data
// context); elsewhere a wxWebView. Both serve the application folder through
// the lesson scheme. What only the tests use is in web_browser_test_hooks.h.
#pragma once

#include <memory>
#include <string>

#include <wx/window.h>

namespace lesson_view {

class WebBrowser {
public:
    // Settings the web engine reads from the environment; call before the
    // toolkit starts.
    static void prepareEngine();

    // Starts loading the engine, where it is loaded apart from the program,
    // on a thread of its own; call once the toolkit has started. create()
    // waits for it.
    static void loadEngine();

    // A view of `size` at `position` on `parent`, blank until the first
    // Navigate, serving files from inside `applicationFolder` only; nothing
    // when the engine cannot be loaded.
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
};

}  // namespace lesson_view
