// Shared pieces of the display tests: waiting for the toolkit without fixed
// sleeps, and running tests inside it. Link tagwise_gui_test_main for a
// main() that does so with the web engine prepared.
#pragma once

#include <chrono>
#include <functional>
#include <thread>

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/init.h>
#include <wx/window.h>

namespace tagwise_test {

// Runs the event loop until `done` holds or `timeout` passes; returns done().
inline bool waitFor(const std::function<bool()>& done,
                    std::chrono::milliseconds timeout = std::chrono::seconds(15)) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        wxTheApp->Yield(true);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// Lets pending events run for a moment (after input was simulated).
inline void settle(std::chrono::milliseconds time = std::chrono::milliseconds(100)) {
    waitFor([] { return false; }, time);
}

// The centre of a window in screen coordinates.
inline wxPoint centreOf(const wxWindow* w) {
    return w->GetScreenPosition() + wxPoint(w->GetSize().x / 2, w->GetSize().y / 2);
}

// Starts the toolkit, runs every selected test inside it, and stops it.
inline int runTestsWithToolkit(int argc, char** argv) {
    class TestApp : public wxApp {
    public:
        bool OnInit() override { return true; }
    };
    wxApp::SetInstance(new TestApp);
    if (!wxEntryStart(argc, argv) || !wxTheApp->CallOnInit()) return 2;
    const int result = RUN_ALL_TESTS();
    wxTheApp->OnExit();
    wxEntryCleanup();
    return result;
}

}  // namespace tagwise_test
