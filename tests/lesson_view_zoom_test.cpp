// The lesson view's page zoom, driven as a learner does it: Ctrl with the
// zoom keys and the wheel, through the X server, on the shipped pages. What
// the learner sees is measured on screen: the height of a line of the
// page's own text in the view's pixels.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>

#include <gdk/gdkx.h>
#include <gtk/gtk.h>

#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/toplevel.h>
#include <wx/uiaction.h>

#include "axe_in_view.h"
#include "gui_support.h"
#include "lesson_view/web_browser.h"
#include "lesson_view/web_browser_test_hooks.h"
#include "view_on_screen.h"
#include "view_script.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace {

using tagwise_test::waitFor;

class Zoom : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        screen = new tagwise_test::ViewOnScreen("zoom", TAGWISE_APP_DIR);
        browser = screen->browser.get();
        // A busy machine's stall is no hang here (web_browser_test has the watchdog).
        lesson_view::testHooks(*browser).setHangLimits(std::chrono::seconds(30),
                                                       std::chrono::seconds(30));
    }
    static void TearDownTestSuite() { delete screen; }

    // The view is left as the learner would find it: at 100 %.
    void TearDown() override {
        press('0', wxMOD_CONTROL);
        EXPECT_TRUE(zoomedTo(100)) << "Ctrl+0 did not bring the page back to 100 %: " << percent();
    }

    void open(const std::string& file) {
        const int before = screen->loads();
        browser->Navigate(std::string(TAGWISE_APP_DIR) + "/" + file);
        ASSERT_TRUE(waitFor([&] { return screen->loads() > before; }))
            << file << " never finished loading";
        ASSERT_EQ(screen->failed, 0) << file;
        ASSERT_TRUE(becomes("document.readyState === 'complete'"));
    }

    std::optional<std::string> eval(const std::string& script) {
        return tagwise_test::evalInView(*browser, script);
    }
    bool becomes(const std::string& condition) {
        return tagwise_test::becomesInView(*browser, condition);
    }

    // The page's zoom as its layout shows it: the view's width over the CSS
    // pixels the page is laid out in (WebKit's page zoom leaves
    // devicePixelRatio at 1), as a script expression.
    std::string zoom() const {
        return "(" + std::to_string(browser->window()->GetSize().x) + " / innerWidth)";
    }
    double percent() { return std::stod(eval(zoom() + " * 100").value_or("0")); }
    // Whether the page comes to `level` per cent (to within the rounding of
    // innerWidth to whole pixels).
    bool zoomedTo(int level) {
        return becomes("Math.abs(" + zoom() + " * 100 - " + std::to_string(level) + ") < 1.5");
    }

    // Where `element` (a script expression) is on screen, at its middle.
    wxPoint onScreen(const std::string& element) {
        const std::string at =
            eval("(() => { const r = " + element + ".getBoundingClientRect(); const z = " + zoom() +
                 ";"
                 " return [Math.round((r.left + r.width / 2) * z),"
                 "         Math.round((r.top + r.height / 2) * z)]; })()")
                .value_or("[0,0]");
        int x = 0, y = 0;
        std::sscanf(at.c_str(), "[%d,%d]", &x, &y);
        return browser->window()->GetScreenPosition() + wxPoint(x, y);
    }

    // A click on the lesson's heading: the keyboard is the view's, and
    // nothing on the page moves.
    void clickTheHeading() {
        ASSERT_TRUE(waitFor([] { return windowActive(); })) << "the window never became active";
        ASSERT_TRUE(tagwise_test::clickOnElement(*browser, "document.querySelector('h1')"))
            << "the heading never had the click";
        ASSERT_TRUE(waitFor([] { return lesson_view::testHooks(*browser).hasFocus(); }))
            << "the view never had the focus";
    }

    // The keys come in the order pressed; what they do, the test waits for.
    void press(int key, int modifiers) { sim.Char(key, modifiers); }

    // Turns the wheel one notch with Ctrl held, over the view.
    void ctrlWheel(bool up) {
        Display* display = gdk_x11_display_get_xdisplay(gdk_display_get_default());
        const KeyCode control = XKeysymToKeycode(display, XK_Control_L);
        const wxPoint at = browser->window()->GetScreenPosition() + wxPoint(270, 200);
        XTestFakeMotionEvent(display, -1, at.x, at.y, 0);
        XSync(display, False);
        tagwise_test::restAfterPointerMove();
        XTestFakeKeyEvent(display, control, True, 0);
        XTestFakeButtonEvent(display, up ? 4 : 5, True, 0);
        XTestFakeButtonEvent(display, up ? 4 : 5, False, 0);
        XTestFakeKeyEvent(display, control, False, 0);
        XFlush(display);
    }

    // How many rows of the view's pixels the lesson's "Section N" line
    // takes: the rows, within the line's box, that hold a glyph's pixel.
    int textRowsOnScreen() {
        const std::string box =
            eval(
                "(() => { const r = document.querySelector('.section-number')"
                ".getBoundingClientRect(); const z = " +
                zoom() +
                ";"
                " return [r.left, r.top, r.width, r.height].map(v => Math.round(v * z)); })()")
                .value_or("[0,0,0,0]");
        int left = 0, top = 0, width = 0, height = 0;
        std::sscanf(box.c_str(), "[%d,%d,%d,%d]", &left, &top, &width, &height);
        const wxSize view = browser->window()->GetSize();
        if (width <= 0 || height <= 0 || left + width > view.x || top + height > view.y) return 0;
        wxBitmap shot(view.x, view.y, 24);
        {
            wxMemoryDC memory(shot);
            wxClientDC client(browser->window());
            memory.Blit(0, 0, view.x, view.y, &client, 0, 0);
        }
        const wxImage image = shot.ConvertToImage();
        int first = -1, last = -1;
        for (int y = top; y < top + height; ++y)
            for (int x = left; x < left + width; ++x)
                if (image.GetRed(x, y) + image.GetGreen(x, y) + image.GetBlue(x, y) < 500) {
                    if (first < 0) first = y;
                    last = y;
                    break;
                }
        return first < 0 ? 0 : last - first + 1;
    }

    static bool windowActive() {
        auto* frame = dynamic_cast<wxTopLevelWindow*>(wxGetTopLevelParent(browser->window()));
        return frame && frame->IsActive();
    }

    static inline tagwise_test::ViewOnScreen* screen = nullptr;
    static inline lesson_view::WebBrowser* browser = nullptr;
    wxUIActionSimulator sim;
};

// Ctrl+= five times is 200 %: the page's text twice as tall on screen, the
// page laid out in half as many CSS pixels; Ctrl+0 brings it back. Ctrl+-,
// Ctrl++ and the wheel take one step each.
TEST_F(Zoom, keysAndWheelZoomTheWholePageInABrowsersSteps) {
    ASSERT_NO_FATAL_FAILURE(open("01.dat"));
    ASSERT_NO_FATAL_FAILURE(clickTheHeading());
    ASSERT_TRUE(zoomedTo(100)) << percent();
    int atFirst = 0;
    ASSERT_TRUE(waitFor([&] { return (atFirst = textRowsOnScreen()) >= 6; })) << atFirst;
    const int widthAsWritten = std::stoi(eval("innerWidth").value_or("0"));

    for (int i = 0; i < 5; ++i) press('=', wxMOD_CONTROL);
    ASSERT_TRUE(zoomedTo(200)) << "at " << percent() << " % after Ctrl+= five times";
    EXPECT_NEAR(std::stoi(eval("innerWidth").value_or("0")), widthAsWritten / 2.0, 1);
    int zoomed = 0;
    EXPECT_TRUE(waitFor([&] { return std::abs((zoomed = textRowsOnScreen()) - 2 * atFirst) <= 2; }))
        << "the line is " << zoomed << " px tall at 200 %, " << atFirst << " px at 100 %";

    press('0', wxMOD_CONTROL);
    EXPECT_TRUE(zoomedTo(100)) << percent();
    int back = 0;
    EXPECT_TRUE(waitFor([&] { return (back = textRowsOnScreen()) == atFirst; }))
        << back << " px, was " << atFirst;
    EXPECT_EQ(eval("innerWidth"), std::to_string(widthAsWritten));

    struct Step {
        const char* what;
        std::function<void()> gesture;
        int expected;
    };
    const Step steps[] = {
        {"Ctrl+-", [&] { press('-', wxMOD_CONTROL); }, 90},
        {"Ctrl+- again", [&] { press('-', wxMOD_CONTROL); }, 80},
        {"Ctrl+plus", [&] { press('+', wxMOD_CONTROL | wxMOD_SHIFT); }, 90},
        {"Ctrl with the keypad's +", [&] { press(WXK_NUMPAD_ADD, wxMOD_CONTROL); }, 100},
        {"Ctrl+wheel up", [&] { ctrlWheel(true); }, 110},
        {"Ctrl+wheel up again", [&] { ctrlWheel(true); }, 125},
        {"Ctrl+wheel down", [&] { ctrlWheel(false); }, 110},
        {"Ctrl with the keypad's -", [&] { press(WXK_NUMPAD_SUBTRACT, wxMOD_CONTROL); }, 100},
    };
    for (const Step& step : steps) {
        step.gesture();
        EXPECT_TRUE(zoomedTo(step.expected))
            << step.what << ": " << percent() << " %, not " << step.expected;
    }
    // With Ctrl the wheel did not scroll the page as well.
    EXPECT_EQ(eval("scrollY"), "0");
}

// The level holds for the page kept from before, for a page shown the first
// time (the view made ready for it was made at the old level) and for one
// loaded while zoomed.
TEST_F(Zoom, aSectionChangeKeepsTheLevel) {
    ASSERT_NO_FATAL_FAILURE(open("02.dat"));
    ASSERT_NO_FATAL_FAILURE(clickTheHeading());
    for (int i = 0; i < 5; ++i) press('=', wxMOD_CONTROL);
    ASSERT_TRUE(zoomedTo(200)) << percent();
    // The view for the next new page is made once this one is up.
    ASSERT_TRUE(waitFor([&] { return lesson_view::testHooks(*browser).viewReadyForNextPage(); }));
    for (const char* page : {"03.dat", "04.dat", "02.dat", "03.dat"}) {
        ASSERT_NO_FATAL_FAILURE(open(page));
        EXPECT_TRUE(zoomedTo(200)) << page << " at " << percent() << " %";
    }
    int rows = 0;
    EXPECT_TRUE(waitFor([&] { return (rows = textRowsOnScreen()) >= 12; })) << rows << " px";
    // And back to 100 % for every page, kept or new, with one Ctrl+0.
    press('0', wxMOD_CONTROL);
    for (const char* page : {"02.dat", "05.dat"}) {
        ASSERT_NO_FATAL_FAILURE(open(page));
        EXPECT_TRUE(zoomedTo(100)) << page << " at " << percent() << " %";
    }
}

// At 200 % the view is 272 CSS pixels wide, less its scroll bar's room,
// and every lesson reflows into it: the page itself never scrolls
// sideways, as set up and with an editor in every example's place. A wide
// table or a long line of code may scroll inside its own box; a picture
// shrinks to fit. What reaches past the view's edge is named. And axe
// finds no more at 200 % than at 100 % (pages_axe_test). Zoomed on the
// first lesson, which the lesson chosen next keeps; one test a lesson.
class EachLesson : public Zoom, public ::testing::WithParamInterface<int> {};

TEST_P(EachLesson, reflowsAt200PercentWithoutScrollingSideways) {
    ASSERT_NO_FATAL_FAILURE(open("01.dat"));
    ASSERT_NO_FATAL_FAILURE(clickTheHeading());
    for (int i = 0; i < 5; ++i) press('=', wxMOD_CONTROL);
    ASSERT_TRUE(zoomedTo(200)) << percent();
    // Elements whose right edge passes the view's, but for those inside a
    // box of their own that scrolls or clips sideways.
    const std::string wide = R"js((() => {
        const view = document.documentElement.clientWidth;
        if (document.documentElement.scrollWidth <= view) return "";
        const boxed = (e) => {
            for (let p = e.parentElement; p && p !== document.body; p = p.parentElement)
                if (["auto", "scroll", "hidden", "clip"].includes(getComputedStyle(p).overflowX)) return true;
            return false;
        };
        const name = (e) => e.localName + (e.id ? "#" + e.id : "") +
            (typeof e.className === "string" && e.className ? "." + e.className.trim().split(/\s+/).join(".") : "");
        const past = [...document.body.querySelectorAll("*")].filter((e) =>
            e.getBoundingClientRect().right > view + 0.5 && !boxed(e));
        const outermost = past.filter((e) => !past.includes(e.parentElement));
        return document.documentElement.scrollWidth + " px wide in " + view + ": " +
            outermost.slice(0, 8).map((e) => name(e) + " to " + Math.round(e.getBoundingClientRect().right)).join(", ");
    })())js";
    const int n = GetParam();
    const std::string page = (n < 10 ? "0" : "") + std::to_string(n) + ".dat";
    ASSERT_NO_FATAL_FAILURE(open(page));
    ASSERT_TRUE(zoomedTo(200)) << page << " at " << percent() << " %";
    ASSERT_TRUE(
        becomes("[...document.querySelectorAll('.tryit')].every((box) => "
                "box.querySelector('.tryit-result'))"))
        << page << " was never set up";
    EXPECT_EQ(eval(wide).value_or("(no answer)"), "\"\"") << page << " as set up";
    eval(
        "document.querySelectorAll('.tryit').forEach((box) =>"
        " box.dispatchEvent(new PointerEvent('pointerover', {bubbles: true}))); true");
    ASSERT_TRUE(
        becomes("[...document.querySelectorAll('.tryit')].every((box) => "
                "box.querySelector('.cm-editor'))"))
        << page << ": not every example got its editor";
    EXPECT_EQ(eval(wide).value_or("(no answer)"), "\"\"") << page << " with the editors";
    // What now scrolls inside its box is reached by keyboard, and
    // nothing else axe checks came apart.
    EXPECT_EQ(tagwise_test::axeViolations(*browser), "") << page << " at 200 %";
}

INSTANTIATE_TEST_SUITE_P(Lessons, EachLesson, ::testing::Range(1, 15), [](const auto& info) {
    return "page" + std::string(info.param < 10 ? "0" : "") + std::to_string(info.param);
});

// The learner's place survives a zoom, as in a browser: what was at the top
// of the view (a heading; an example's editor, with the caret in it or not)
// is still there after Ctrl+= twice and Ctrl+-, though the text has
// reflowed around it.
TEST_F(Zoom, zoomKeepsWhatWasAtTheTopOfTheView) {
    struct Case {
        const char* page;
        const char* element;  // brought to the top of the view
        bool focused;         // with the keyboard in it
    };
    const Case cases[] = {
        {"01.dat", "document.querySelectorAll('main h2')[1]", false},
        {"07.dat", "document.querySelectorAll('.tryit')[1]", false},
        {"07.dat", "document.querySelectorAll('.tryit')[1].querySelector('.cm-content')", true},
    };
    for (const Case& c : cases) {
        const std::string what = std::string(c.page) + " " + c.element;
        ASSERT_NO_FATAL_FAILURE(open(c.page));
        // A page shown again keeps its place, where the heading may be out of view.
        eval("scrollTo({top: 0, behavior: 'instant'}); true");
        ASSERT_NO_FATAL_FAILURE(clickTheHeading());
        if (c.focused) {
            // The editor comes when the pointer first passes over the example.
            ASSERT_TRUE(
                becomes("(document.querySelectorAll('.tryit')[1].dispatchEvent("
                        "new PointerEvent('pointerover', {bubbles: true})), " +
                        std::string(c.element) + " !== null)"))
                << what;
            eval(std::string(c.element) + ".focus(); true");
            ASSERT_TRUE(becomes("document.activeElement === " + std::string(c.element))) << what;
        }
        ASSERT_EQ(eval(std::string(c.element) + " !== null"), "true") << what;
        const std::string top = "Math.round(" + std::string(c.element) +
                                ".getBoundingClientRect().top * " + zoom() + ")";
        eval(std::string(c.element) +
             ".scrollIntoView({block: 'start', behavior: 'instant'}); true");
        ASSERT_TRUE(becomes("Math.abs(" + top + ") <= 1"))
            << what << ": " << eval(top).value_or("");
        const int levels[] = {110, 125, 110};
        for (int i = 0; i < 3; ++i) {
            press(i < 2 ? '=' : '-', wxMOD_CONTROL);
            ASSERT_TRUE(zoomedTo(levels[i])) << what << ": " << percent();
            int at = 0;
            EXPECT_TRUE(waitFor([&] {
                at = std::stoi(eval(top).value_or("9999"));
                return std::abs(at) <= 3;
            })) << what
                << " at " << levels[i] << " %: its top is " << at << " px from the view's";
        }
        press('0', wxMOD_CONTROL);
        ASSERT_TRUE(zoomedTo(100));
    }
}

// In an example's editor with the caret in it, the zoom keys zoom and reach
// neither the editor nor the page: no key event, no character. A letter
// typed after them does reach it.
TEST_F(Zoom, keysZoomFromInsideAnEditorAndNeverTypeIntoIt) {
    ASSERT_NO_FATAL_FAILURE(open("05.dat"));
    const std::string box = "document.querySelector('.tryit')";
    const std::string code =
        "[..." + box + ".querySelectorAll('.cm-line')].map(l => l.textContent).join('\\n')";
    eval(box + ".scrollIntoView(); true");
    ASSERT_TRUE(becomes(box + ".querySelector('iframe')"));
    ASSERT_TRUE(waitFor([] { return windowActive(); }));
    sim.MouseMove(onScreen(box + ".querySelector('textarea')"));
    ASSERT_TRUE(becomes(box + ".querySelector('.cm-editor')"))
        << "no editor when the pointer came over the example";
    sim.MouseMove(onScreen(box + ".querySelector('.cm-line')"));
    tagwise_test::restAfterPointerMove();
    sim.MouseClick();
    ASSERT_TRUE(becomes("document.activeElement === " + box + ".querySelector('.cm-content')"));
    const std::string before = eval(code).value_or("");
    const int length = std::stoi(eval(code + ".length").value_or("0"));
    // Ctrl and Shift themselves may come and go: they type nothing.
    eval(
        "window.keysSeen = 0; for (const type of ['keydown', 'keypress', 'keyup', 'beforeinput', "
        "'input'])"
        " addEventListener(type, (e) => { if (!['Control', 'Shift'].includes(e.key)) "
        "window.keysSeen += 1; }, true);"
        " true");

    press('=', wxMOD_CONTROL);
    EXPECT_TRUE(zoomedTo(110)) << percent();
    press('+', wxMOD_CONTROL | wxMOD_SHIFT);
    EXPECT_TRUE(zoomedTo(125)) << percent();
    press('-', wxMOD_CONTROL);
    EXPECT_TRUE(zoomedTo(110)) << percent();
    press('0', wxMOD_CONTROL);
    EXPECT_TRUE(zoomedTo(100)) << percent();
    EXPECT_EQ(eval(code), before) << "a zoom key typed into the editor";
    EXPECT_EQ(eval("window.keysSeen"), "0") << "the page heard the zoom keys";
    EXPECT_EQ(eval("document.activeElement === " + box + ".querySelector('.cm-content')"), "true");

    // The editor still has the keyboard, and hears what is meant for it.
    press('x', 0);
    EXPECT_TRUE(becomes(code + ".length === " + std::to_string(length + 1)))
        << eval(code).value_or("");
    EXPECT_TRUE(becomes("window.keysSeen > 0"));
}

}  // namespace
