// Shared pieces of the display tests: waiting for the toolkit without fixed
// sleeps (but for the few pauses nothing reports the end of), and running
// tests inside it. Link tagwise_gui_test_main for a main() that does so
// with the web engine prepared.
#pragma once

#include <chrono>
#include <functional>
#include <utility>

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/eventfilter.h>
#include <wx/init.h>
#include <wx/settings.h>
#include <wx/uiaction.h>
#include <wx/window.h>

#include "wait_for.h"

namespace tagwise_test {

// Runs the event loop until `done` holds or `timeout` passes; returns done().
inline bool waitFor(const std::function<bool()>& done,
                    std::chrono::milliseconds timeout = std::chrono::seconds(15)) {
    return waitFor(done, timeout, [] { wxTheApp->Yield(true); });
}

// Keeps the event loop running for `time`. Only for the pauses below, where
// nothing reports the moment to go on; everything else waits on what the
// program, the toolkit or the X server reports.
inline void pauseFor(std::chrono::milliseconds time) {
    waitFor([] { return false; }, time);
}

// A moment for pending events, as the lesson view's own suite still lets
// them run; everything else waits on a condition or one of the pauses here.
inline void settle(std::chrono::milliseconds time = std::chrono::milliseconds(100)) {
    pauseFor(time);
}

// XTest's press and release sent right after the pointer moved can lose
// the click: the toolkit takes the pointer's arrival a moment later.
inline void restAfterPointerMove() {
    pauseFor(std::chrono::milliseconds(20));
}

// Two clicks at one place closer than the toolkit's double-click time (400
// ms in GTK) are one double click: the second of two single clicks waits
// that long, with room for a late first one.
inline void outlastDoubleClick() {
    pauseFor(std::chrono::milliseconds(wxSystemSettings::GetMetric(wxSYS_DCLICK_MSEC) + 150));
}

// Counts the events the toolkit dispatches that `counts` picks, to any
// window, while it exists: it sees each before any handler does, also one
// a handler keeps from the rest.
class EventCount : public wxEventFilter {
public:
    explicit EventCount(std::function<bool(const wxEvent&)> counts) : m_counts(std::move(counts)) {
        wxEvtHandler::AddFilter(this);
    }
    ~EventCount() override { wxEvtHandler::RemoveFilter(this); }
    EventCount(const EventCount&) = delete;
    EventCount& operator=(const EventCount&) = delete;

    int FilterEvent(wxEvent& event) override {
        if (m_counts(event)) ++count;
        return Event_Skip;
    }

    int count = 0;

private:
    std::function<bool(const wxEvent&)> m_counts;
};

// Events of `type` sent to `window`.
inline std::function<bool(const wxEvent&)> eventsTo(wxEventType type, const wxWindow* window) {
    return [type, window](const wxEvent& e) {
        return e.GetEventType() == type && e.GetEventObject() == window;
    };
}

// Presses and releases `key` with `modifiers`, over once the toolkit has
// dispatched the press (to the top-level window with the focus, which
// sees every key first); false when it never did.
inline bool typeKey(int key, int modifiers = wxMOD_NONE) {
    const int code = key >= 'a' && key <= 'z' ? key - 'a' + 'A' : key;
    EventCount pressed([code](const wxEvent& e) {
        return e.GetEventType() == wxEVT_CHAR_HOOK &&
               static_cast<const wxKeyEvent&>(e).GetKeyCode() == code;
    });
    wxUIActionSimulator().Char(key, modifiers);
    return waitFor([&] { return pressed.count > 0; });
}

// Destroys the top-level window `window` and waits until the toolkit has
// deleted it (which it does once idle); false when it never did.
inline bool destroyAndWait(wxWindow* window) {
    window->Destroy();
    return waitFor([window] { return !wxPendingDelete.Member(window); });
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
