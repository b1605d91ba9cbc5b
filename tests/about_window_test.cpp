// frmAbout on a real display: its layout and painting, keys, clicks,
// pointers and tooltip, how it opens and closes, and one link through the
// real opener to a private desktop's recording URL handler.
#include <gtest/gtest.h>

#include <unistd.h>

#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>
#include <gtk/gtk.h>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/display.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/settings.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include "about_url_desktop.h"
#include "about_window/frm_about.h"
#include "gui_support.h"
#include "lesson_view/web_browser.h"
#include "modal_driver.h"
#include "tagwise_settings.h"
#include "window_manager_support.h"

namespace {

using about_window::frmAbout;
using tagwise_test::aboutWindows;
using tagwise_test::duringModal;
using tagwise_test::ModalRun;
using namespace std::chrono_literals;

tagwise_test::UrlDesktop* desktop = nullptr;

// The variables the engine's settings changed (as the program makes them
// before the toolkit starts), each with the value it had before: none when
// it was unset.
std::map<std::string, std::optional<std::string>> engineChanged;

std::map<std::string, std::string> environment() {
    std::map<std::string, std::string> variables;
    for (char** variable = environ; *variable; ++variable) {
        const std::string entry = *variable;
        variables[entry.substr(0, entry.find('='))] = entry.substr(entry.find('=') + 1);
    }
    return variables;
}

const std::string kMailUrl = "mailto:" + std::string(settings::kContactAddress) + "?subject=Tagwise 1.0";
const wxColour kBackground(255, 255, 192);

// ---------------------------------------------------------------------------
// Driving the toolkit

bool waitFor(const std::function<bool()>& condition, int ms = 5000) {
    return tagwise_test::waitFor(condition, std::chrono::milliseconds(ms));
}

// A window with a recorder in place of the desktop.
struct Recorded {
    std::vector<std::string> requests;
    std::function<void()> open() {
        return [this] {
            frmAbout about([this](const std::string& url) { requests.push_back(url); });
            about.ShowModal();
        };
    }
};

wxPoint centre(const wxRect& rect) { return {rect.x + rect.width / 2, rect.y + rect.height / 2}; }

wxRect rectOf(const frmAbout& about, const std::string& name) {
    const frmAbout::Control* control = about.control(name);
    EXPECT_NE(control, nullptr) << name;
    return control ? control->rect : wxRect();
}

// The pointer to `point` of the window, over once the window has had the
// pointer's motion there and what it did about it (its pointer image) has
// reached the X server.
void moveTo(frmAbout& about, wxPoint point) {
    const wxPoint target = about.ClientToScreen(point);
    const bool there = wxGetMousePosition() == target;
    tagwise_test::EventCount arrived([&](const wxEvent& e) {
        return e.GetEventType() == wxEVT_MOTION && e.GetEventObject() == &about &&
               static_cast<const wxMouseEvent&>(e).GetPosition() == point;
    });
    wxUIActionSimulator().MouseMove(target);
    if (!there) {
        EXPECT_TRUE(waitFor([&] { return arrived.count > 0; }))
            << "the pointer never came to " << point.x << "," << point.y;
    }
    tagwise_test::roundTrip();
}

// A click at `point`, over once the window has had its release.
void clickAt(frmAbout& about, wxPoint point) {
    wxUIActionSimulator sim;
    moveTo(about, point);
    tagwise_test::restAfterPointerMove();
    tagwise_test::EventCount released(tagwise_test::eventsTo(wxEVT_LEFT_UP, &about));
    sim.MouseDown();
    // Held a moment, as a hand holds it: xfwm4 hands on a press on a window
    // without the focus once it has focused it, and a release sent before
    // that never came.
    tagwise_test::pauseFor(30ms);
    sim.MouseUp();
    EXPECT_TRUE(waitFor([&] { return released.count > 0; })) << "the click never came";
}

using tagwise_test::outlastDoubleClick;

bool sameColour(const wxImage& image, int x, int y, const wxColour& colour) {
    return image.GetRed(x, y) == colour.Red() && image.GetGreen(x, y) == colour.Green() &&
           image.GetBlue(x, y) == colour.Blue();
}

wxImage rendered(const frmAbout& about) {
    wxBitmap bitmap(385, 241, 24);
    {
        wxMemoryDC dc(bitmap);
        about.render(dc);
    }
    return bitmap.ConvertToImage();
}

// ---------------------------------------------------------------------------
// Layout

struct ExpectedLabel {
    const char* name;
    int left, top, width;  // width of the original face, for comparison only
    std::string text;
    bool bold, underline, blue, caption;
};

const std::vector<ExpectedLabel>& expectedLabels() {
    static const std::vector<ExpectedLabel> labels{
        {"Label2", 48, 80, 126, "Designed & Developed by:", false, false, false, true},
        {"Label3", 192, 80, 56, "Tobin K", true, false, false, false},
        {"Label4", 131, 112, 42, "Website:", false, false, false, true},
        {"lblURL", 192, 112, 153, std::string(settings::kWebsiteUrl), true, true, true, false},
        {"Label6", 112, 176, 61, "Report bugs:", false, false, false, true},
        {"lblEmail", 192, 176, 123, std::string(settings::kContactAddress), true, false, true, false},
        {"Label9", 50, 208, 122, "Comments & Suggestions:", false, false, false, true},
        {"Label10", 192, 208, 93, "Visit above URL", true, true, true, false},
    };
    return labels;
}

TEST(AboutLayout, windowIsBorderlessFixedSizeAndCentred) {
    duringModal(about_window::showAboutWindow, [](frmAbout& about) {
        // The window manager may still be placing the window when it first
        // becomes active; read its place once the toolkit has taken the
        // place the X server has.
        waitFor([&] {
            tagwise_test::roundTrip();
            return tagwise_test::screenRectOf(about).GetPosition() == about.GetScreenPosition() &&
                   about.ClientToScreen(wxPoint(0, 0)) == about.GetScreenPosition();
        });
        EXPECT_EQ(about.GetSize(), wxSize(385, 241));
        EXPECT_EQ(about.GetClientSize(), wxSize(385, 241));
        EXPECT_EQ(tagwise_test::screenRectOf(about).GetSize(), wxSize(385, 241)) << "as the X server has it";
        EXPECT_EQ(about.GetBackgroundColour(), kBackground);
        EXPECT_TRUE(about.GetIcon().IsOk());

        const wxRect screen = wxDisplay(0u).GetGeometry();
        const wxPoint at = about.GetScreenPosition();
        EXPECT_NEAR(at.x, screen.x + (screen.width - 385) / 2, 1);
        EXPECT_NEAR(at.y, screen.y + (screen.height - 241) / 2, 1);
        // The client area is the whole window: its top-left pixel on the
        // screen is the outline's, and nothing of a frame lies around it.
        EXPECT_EQ(about.ClientToScreen(wxPoint(0, 0)), at);
    });
}

TEST(AboutLayout, labelsStartWhereTheLayoutSaysAndFitTheirText) {
    frmAbout about([](const std::string&) {});
    const wxColour labelText = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNTEXT);
    for (const ExpectedLabel& expected : expectedLabels()) {
        SCOPED_TRACE(expected.name);
        const frmAbout::Control* label = about.control(expected.name);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text.utf8_string(), expected.text);
        EXPECT_EQ(label->rect.GetTopLeft(), wxPoint(expected.left, expected.top));
        EXPECT_EQ(label->rect.height, 13) << "one line of 8.25 pt text";

        int width = 0, height = 0;
        about.GetTextExtent(label->text, &width, &height, nullptr, nullptr, &label->font);
        EXPECT_EQ(label->rect.GetSize(), wxSize(width, height));
        if (expected.caption || expected.name == std::string("Label10")) {
            EXPECT_NEAR(width, expected.width, expected.width / 5) << "the face stands in badly";
        }

        EXPECT_DOUBLE_EQ(label->font.GetFractionalPointSize(), 8.25);
        EXPECT_EQ(label->font.GetWeight(), expected.bold ? wxFONTWEIGHT_BOLD : wxFONTWEIGHT_NORMAL);
        EXPECT_EQ(label->font.GetUnderlined(), expected.underline);
        EXPECT_EQ(label->font.GetStyle(), wxFONTSTYLE_NORMAL);
        EXPECT_EQ(label->colour, expected.blue ? wxColour(0, 0, 255) : labelText);
    }
}

TEST(AboutLayout, picturesAtTheirNaturalSizeAndNoControlsOverlap) {
    frmAbout about([](const std::string&) {});
    EXPECT_EQ(rectOf(about, "Image2"), wxRect(24, 16, 335, 60));
    EXPECT_EQ(rectOf(about, "imgClose"), wxRect(328, 200, 32, 32));

    const auto& controls = about.controls();
    EXPECT_EQ(controls.size(), 10u);
    const wxRect inside(2, 2, 385 - 4, 241 - 4);
    for (std::size_t i = 0; i < controls.size(); ++i) {
        EXPECT_TRUE(inside.Contains(controls[i].rect)) << controls[i].name << " crosses the outline";
        for (std::size_t j = i + 1; j < controls.size(); ++j)
            EXPECT_FALSE(controls[i].rect.Intersects(controls[j].rect))
                << controls[i].name << " overlaps " << controls[j].name;
    }
    for (const ExpectedLabel& expected : expectedLabels())
        if (expected.caption) {
            EXPECT_LE(rectOf(about, expected.name).GetRight(), 191) << expected.name;
        }
}

// ---------------------------------------------------------------------------
// Painting

TEST(AboutPaint, outlineBackgroundPicturesAndTextWhereTheyBelong) {
    frmAbout about([](const std::string&) {});
    const wxImage image = rendered(about);
    const wxColour red(255, 0, 0);

    for (int x = 0; x < 385; ++x)
        for (int y : {0, 1, 239, 240}) ASSERT_TRUE(sameColour(image, x, y, red)) << x << "," << y;
    for (int y = 0; y < 241; ++y)
        for (int x : {0, 1, 383, 384}) ASSERT_TRUE(sameColour(image, x, y, red)) << x << "," << y;

    // Everything outside the controls and the outline is the background:
    // labels are transparent and nothing draws out of its box.
    for (int y = 2; y < 239; ++y)
        for (int x = 2; x < 383; ++x) {
            bool inControl = false;
            for (const auto& c : about.controls()) inControl = inControl || c.rect.Contains(x, y);
            if (!inControl) {
                ASSERT_TRUE(sameColour(image, x, y, kBackground)) << x << "," << y;
            }
        }

    // Pictures: opaque pixels their own, transparent ones the background.
    for (const char* name : {"Image2", "imgClose"}) {
        const frmAbout::Control* picture = about.control(name);
        ASSERT_NE(picture, nullptr);
        wxImage own = picture->picture.ConvertToImage();
        if (own.HasMask() && !own.HasAlpha()) own.InitAlpha();
        int mismatches = 0;
        for (int y = 0; y < own.GetHeight(); ++y)
            for (int x = 0; x < own.GetWidth(); ++x) {
                const int alpha = own.HasAlpha() ? own.GetAlpha(x, y) : 255;
                const int sx = picture->rect.x + x, sy = picture->rect.y + y;
                const wxColour expected = alpha == 0 ? kBackground
                                          : wxColour(own.GetRed(x, y), own.GetGreen(x, y), own.GetBlue(x, y));
                if (alpha == 0 || alpha == 255) mismatches += !sameColour(image, sx, sy, expected);
            }
        EXPECT_EQ(mismatches, 0) << name;
    }

    // Labels: ink in the right colour; an underline is an unbroken line of
    // ink across the lower part of the box.
    for (const ExpectedLabel& expected : expectedLabels()) {
        SCOPED_TRACE(expected.name);
        const wxRect box = rectOf(about, expected.name);
        int ink = 0, inkOfColour = 0, longestLowerRun = 0;
        for (int y = box.y; y <= box.GetBottom(); ++y) {
            int run = 0;
            for (int x = box.x; x <= box.GetRight(); ++x) {
                if (sameColour(image, x, y, kBackground)) {
                    run = 0;
                    continue;
                }
                ++ink;
                if (y > box.y + box.height / 2) longestLowerRun = std::max(longestLowerRun, ++run);
                const int r = image.GetRed(x, y), g = image.GetGreen(x, y), b = image.GetBlue(x, y);
                inkOfColour += expected.blue ? (b > r + 60 && b > g + 60) : (r < 128 && g < 128 && b < 128);
            }
        }
        EXPECT_GT(ink, 20);
        EXPECT_GT(inkOfColour, ink / 4);
        if (expected.underline) {
            EXPECT_GE(longestLowerRun, box.width * 9 / 10);
        } else {
            EXPECT_LT(longestLowerRun, box.width * 3 / 4);
        }
    }
}

TEST(AboutPaint, windowOnTheScreenShowsTheOutlineAndBackground) {
    duringModal(about_window::showAboutWindow, [](frmAbout& about) {
        const wxColour red(255, 0, 0);
        // The window and 2 px around it, as on the screen.
        const auto shoot = [&about] {
            const wxPoint at = about.GetScreenPosition();
            wxBitmap shot(389, 245, 24);
            {
                wxMemoryDC memory(shot);
                wxScreenDC screen;
                memory.Blit(0, 0, 389, 245, &screen, at.x - 2, at.y - 2);
            }
            return shot.ConvertToImage();
        };
        // The window reaches the screen some frames after it became
        // active, later still under a compositing window manager.
        wxImage image;
        waitFor([&] {
            image = shoot();
            return sameColour(image, 2, 2, red);
        });
        for (wxPoint p : {wxPoint(0, 0), wxPoint(1, 1), wxPoint(384, 240), wxPoint(383, 0), wxPoint(0, 239)})
            EXPECT_TRUE(sameColour(image, p.x + 2, p.y + 2, red)) << p.x << "," << p.y;
        EXPECT_FALSE(sameColour(image, 0, 0, red)) << "outline drawn outside the window";
        for (wxPoint p : {wxPoint(10, 120), wxPoint(300, 150), wxPoint(2, 2)})
            EXPECT_TRUE(sameColour(image, p.x + 2, p.y + 2, kBackground)) << p.x << "," << p.y;
    });
}

// ---------------------------------------------------------------------------
// Keys

struct KeyCase {
    const char* name;
    int key;
    int modifiers;
    bool closes;
};

void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

class AboutKeyTest : public ::testing::TestWithParam<KeyCase> {};

TEST_P(AboutKeyTest, onlyEscCloses) {
    Recorded recorded;
    const ModalRun run = duringModal(recorded.open(), [](frmAbout&) {
        EXPECT_TRUE(tagwise_test::typeKey(GetParam().key, GetParam().modifiers))
            << "the window never had the key";
    });
    EXPECT_EQ(run.closedItself, GetParam().closes);
    EXPECT_TRUE(recorded.requests.empty());
}

INSTANTIATE_TEST_SUITE_P(Keys, AboutKeyTest,
                         ::testing::Values(KeyCase{"Esc", WXK_ESCAPE, wxMOD_NONE, true},
                                           KeyCase{"ShiftEsc", WXK_ESCAPE, wxMOD_SHIFT, true},
                                           KeyCase{"Enter", WXK_RETURN, wxMOD_NONE, false},
                                           KeyCase{"Space", WXK_SPACE, wxMOD_NONE, false},
                                           KeyCase{"Tab", WXK_TAB, wxMOD_NONE, false},
                                           KeyCase{"Letter", 'A', wxMOD_NONE, false},
                                           KeyCase{"ShiftLetter", 'e', wxMOD_SHIFT, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// Clicks

struct InertCase {
    const char* name;
    const char* control;  // or nullptr: a point of the background
    wxPoint point;
};

void PrintTo(const InertCase& c, std::ostream* os) { *os << c.name; }

class AboutInertClickTest : public ::testing::TestWithParam<InertCase> {};

TEST_P(AboutInertClickTest, doesNothing) {
    Recorded recorded;
    const ModalRun run = duringModal(recorded.open(), [](frmAbout& about) {
        const InertCase& c = GetParam();
        clickAt(about, c.control ? centre(rectOf(about, c.control)) : c.point);
        EXPECT_TRUE(about.IsModal());
        wxWindow* focus = wxWindow::FindFocus();
        EXPECT_TRUE(focus == nullptr || focus == &about) << "a control took the focus";
    });
    EXPECT_FALSE(run.closedItself);
    EXPECT_TRUE(recorded.requests.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Places, AboutInertClickTest,
    ::testing::Values(InertCase{"Label10", "Label10", {}}, InertCase{"Label2", "Label2", {}},
                      InertCase{"Label3", "Label3", {}}, InertCase{"Label4", "Label4", {}},
                      InertCase{"Label6", "Label6", {}}, InertCase{"Label9", "Label9", {}},
                      InertCase{"Image2", "Image2", {}}, InertCase{"Background", nullptr, {300, 150}},
                      InertCase{"BetweenRows", nullptr, {250, 145}}, InertCase{"Outline", nullptr, {1, 120}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AboutClicks, lblEmailTwiceMakesTwoRequestsAndStaysOpen) {
    Recorded recorded;
    const ModalRun run = duringModal(recorded.open(), [&](frmAbout& about) {
        clickAt(about, centre(rectOf(about, "lblEmail")));
        EXPECT_TRUE(about.IsModal());
        EXPECT_EQ(recorded.requests, std::vector<std::string>{kMailUrl});
        outlastDoubleClick();
        clickAt(about, centre(rectOf(about, "lblEmail")));
        EXPECT_TRUE(about.IsModal());
    });
    EXPECT_FALSE(run.closedItself);
    EXPECT_EQ(recorded.requests, (std::vector<std::string>{kMailUrl, kMailUrl}));
}

TEST(AboutClicks, lblUrlOpensTheWebsiteAndStaysOpen) {
    Recorded recorded;
    const ModalRun run = duringModal(recorded.open(), [&](frmAbout& about) {
        clickAt(about, centre(rectOf(about, "lblURL")));
    });
    EXPECT_FALSE(run.closedItself);
    EXPECT_EQ(recorded.requests, std::vector<std::string>{std::string(settings::kWebsiteUrl)});
}

TEST(AboutClicks, imgCloseCloses) {
    Recorded recorded;
    const ModalRun run = duringModal(recorded.open(), [&](frmAbout& about) {
        clickAt(about, centre(rectOf(about, "imgClose")));
    });
    EXPECT_TRUE(run.closedItself);
    EXPECT_TRUE(recorded.requests.empty());
}

TEST(AboutClicks, aPressDraggedOffALinkOrADoubleClickIsNoSecondRequest) {
    Recorded recorded;
    duringModal(recorded.open(), [&](frmAbout& about) {
        wxUIActionSimulator sim;
        tagwise_test::EventCount released(tagwise_test::eventsTo(wxEVT_LEFT_UP, &about));
        moveTo(about, centre(rectOf(about, "lblEmail")));
        tagwise_test::restAfterPointerMove();
        sim.MouseDown();
        moveTo(about, {300, 150});
        sim.MouseUp();
        EXPECT_TRUE(waitFor([&] { return released.count == 1; })) << "the release never came";
        EXPECT_TRUE(recorded.requests.empty()) << "press on the link, release off it";

        outlastDoubleClick();
        moveTo(about, centre(rectOf(about, "lblURL")));
        tagwise_test::restAfterPointerMove();
        sim.MouseDblClick();
        EXPECT_TRUE(waitFor([&] { return released.count == 3; }))
            << "the double click's releases never came";
    });
    EXPECT_EQ(recorded.requests, std::vector<std::string>{std::string(settings::kWebsiteUrl)});
}

// ---------------------------------------------------------------------------
// Pointer and tooltip

// The pointer image the X server shows right now.
struct Pointer {
    int hotX = -1, hotY = -1;
    unsigned long serial = 0;
};

std::optional<Pointer> currentPointer() {
    Display* display = XOpenDisplay(nullptr);
    if (!display) return std::nullopt;
    std::optional<Pointer> pointer;
    int event = 0, error = 0;
    if (XFixesQueryExtension(display, &event, &error)) {
        if (XFixesCursorImage* image = XFixesGetCursorImage(display)) {
            pointer = Pointer{image->xhot, image->yhot, image->cursor_serial};
            XFree(image);
        }
    }
    XCloseDisplay(display);
    return pointer;
}

// The text of GTK's tooltip window while it is shown.
void collectLabels(GtkWidget* widget, std::string* text) {
    if (GTK_IS_LABEL(widget)) *text += gtk_label_get_text(GTK_LABEL(widget));
    if (GTK_IS_CONTAINER(widget))
        gtk_container_forall(GTK_CONTAINER(widget), [](GtkWidget* child, gpointer data) {
            collectLabels(child, static_cast<std::string*>(data));
        }, text);
}

std::optional<std::string> shownToolTip() {
    std::optional<std::string> shown;
    GList* windows = gtk_window_list_toplevels();
    for (GList* it = windows; it; it = it->next) {
        GtkWidget* window = GTK_WIDGET(it->data);
        if (gtk_widget_get_mapped(window) && std::string(G_OBJECT_TYPE_NAME(window)) == "GtkTooltipWindow") {
            std::string text;
            collectLabels(window, &text);
            shown = text;
        }
    }
    g_list_free(windows);
    return shown;
}

TEST(AboutPointer, handOverExactlyTheLinksAndTheClosePicture) {
    duringModal(about_window::showAboutWindow, [](frmAbout& about) {
        std::optional<unsigned long> handSerial;
        struct Place {
            std::string name;
            wxPoint point;
            bool hand;
        };
        std::vector<Place> places{{"background", {300, 150}, false}, {"outline", {1, 120}, false}};
        for (const auto& c : about.controls()) {
            const bool hand = c.name == "imgClose" || c.name == "lblEmail" || c.name == "lblURL";
            places.push_back({c.name, centre(c.rect), hand});
        }
        for (const Place& place : places) {
            SCOPED_TRACE(place.name);
            moveTo(about, place.point);
            const auto pointer = currentPointer();
            ASSERT_TRUE(pointer.has_value()) << "no XFixes";
            const bool isHand = pointer->hotX == 12 && pointer->hotY == 1;
            EXPECT_EQ(isHand, place.hand) << "hot spot " << pointer->hotX << "," << pointer->hotY;
            if (isHand) {
                if (handSerial) {
                    EXPECT_EQ(pointer->serial, *handSerial) << "another hand";
                }
                handSerial = pointer->serial;
            }
        }
    });
}

TEST(AboutPointer, restingOnTheClosePictureShowsTheTooltipClose) {
    duringModal(about_window::showAboutWindow, [](frmAbout& about) {
        moveTo(about, centre(rectOf(about, "lblURL")));
        // Nothing reports a tooltip that is not coming: rest three times as
        // long as GTK waits before it shows one (500 ms).
        tagwise_test::pauseFor(1500ms);
        EXPECT_FALSE(shownToolTip().has_value()) << "a tooltip over lblURL";

        moveTo(about, centre(rectOf(about, "imgClose")));
        moveTo(about, centre(rectOf(about, "imgClose")) + wxPoint(2, 1));
        EXPECT_TRUE(waitFor([] { return shownToolTip() == std::optional<std::string>("Close"); }))
            << "tooltip shown: " << shownToolTip().value_or("(none)");

        moveTo(about, {300, 150});
        EXPECT_TRUE(waitFor([] { return !shownToolTip().has_value(); }));
    });
}

// ---------------------------------------------------------------------------
// Opening

TEST(AboutOpening, eachOpeningIsANewCentredWindowThatBlocksTheRestAndIsDestroyed) {
    // Stands in for the main window: it must take no input meanwhile.
    auto* main = new wxFrame(nullptr, wxID_ANY, "Tagwise 1.0", wxPoint(0, 0), wxSize(1024, 768), wxBORDER_NONE);
    int mainClicks = 0;
    main->Bind(wxEVT_LEFT_UP, [&](wxMouseEvent&) { ++mainClicks; });
    main->Show();
    // On screen and given the focus, as the window manager does with a new
    // window, before the About window opens over it.
    ASSERT_TRUE(waitFor([&] { return tagwise_test::viewable(*main) && main->IsActive(); }))
        << "the main window never came on screen with the focus";

    std::vector<wxPoint> positions;
    for (int opening = 0; opening < 2; ++opening) {
        SCOPED_TRACE(opening);
        const ModalRun run = duringModal(about_window::showAboutWindow, [&](frmAbout& about) {
            // As the X server has it: under a reparenting window manager
            // (openbox) the toolkit may still hold the place in the frame.
            positions.push_back(tagwise_test::screenRectOf(about).GetPosition());
            EXPECT_EQ(about.GetSize(), wxSize(385, 241));
            // The main window takes no input now: the toolkit drops the
            // click as it has it from the X server. The window manager may
            // act on the click all the same (jwm and xfwm4 raise or focus
            // the window clicked, then the About window back over it) and
            // nothing tells when it is done: give it the time it takes.
            wxUIActionSimulator sim;
            sim.MouseMove(20, 40);
            tagwise_test::restAfterPointerMove();
            sim.MouseClick();
            tagwise_test::giveTheWindowManagerTime(150ms);
            // Back to the About window, then close it: by picture, then by key.
            if (opening == 0) {
                clickAt(about, centre(rectOf(about, "imgClose")));
            } else {
                clickAt(about, {300, 150});
                EXPECT_TRUE(tagwise_test::typeKey(WXK_ESCAPE)) << "the window never had the Esc";
            }
        });
        EXPECT_TRUE(run.closedItself);
        EXPECT_TRUE(aboutWindows().empty()) << "the closed window still exists";
    }
    EXPECT_EQ(mainClicks, 0);
    ASSERT_EQ(positions.size(), 2u);
    EXPECT_EQ(positions[0], positions[1]);
    delete main;
}

// ---------------------------------------------------------------------------
// The window manager

class AboutWindowManagerTest : public ::testing::TestWithParam<tagwise_test::WindowManagerGesture> {};

TEST_P(AboutWindowManagerTest, neitherMovesNorResizesItAndEscStillCloses) {
    const ModalRun run = duringModal(about_window::showAboutWindow, [](frmAbout& about) {
        const wxRect before = tagwise_test::screenRectOf(about);
        EXPECT_EQ(before.GetSize(), wxSize(385, 241));
        tagwise_test::perform(GetParam(), before.GetPosition() + wxPoint(300, 150));
        const wxRect after = tagwise_test::screenRectOf(about);
        EXPECT_EQ(after, before) << "from " << before.x << "," << before.y << " " << before.width << "x"
                                 << before.height << " to " << after.x << "," << after.y << " "
                                 << after.width << "x" << after.height;
        EXPECT_TRUE(about.IsModal());
        EXPECT_TRUE(tagwise_test::typeKey(WXK_ESCAPE)) << "the window never had the Esc";
    });
    EXPECT_TRUE(run.closedItself) << "Esc no longer closes the window";
}

INSTANTIATE_TEST_SUITE_P(Gestures, AboutWindowManagerTest,
                         ::testing::ValuesIn(tagwise_test::windowManagerGestures()),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// The real opener

TEST(AboutLink, clickOnLblEmailStartsTheMailHandlerOnceWithTheMailUrl) {
    desktop->forgetRuns();
    duringModal(about_window::showAboutWindow, [](frmAbout& about) {
        clickAt(about, centre(rectOf(about, "lblEmail")));
        const auto runs = desktop->waitForRuns(1, [] { wxTheApp->Yield(true); });
        ASSERT_EQ(runs.size(), 1u);
        ASSERT_EQ(runs[0].size(), 1u);
        EXPECT_EQ(tagwise_test::percentDecoded(runs[0][0]), kMailUrl);
        const auto subject = runs[0][0].rfind("?subject=");
        ASSERT_NE(subject, std::string::npos);
        EXPECT_EQ(tagwise_test::percentDecoded(runs[0][0].substr(subject + 9)), "Tagwise 1.0");
        EXPECT_TRUE(about.IsModal());
    });
}

// The program set the engine's settings in its own environment; the mail
// program gets the learner's: what was unset is unset, what was set is as
// it was (the test is started with one of each, see about_window_tests.cmake).
TEST(AboutLink, theMailHandlerGetsTheLearnersEnvironmentNotTheEngines) {
    ASSERT_FALSE(engineChanged.empty()) << "the engine's settings changed nothing";
    desktop->forgetRuns();
    duringModal(about_window::showAboutWindow, [](frmAbout& about) {
        clickAt(about, centre(rectOf(about, "lblEmail")));
        ASSERT_EQ(desktop->waitForRuns(1, [] { wxTheApp->Yield(true); }).size(), 1u);
    });
    const auto environments = desktop->environments();
    ASSERT_EQ(environments.size(), 1u);
    for (const auto& [name, before] : engineChanged) {
        const auto found = environments[0].find(name);
        const std::optional<std::string> got =
            found == environments[0].end() ? std::nullopt : std::optional<std::string>(found->second);
        EXPECT_EQ(got, before) << name << " is " << (got ? "\"" + *got + "\"" : "unset") << ", was "
                               << (before ? "\"" + *before + "\"" : "unset");
    }
}

}  // namespace

int main(int argc, char** argv) {
    // Before GTK or GLib first look at the XDG variables.
    auto privateDesktop = std::make_unique<tagwise_test::UrlDesktop>();
    desktop = privateDesktop.get();
    // As the program does before the toolkit starts.
    const auto before = environment();
    lesson_view::WebBrowser::prepareEngine();
    const auto after = environment();
    for (const auto& [name, value] : after)
        if (!before.count(name) || before.at(name) != value) engineChanged[name] = std::nullopt;
    for (const auto& [name, value] : before)
        if (!after.count(name) || after.at(name) != value) engineChanged[name] = value;
    ::testing::InitGoogleTest(&argc, argv);
    wxApp::SetInstance(new wxApp);
    if (!wxEntryStart(argc, argv)) return 1;
    const int result = RUN_ALL_TESTS();
    wxEntryCleanup();
    return result;
}
