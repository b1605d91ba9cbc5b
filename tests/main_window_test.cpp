#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <wx/display.h>
#include <wx/tooltip.h>
#include <wx/uiaction.h>

#include "art/art.h"
#include "gui_support.h"
#include "lesson_view/web_browser_test_hooks.h"
#include "main_window/frm_main.h"
#include "main_window/option_mark.h"
#include "main_window_fixture.h"
#include "modal_driver.h"
#include "view_script.h"
#include "window_manager_support.h"

namespace {

namespace fs = std::filesystem;
using main_window::frmMain;
using tagwise_test::centreOf;
using tagwise_test::waitFor;

using tagwise_test::code;

// Maximized as the window manager has it, and not kept above other windows
// (the About window opens on top of it).
void expectMaximizedAndNotAbove(wxTopLevelWindow& window) {
    const std::vector<std::string> state = tagwise_test::netWmStateOf(window);
    std::string listed;
    for (const std::string& atom : state) listed += " " + atom;
    const auto has = [&](const char* atom) { return std::ranges::find(state, atom) != state.end(); };
    EXPECT_TRUE(has("_NET_WM_STATE_MAXIMIZED_VERT") && has("_NET_WM_STATE_MAXIMIZED_HORZ"))
        << "_NET_WM_STATE:" << listed;
    EXPECT_FALSE(has("_NET_WM_STATE_ABOVE")) << "_NET_WM_STATE:" << listed;
}

using MainWindow = tagwise_test::MainWindowFixture;

TEST_F(MainWindow, layoutIsTheFixedDesign) {
    open();
    expectTheFixedDesign();
}

TEST_F(MainWindow, shownMaximizedFromItsFirstFrame) {
    std::unique_ptr<tagwise_test::MapWatch> watch;
    open(false, [&] { watch = std::make_unique<tagwise_test::MapWatch>(*window); });
    const wxRect workArea = wxDisplay(0u).GetClientArea();
    EXPECT_EQ(tagwise_test::screenRectOf(*window), workArea) << "as the X server has it";
    expectMaximizedAndNotAbove(*window);
    if (tagwise_test::windowManager() == "jwm") {
        GTEST_SKIP() << "jwm maps a frameless window first and maximizes it after";
    }
    ASSERT_TRUE(waitFor([&] { return watch->sizeWhenMapped().has_value(); }));
    EXPECT_EQ(*watch->sizeWhenMapped(), workArea.GetSize()) << "shown at its normal size, maximized after";
}

TEST_F(MainWindow, handCursorOverButtonsOnlyAndExitTooltip) {
    open();
    for (const char* name : {"imgIntroduction", "imgConclusion", "imgPrevious", "imgNext", "imgAbout", "imgExit"}) {
        const wxCursor cursor = control(name)->GetCursor();
        ASSERT_TRUE(cursor.IsOk()) << name;
        EXPECT_TRUE(cursor.IsSameAs(art::handCursor())) << name;
    }
    for (const char* name : {"Image1", "Image16", "optCur(0)", "optCur(13)"}) {
        EXPECT_FALSE(control(name)->GetCursor().IsOk()) << name;
    }
    EXPECT_FALSE(window->GetCursor().IsOk());
    EXPECT_EQ(control("imgExit")->GetToolTipText(), "Exit");
}

TEST_F(MainWindow, buttonsMoveTheSectionAndLoadItsPage) {
    open();
    EXPECT_EQ(tickedIndicator(), 0);
    EXPECT_TRUE(view().url().ends_with("/01.dat")) << view().url();

    for (const Step& s : buttonSteps()) {
        const int before = loads;
        click(s.button);
        EXPECT_EQ(window->txtCurText.text(), s.text) << s.button;
        EXPECT_EQ(tickedIndicator(), s.section - 1) << s.button;
        if (s.loads) {
            EXPECT_TRUE(waitFor([&] { return loads == before + 1; })) << s.button;
        } else {
            // Nothing reports a load that is not coming: give one the time
            // a page of this folder takes to load, with room.
            tagwise_test::pauseFor(std::chrono::milliseconds(300));
            EXPECT_EQ(loads, before) << s.button;
        }
        EXPECT_TRUE(view().url().ends_with("/" + code(s.section) + ".dat"))
            << s.button << ": " << view().url();
    }
    EXPECT_EQ(ends, 0);
    EXPECT_TRUE(messages.empty());
}

// Nothing a page does moves the view away from the ticked section's page,
// and the sections still change as before.
TEST_F(MainWindow, theViewStaysOnTheTickedSectionsPage) {
    const std::string page = "<!doctype html><html lang=en><meta charset=utf-8><title>Page ";
    std::ofstream(folder / "01.dat") << page << "01</title><a id=away href='02.dat'>away</a>"
                                     << "<form id=form action='03.dat'></form>";
    std::ofstream(folder / "04.dat") << page << "04</title><meta http-equiv=refresh content='0;url=05.dat'>";
    open();
    auto titleOrNothing = [this] { return tagwise_test::evalInView(window->WebBrowser1(), "document.title"); };
    auto title = [&] { return titleOrNothing().value_or(""); };
    // Refused loads report nothing: watch for a while that the page stays.
    // A script that gets no answer while a load is refused is no other page.
    auto stays = [&](const std::string& expected, const char* what) {
        EXPECT_FALSE(waitFor(
            [&] {
                const auto t = titleOrNothing();
                return t && *t != expected;
            },
            std::chrono::milliseconds(1500)))
            << what;
        EXPECT_EQ(tickedIndicator(), std::stoi(expected.substr(5)) - 1) << what;
    };
    tagwise_test::evalInView(window->WebBrowser1(), "window.mark = 42; true");
    struct Attempt {
        const char* name;
        const char* script;
    };
    const Attempt attempts[] = {
        {"link", "document.getElementById('away').click(); true"},
        {"history", "history.back(); true"},
        {"form", "document.getElementById('form').submit(); true"},
        {"address changed, then reloaded", "history.replaceState(null, '', '02.dat'); location.reload(); true"},
    };
    for (const Attempt& a : attempts) {
        tagwise_test::evalInView(window->WebBrowser1(), a.script);
        stays("\"Page 01\"", a.name);
    }
    click("imgParagraphs");
    // The page is loaded when first chosen: watch it only once it is there.
    ASSERT_TRUE(waitFor([&] { return title() == "\"Page 04\""; })) << "section 4 did not show";
    stays("\"Page 04\"", "refresh");
    click("imgBasics");
    EXPECT_TRUE(waitFor([&] { return title() == "\"Page 02\""; }));
    click("imgIntroduction");
    EXPECT_TRUE(waitFor([&] { return title() == "\"Page 01\""; }));
    EXPECT_EQ(tagwise_test::evalInView(window->WebBrowser1(), "window.mark"), "42") << "section 1 was loaded again";
}

TEST_F(MainWindow, indicatorsIgnoreClicks) {
    open();
    click("optCur(5)");
    EXPECT_EQ(tickedIndicator(), 0);
    EXPECT_EQ(window->txtCurText.text(), "01");
}

TEST_F(MainWindow, tabKeepsTheFocusInTheView) {
    open();
    ASSERT_TRUE(waitFor([this] { return view().hasFocus(); }));
    for (int i = 0; i < 12; ++i) {
        EXPECT_TRUE(tagwise_test::pressInView(window->WebBrowser1(), WXK_TAB, "Tab"))
            << "after " << i + 1 << " tabs: the page never had the key";
        EXPECT_TRUE(view().hasFocus()) << "after " << i + 1 << " tabs";
    }
    // The page does not have the release of a Shift+Tab on its first
    // element: watch the focus for a while instead.
    wxUIActionSimulator().Char(WXK_TAB, wxMOD_SHIFT);
    EXPECT_FALSE(waitFor([this] { return !view().hasFocus(); }, std::chrono::milliseconds(300)))
        << "Shift+Tab took the focus out of the view";
}

TEST_F(MainWindow, missingPageMovesIndicatorThenShowsMessageAndEnds) {
    open();
    fs::remove(folder / "06.dat");
    click("imgImagemaps");
    EXPECT_EQ(tickedIndicator(), 5);
    EXPECT_EQ(window->module().strCurFile(), "06");
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "Tagwise 1.0|48|One or more data files are missing...!\n"
                           "The program will now quit. Please reinstall the program.");
    EXPECT_EQ(ends, 1);
}

TEST_F(MainWindow, pagesThatCannotBeMeasuredCountAsMissing) {
    fs::remove(folder / "06.dat");
    fs::create_directory(folder / "06.dat");
    fs::remove(folder / "07.dat");
    fs::create_symlink(folder / "nowhere.dat", folder / "07.dat");
    std::ofstream(folder / "08.dat", std::ios::trunc).close();  // zero bytes: present
    open();
    for (const char* name : {"imgTables", "imgImagemaps", "imgLists"}) click(name);
    EXPECT_EQ(messages.size(), 2u);
    EXPECT_EQ(ends, 2);
    EXPECT_TRUE(waitFor([&] { return view().url().ends_with("/08.dat"); }));
}

TEST_F(MainWindow, exitAndCloseRequestEndTheProgramWithoutAsking) {
    open();
    click("imgExit");
    EXPECT_EQ(ends, 1);
    window->Close();
    EXPECT_EQ(ends, 2);
    EXPECT_TRUE(messages.empty());
}

TEST_F(MainWindow, aboutButtonOpensTheAboutWindow) {
    open();
    click("imgAbout");
    EXPECT_EQ(abouts, 1);
}

TEST_F(MainWindow, aboutIsModalAndOpensAgain) {
    open(/*realAbout=*/true);
    for (int round = 0; round < 2; ++round) {
        // As a learner would: a click on the window once it is active again
        // (the window manager gives it the focus back some time after the
        // About window has closed).
        ASSERT_TRUE(waitFor([this] { return window->IsActive(); })) << "round " << round;
        bool opened = false;
        const tagwise_test::ModalRun run = tagwise_test::duringModal(
            // Returns when the About window has closed; on a busy machine
            // the click may reach the window only after click() is done.
            [&] {
                click("imgAbout");
                waitFor([&] { return opened; });
            },
            [&](about_window::frmAbout&) {
                opened = true;
                for (const char* name : {"imgNext", "imgTables", "imgExit"}) click(name);
                EXPECT_TRUE(tagwise_test::typeKey(WXK_ESCAPE))
                    << "the About window never had the Esc";
            });
        EXPECT_TRUE(run.closedItself) << "Esc did not close the About window, round " << round;
        EXPECT_TRUE(tagwise_test::aboutWindows().empty()) << "the closed window is still there";
        EXPECT_EQ(window->txtCurText.text(), "01") << "the main window took a click";
        EXPECT_EQ(ends, 0);
    }
}

// ---------------------------------------------------------------------------
// The window manager

class MainWindowManagerTest : public MainWindow,
                              public ::testing::WithParamInterface<tagwise_test::WindowManagerGesture> {};

TEST_P(MainWindowManagerTest, neitherMovesNorResizesNorRestoresIt) {
    open();
    const wxRect workArea = wxDisplay(0u).GetClientArea();
    ASSERT_EQ(tagwise_test::screenRectOf(*window), workArea);
    // On the background, clear of every control: below the view, where a
    // resize drag grows the window, and beside the banner, where it shrinks it.
    std::vector<wxPoint> starts{{640, 548}};
    if (GetParam().button) starts.push_back({300, 40});
    for (const wxPoint start : starts) {
        SCOPED_TRACE(testing::Message() << "from " << start.x << "," << start.y);
        tagwise_test::perform(GetParam(), window->GetScreenPosition() + start);
        // Where the window manager restores the window for a moment, the
        // window is maximized again: wait for that, not for a set time.
        waitFor([&] { return tagwise_test::screenRectOf(*window) == workArea && window->IsMaximized(); },
                std::chrono::seconds(3));
        const wxRect after = tagwise_test::screenRectOf(*window);
        EXPECT_EQ(after, workArea) << "now at " << after.x << "," << after.y << " " << after.width << "x"
                                   << after.height;
        EXPECT_TRUE(window->IsMaximized());
        expectMaximizedAndNotAbove(*window);
    }
    EXPECT_EQ(window->txtCurText.text(), "01");
    EXPECT_EQ(ends, 0);
}

INSTANTIATE_TEST_SUITE_P(Gestures, MainWindowManagerTest,
                         ::testing::ValuesIn(tagwise_test::windowManagerGestures()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
