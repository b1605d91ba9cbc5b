// The lesson view as the display tests of the shipped pages use it: the
// program's view at its size, on a panel of a frame of its own, shown,
// serving `folder`, with the loads it reports counted. Made once per test
// suite (in SetUpTestSuite), which adds the hooks it needs.
#pragma once

#include <memory>
#include <string>

#include <wx/frame.h>
#include <wx/panel.h>

#include "gui_support.h"
#include "web_browser.h"
#include "web_browser_test_hooks.h"

namespace tagwise_test {

class ViewOnScreen {
public:
    ViewOnScreen(const char* title, const std::string& folder) : m_frame(new wxFrame(nullptr, wxID_ANY, title)) {
        m_frame->SetClientSize(800, 600);
        // On a panel: a frame would stretch its only child to fill it.
        auto* panel = new wxPanel(m_frame);
        browser = lesson_view::WebBrowser::create(panel, {0, 0}, {545, 449}, folder);
        lesson_view::testHooks(*browser).onLoadFinished([this](bool ok) { (ok ? loaded : failed) += 1; });
        m_frame->Show();
    }
    ~ViewOnScreen() {
        browser.reset();
        m_frame->Destroy();
        settle();
    }
    ViewOnScreen(const ViewOnScreen&) = delete;
    ViewOnScreen& operator=(const ViewOnScreen&) = delete;

    // Loads finished and failed since the view was made, and both.
    int loads() const { return loaded + failed; }

    std::unique_ptr<lesson_view::WebBrowser> browser;
    int loaded = 0;
    int failed = 0;

private:
    wxFrame* m_frame;
};

}  // namespace tagwise_test
