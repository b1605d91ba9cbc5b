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
#include "lesson_view/web_browser.h"
#include "lesson_view/web_browser_test_hooks.h"
#include "view_script.h"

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
        EXPECT_TRUE(destroyAndWait(m_frame)) << "the view's frame was never deleted";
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

// Shows `file` of the lesson folder `folder` in the view, then loads it once
// more: the view keeps a page as an earlier test left it, and a test starts
// afresh.
inline void openAfresh(ViewOnScreen& screen, const std::string& folder, const std::string& file) {
    const int before = screen.loads();
    screen.browser->Navigate(folder + "/" + file);
    ASSERT_TRUE(waitFor([&] { return screen.loads() > before; })) << file << " never finished loading";
    ASSERT_EQ(screen.failed, 0) << file << " failed to load";
    evalInView(*screen.browser, "window.tagwiseStale = true; location.reload(); true");
    ASSERT_TRUE(becomesInView(*screen.browser, "!window.tagwiseStale && document.readyState === 'complete'"))
        << file << " never loaded again";
    ASSERT_EQ(screen.failed, 0) << file << " failed to load again";
}

}  // namespace tagwise_test
