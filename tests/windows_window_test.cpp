// The main window and the About window of the Windows program under Wine, on
// a private display with a window manager: what Wine can show of them. The
// lesson view's engine cannot run here (Wine's MSHTML needs its Gecko add-on,
// which Debian does not ship), so its pages load to nothing and are judged
// by the load reports and URLs alone; what the view itself makes of a page
// is left to a Windows machine (README, Windows).
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include <wx/display.h>
// What registry.h uses without including it.
#include <wx/buffer.h>
#include <wx/string.h>

#include <wx/msw/registry.h>
#include <wx/msw/webview_ie.h>
#include <wx/uiaction.h>
#include <wx/webview.h>

// After wx, which includes winsock2.h before windows.h.
#include <exdisp.h>
#include <windows.h>

#include "about_url_desktop.h"
#include "about_window/frm_about.h"
#include "gui_support.h"
#include "lesson_view/web_browser.h"
#include "main_window_fixture.h"
#include "modal_driver.h"
#include "tagwise_settings.h"

namespace {

namespace fs = std::filesystem;
using about_window::frmAbout;
using tagwise_test::code;
using tagwise_test::waitFor;

class WineMainWindow : public tagwise_test::MainWindowFixture {
protected:
    bool engineShowsPages() const override { return false; }

    // The About window's control `name`, clicked where the learner would.
    static void clickOn(frmAbout& about, const std::string& name) {
        const frmAbout::Control* c = about.control(name);
        ASSERT_NE(c, nullptr) << name;
        wxUIActionSimulator sim;
        tagwise_test::EventCount released(tagwise_test::eventsTo(wxEVT_LEFT_UP, &about));
        sim.MouseMove(about.ClientToScreen(c->rect.GetPosition() +
                                           wxPoint(c->rect.width / 2, c->rect.height / 2)));
        tagwise_test::restAfterPointerMove();
        sim.MouseClick();
        EXPECT_TRUE(waitFor([&] { return released.count > 0; })) << name << " never had the click";
    }
};

// Wine hands the window's state to the X window manager, and keeps what
// that answers for a frameless window: no longer maximized (IsZoomed),
// though it covers the work area exactly. Windows has no such second say.
TEST_F(WineMainWindow, layoutIsTheFixedDesign) {
    open();
    expectTheFixedDesign(/*stateToo=*/false);
}

TEST_F(WineMainWindow, sectionButtonsTickTheirIndicatorAndPreviousNextMove) {
    open();
    EXPECT_EQ(tickedIndicator(), 0);
    EXPECT_TRUE(view().url().ends_with("/01.dat")) << view().url();
    for (const Step& s : buttonSteps()) {
        const int before = finished;
        click(s.button);
        EXPECT_EQ(window->txtCurText.text(), s.text) << s.button;
        EXPECT_EQ(tickedIndicator(), s.section - 1) << s.button;
        if (s.loads) {
            EXPECT_TRUE(waitFor([&] { return finished == before + 1; })) << s.button;
        } else {
            // Nothing reports a load that is not coming: give one the time
            // a page of this folder takes to load, with room.
            tagwise_test::pauseFor(std::chrono::milliseconds(300));
            EXPECT_EQ(finished, before) << s.button;
        }
        EXPECT_TRUE(waitFor([&] { return view().url().ends_with("/" + code(s.section) + ".dat"); }))
            << s.button << ": " << view().url();
    }
    EXPECT_EQ(ends, 0);
    EXPECT_TRUE(messages.empty());
}

TEST_F(WineMainWindow, missingPageMovesIndicatorThenShowsMessageAndEnds) {
    open();
    fs::remove(folder / "06.dat");
    click("imgImagemaps");
    EXPECT_EQ(tickedIndicator(), 5);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0],
              "Tagwise 1.0|48|One or more data files are missing...!\n"
              "The program will now quit. Please reinstall the program.");
    EXPECT_EQ(ends, 1);
}

TEST_F(WineMainWindow, exitAndCloseRequestEndTheProgramAtOnce) {
    open();
    click("imgExit");
    EXPECT_EQ(ends, 1);
    window->Close();
    EXPECT_EQ(ends, 2) << "the close request did not end the program before returning";
    EXPECT_TRUE(messages.empty());
}

// Modal, borderless 385 x 241 in the middle of the screen, closed by Esc
// and by its close picture; the main window takes no clicks meanwhile. The
// clicks on the main window come last: jwm raises the window clicked, even
// a disabled one, above the About window, where Windows would leave it.
TEST_F(WineMainWindow, aboutIsModalCentredAndClosedByEscAndItsClosePicture) {
    open(/*realAbout=*/true);
    enum class Then { Esc, ClosePicture, ClickTheMainWindow };
    for (const Then then : {Then::Esc, Then::ClosePicture, Then::ClickTheMainWindow}) {
        SCOPED_TRACE(then == Then::Esc            ? "Esc"
                     : then == Then::ClosePicture ? "close picture"
                                                  : "main window");
        ASSERT_TRUE(waitFor([this] { return window->IsActive(); }));
        bool opened = false;
        const tagwise_test::ModalRun run = tagwise_test::duringModal(
            [&] {
                click("imgAbout");
                waitFor([&] { return opened; });
            },
            [&](frmAbout& about) {
                opened = true;
                EXPECT_TRUE(about.IsModal());
                EXPECT_EQ(about.GetSize(), wxSize(385, 241));
                EXPECT_EQ(about.GetClientSize(), wxSize(385, 241));
                const wxRect screen = wxDisplay(0u).GetGeometry();
                const wxPoint at = about.GetScreenPosition();
                EXPECT_NEAR(at.x, screen.x + (screen.width - 385) / 2, 1);
                EXPECT_NEAR(at.y, screen.y + (screen.height - 241) / 2, 1);
                EXPECT_EQ(about.ClientToScreen(wxPoint(0, 0)), at) << "a frame around it";
                switch (then) {
                    case Then::Esc:
                        EXPECT_TRUE(tagwise_test::typeKey(WXK_ESCAPE))
                            << "the window never had the Esc";
                        break;
                    case Then::ClosePicture:
                        clickOn(about, "imgClose");
                        break;
                    case Then::ClickTheMainWindow:
                        for (const char* name : {"imgNext", "imgTables", "imgExit"}) click(name);
                        EXPECT_TRUE(about.IsModal());
                        break;
                }
            });
        EXPECT_EQ(run.closedItself, then != Then::ClickTheMainWindow);
        EXPECT_TRUE(tagwise_test::aboutWindows().empty()) << "the closed window is still there";
        EXPECT_EQ(window->txtCurText.text(), "01") << "the main window took a click";
        EXPECT_EQ(ends, 0);
    }
}

// Both links through the real opener reach the handler registered in this
// Wine prefix, each started once with the URL as its one argument.
TEST_F(WineMainWindow, aboutsLinksReachTheDesktopsHandlerAsOneArgumentEach) {
    tagwise_test::UrlDesktop desktop;
    open(/*realAbout=*/true);
    const std::string mail =
        "mailto:" + std::string(settings::kContactAddress) + "?subject=Tagwise 1.0";
    const std::string website(settings::kWebsiteUrl);
    const struct {
        const char* label;
        std::string url;
    } links[] = {{"lblEmail", mail}, {"lblURL", website}};
    for (const auto& link : links) {
        SCOPED_TRACE(link.label);
        desktop.forgetRuns();
        ASSERT_TRUE(waitFor([this] { return window->IsActive(); }));
        bool opened = false;
        tagwise_test::duringModal(
            [&] {
                click("imgAbout");
                waitFor([&] { return opened; });
            },
            [&](frmAbout& about) {
                opened = true;
                clickOn(about, link.label);
                const auto runs = desktop.waitForRuns(1, [] { wxTheApp->Yield(true); });
                ASSERT_EQ(runs.size(), 1u);
                ASSERT_EQ(runs[0].size(), 1u) << "not one argument";
                EXPECT_EQ(tagwise_test::percentDecoded(runs[0][0]), link.url);
                EXPECT_TRUE(about.IsModal()) << "a link closed the window";
            });
    }
}

// The classic control as the program sets it up: IE11's engine for this
// program, no script error dialogs, and the lesson scheme's pages reached.
TEST_F(WineMainWindow, classicControlRendersAsIE11AndSilently) {
    open();
    wxRegKey key(
        wxRegKey::HKCU,
        "SOFTWARE\\Microsoft\\Internet Explorer\\Main\\FeatureControl\\FEATURE_BROWSER_EMULATION");
    long level = 0;
    wchar_t program[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, program, MAX_PATH);
    const wxString name = wxString(program).AfterLast('\\');
    ASSERT_TRUE(key.Exists());
    EXPECT_TRUE(key.QueryValue(name, &level)) << name;
    EXPECT_EQ(level, wxWEBVIEWIE_EMU_IE11);

    auto* view = dynamic_cast<wxWebView*>(window->WebBrowser1().window());
    ASSERT_NE(view, nullptr);
    auto* browser = static_cast<IWebBrowser2*>(view->GetNativeBackend());
    ASSERT_NE(browser, nullptr);
    VARIANT_BOOL silent = VARIANT_FALSE;
    ASSERT_EQ(browser->get_Silent(&silent), S_OK);
    EXPECT_EQ(silent, VARIANT_TRUE);
    EXPECT_TRUE(view->GetCurrentURL().StartsWith("tagwise:///")) << view->GetCurrentURL();
}

}  // namespace

// The tests run inside the toolkit's main loop: the classic control
// navigates only while a loop of the thread's is running, and a loop made
// for one Yield outside it is not enough.
int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    lesson_view::WebBrowser::prepareEngine();
    class TestApp : public wxApp {
    public:
        bool OnInit() override {
            CallAfter([this] {
                result = RUN_ALL_TESTS();
                ExitMainLoop();
            });
            return true;
        }
        int result = 2;
    };
    auto* app = new TestApp;
    wxApp::SetInstance(app);
    if (!wxEntryStart(argc, argv) || !wxTheApp->CallOnInit()) return 2;
    wxTheApp->OnRun();
    const int result = app->result;
    wxTheApp->OnExit();
    wxEntryCleanup();
    return result;
}
