// The main window on a folder of fourteen tiny pages, with the message box
// and the program end recorded instead of shown and done, and what the
// window's design fixes: for the display tests on Linux and under Wine.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <wx/dialog.h>
#include <wx/display.h>
#include <wx/uiaction.h>

#include "gui_support.h"
#include "lesson_view/web_browser_test_hooks.h"
#include "main_window/frm_main.h"
#include "main_window/option_mark.h"
#include "temp_folder.h"

namespace tagwise_test {

inline std::string code(int n) {
    return (n < 10 ? "0" : "") + std::to_string(n);
}

class MainWindowFixture : public ::testing::Test {
protected:
    void SetUp() override {
        m_temp = std::make_unique<TempFolder>("tagwise-main");
        folder = m_temp->path();
        for (int n = 1; n <= 14; ++n) {
            std::ofstream(folder / (code(n) + ".dat"))
                << "<!doctype html><html lang=en><meta charset=utf-8><title>Page " << code(n)
                << "</title><p><a href='#a'>one</a> <a href='#b'>two</a> <button>three</button>";
        }
    }

    // Whether the view's engine shows the pages here: where it cannot (Wine
    // has no engine for the classic control), a page's load is over when it
    // is reported at all.
    virtual bool engineShowsPages() const { return true; }

    // `beforeShow` runs once the window exists, before it is first shown.
    void open(bool realAbout = false, const std::function<void()>& beforeShow = {}) {
        main_window::Seams seams;
        seams.applicationFolder = utf8(folder);
        seams.messageBox = [this](const std::string& text, int style, const std::string& title) {
            messages.push_back(title + "|" + std::to_string(style) + "|" + text);
            return true;
        };
        seams.endProgram = [this] { ++ends; };
        if (!realAbout) seams.showAbout = [this] { ++abouts; };
        window = new main_window::frmMain(seams);
        view().onLoadFinished([this](bool ok) {
            ++finished;
            if (ok) ++loads;
        });
        if (beforeShow) beforeShow();
        window->Form_Load();
        window->showMaximized();
        ASSERT_TRUE(waitFor([this] {
            return (engineShowsPages() ? loads : finished) == 1 && window->IsShownOnScreen();
        }));
        ASSERT_TRUE(waitFor([this] { return window->IsActive(); }));
        // Shown maximized, the window manager may still be placing it.
        ASSERT_TRUE(waitFor([this] {
            return window->GetScreenRect() == wxDisplay(0u).GetClientArea();
        })) << "the window never covered the work area";
    }

    void TearDown() override {
        if (window) {
            EXPECT_TRUE(destroyAndWait(window)) << "the window was never deleted";
        }
        m_temp.reset();
    }

    lesson_view::WebBrowserTestHooks& view() {
        return lesson_view::testHooks(window->WebBrowser1());
    }

    wxWindow* control(const wxString& name) {
        wxWindow* w = wxWindow::FindWindowByName(name, window);
        EXPECT_NE(w, nullptr) << name;
        return w;
    }

    // A click on the control `name`, over once its window has had the
    // release. The toolkit drops a click on a disabled control, or while a
    // modal window is open over it, as it dispatches it.
    void click(const wxString& name) {
        wxWindow* target = control(name);
        if (!target) return;
        wxWindow* const top = wxGetTopLevelParent(target);
        EventCount released([top](const wxEvent& e) {
            auto* to = dynamic_cast<wxWindow*>(e.GetEventObject());
            return e.GetEventType() == wxEVT_LEFT_UP && to && wxGetTopLevelParent(to) == top;
        });
        wxUIActionSimulator sim;
        sim.MouseMove(centreOf(target));
        restAfterPointerMove();
        sim.MouseClick();
        const bool blocked =
            !target->IsEnabled() || std::ranges::any_of(wxTopLevelWindows, [&](wxWindow* w) {
                const auto* dialog = dynamic_cast<wxDialog*>(w);
                return dialog && dialog->IsModal() && dialog != top;
            });
        if (!blocked) {
            EXPECT_TRUE(waitFor([&] { return released.count > 0; }))
                << name << " never took the click";
        } else {
            // Until the toolkit has nothing left to dispatch: Wine hands the
            // click over late, and one still queued when the modal window
            // closes would reach the window after all.
            EXPECT_TRUE(waitFor([] { return !wxTheApp->Pending(); }))
                << name << ": the toolkit never went idle";
        }
    }

    int tickedIndicator() {
        int ticked = -1;
        for (int k = 0; k < 14; ++k) {
            auto* o =
                static_cast<main_window::OptionMark*>(control(wxString::Format("optCur(%d)", k)));
            if (o->GetValue()) {
                EXPECT_EQ(ticked, -1) << "two indicators ticked";
                ticked = k;
            }
        }
        return ticked;
    }

    // Every control where the design puts it, and the window borderless and
    // maximized over the work area; `stateToo`: maximized by its own state,
    // not only by its place and size.
    void expectTheFixedDesign(bool stateToo = true) {
        struct Rect {
            wxString name;
            wxRect rect;
        };
        std::vector<Rect> expected = {
            {"WebBrowser1", {168, 80, 545, 449}}, {"Image16", {32, 24, 224, 52}},
            {"Image1", {364, 16, 60, 59}},        {"imgAbout", {638, 40, 77, 37}},
            {"imgExit", {744, 24, 32, 32}},       {"imgPrevious", {304, 536, 117, 40}},
            {"imgNext", {440, 536, 117, 40}},
        };
        const char* sections[] = {
            "imgIntroduction", "imgBasics", "imgTextStyles", "imgParagraphs", "imgImages",
            "imgImagemaps",    "imgLists",  "imgTables",     "imgFrames",     "imgForms",
            "imgSound",        "imgVideo",  "imgOntheweb",   "imgConclusion"};
        for (int k = 0; k < 14; ++k) {
            expected.push_back({sections[k], {32, 80 + 32 * k, 117, 34}});
            expected.push_back({wxString::Format("optCur(%d)", k), {152, 88 + 32 * k, 16, 17}});
        }
        for (const Rect& r : expected) {
            if (wxWindow* w = control(r.name)) {
                EXPECT_EQ(w->GetRect(), r.rect) << r.name;
            }
        }

        EXPECT_EQ(window->GetBackgroundColour(), wxColour(255, 255, 168));
        EXPECT_EQ(window->GetTitle(), "Tagwise 1.0");
        if (stateToo) {
            EXPECT_TRUE(window->IsMaximized());
        }
        // Borderless and maximized: the client area is the whole work area.
        EXPECT_EQ(window->GetScreenRect(), wxDisplay(0u).GetClientArea());
        EXPECT_EQ(window->GetClientSize(), window->GetSize());
        EXPECT_EQ(window->txtCurText.text(), "01");
    }

    // A click on a section's button, Previous or Next, and what follows: the
    // field's text, the section shown, and whether its page is loaded again.
    struct Step {
        const char* button;
        const char* text;
        int section;
        bool loads;
    };
    static const std::vector<Step>& buttonSteps() {
        static const std::vector<Step> steps = {
            {"imgPrevious", "01", 1, false},    {"imgNext", "2", 2, true},
            {"imgTables", "08", 8, true},       {"imgTables", "08", 8, false},
            {"imgNext", "9", 9, true},          {"imgNext", "10", 10, true},
            {"imgForms", "10", 10, false},      {"imgConclusion", "14", 14, true},
            {"imgNext", "14", 14, false},       {"imgPrevious", "13", 13, true},
            {"imgIntroduction", "01", 1, true},
        };
        return steps;
    }

    std::filesystem::path folder;
    main_window::frmMain* window = nullptr;
    std::vector<std::string> messages;
    int ends = 0;
    int abouts = 0;
    int loads = 0;     // reported loaded
    int finished = 0;  // reported at all, loaded or not

private:
    std::unique_ptr<TempFolder> m_temp;
};

}  // namespace tagwise_test
