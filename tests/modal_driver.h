// Drives the modal About window from inside its own modal loop, so that a
// test never blocks on it.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include <wx/timer.h>

#include "about_window/frm_about.h"

namespace tagwise_test {

inline std::vector<about_window::frmAbout*> aboutWindows() {
    std::vector<about_window::frmAbout*> found;
    for (wxWindow* window : wxTopLevelWindows)
        if (auto* about = dynamic_cast<about_window::frmAbout*>(window)) found.push_back(about);
    return found;
}

struct ModalRun {
    bool shown = false;
    bool closedItself = false;
};

// Runs `open`, which shows an About window modally and returns once it has
// closed. Inside that modal loop, once the window is shown and active, runs
// `script` with it; a window the script leaves open is then closed for it.
// Never blocks: a watchdog ends the modal loop.
inline ModalRun duringModal(const std::function<void()>& open, const std::function<void(about_window::frmAbout&)>& script) {
    ModalRun run;
    wxTimer poll, watchdog;
    poll.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        const auto windows = aboutWindows();
        if (windows.size() != 1 || !windows[0]->IsShown() || !windows[0]->IsActive()) return;
        poll.Stop();
        about_window::frmAbout& about = *windows[0];
        run.shown = true;
        script(about);
        // wxMSW's dialog stays modal until its loop has returned; the
        // window it ended is hidden at once on every platform.
        if (about.IsModal() && about.IsShown())
            about.EndModal(wxID_ABORT);
        else
            run.closedItself = true;
    });
    watchdog.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        ADD_FAILURE() << "the About window did not open, or the script did not finish, in time";
        for (about_window::frmAbout* about : aboutWindows())
            if (about->IsModal()) about->EndModal(wxID_ABORT);
    });
    poll.Start(20);
    watchdog.StartOnce(30000);
    open();
    poll.Stop();
    watchdog.Stop();
    EXPECT_TRUE(run.shown) << "the About window was never shown and active";
    return run;
}

}  // namespace tagwise_test
