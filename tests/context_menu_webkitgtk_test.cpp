// The lesson view's context menu, right-clicked as a learner would: it
// offers what edits, copies and plays, and nothing that would take the view
// away from its page (history, opening or downloading what was clicked, the
// inspector).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>
#include <wx/frame.h>
#include <wx/panel.h>

#include "gui_support.h"
#include "lesson_view/web_browser.h"
#include "lesson_view/web_browser_test_hooks.h"
#include "silence_wav.h"
#include "view_script.h"

namespace {

namespace fs = std::filesystem;
using lesson_view::WebBrowser;
using tagwise_test::waitFor;

// What must never be offered, whatever was clicked.
constexpr WebKitContextMenuAction kLeavesThePage[] = {
    WEBKIT_CONTEXT_MENU_ACTION_OPEN_LINK,
    WEBKIT_CONTEXT_MENU_ACTION_OPEN_LINK_IN_NEW_WINDOW,
    WEBKIT_CONTEXT_MENU_ACTION_DOWNLOAD_LINK_TO_DISK,
    WEBKIT_CONTEXT_MENU_ACTION_OPEN_IMAGE_IN_NEW_WINDOW,
    WEBKIT_CONTEXT_MENU_ACTION_DOWNLOAD_IMAGE_TO_DISK,
    WEBKIT_CONTEXT_MENU_ACTION_OPEN_FRAME_IN_NEW_WINDOW,
    WEBKIT_CONTEXT_MENU_ACTION_GO_BACK,
    WEBKIT_CONTEXT_MENU_ACTION_GO_FORWARD,
    WEBKIT_CONTEXT_MENU_ACTION_STOP,
    WEBKIT_CONTEXT_MENU_ACTION_RELOAD,
    WEBKIT_CONTEXT_MENU_ACTION_INSPECT_ELEMENT,
    WEBKIT_CONTEXT_MENU_ACTION_OPEN_VIDEO_IN_NEW_WINDOW,
    WEBKIT_CONTEXT_MENU_ACTION_OPEN_AUDIO_IN_NEW_WINDOW,
    WEBKIT_CONTEXT_MENU_ACTION_DOWNLOAD_VIDEO_TO_DISK,
    WEBKIT_CONTEXT_MENU_ACTION_DOWNLOAD_AUDIO_TO_DISK,
    WEBKIT_CONTEXT_MENU_ACTION_CUSTOM,
};

struct MenuCase {
    const char* name;
    const char* markup;  // holds the element #target that is right-clicked
    // An item the menu keeps, or NO_ACTION where no menu is left at all.
    WebKitContextMenuAction kept;
};

void PrintTo(const MenuCase& c, std::ostream* out) {
    *out << c.name;
}

class ContextMenu : public ::testing::TestWithParam<MenuCase> {
protected:
    void SetUp() override {
        folder = fs::temp_directory_path() /
                 ("tagwise-menu-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                  std::to_string(GetParam().kept));
        fs::remove_all(folder);
        fs::create_directories(folder);
        tagwise_test::writeSilence(folder / "silence.wav", 2);
        std::ofstream(folder / "menu.dat")
            << "<!DOCTYPE html><html><head><title>menu</title></head><body style='margin:20px'>"
            << GetParam().markup
            << "<p id=end style='margin-top:2000px'>end</p><script>window.menus = 0; window.over = false;"
               "addEventListener('contextmenu', () => { window.menus += 1; });"
               "document.getElementById('target').addEventListener('mousemove', () => { window.over = true; });"
               "</script></body></html>";
        frame = new wxFrame(nullptr, wxID_ANY, "context menu");
        frame->SetClientSize(700, 500);
        auto* panel = new wxPanel(frame, wxID_ANY, {0, 0}, {700, 500});
        browser = WebBrowser::create(panel, {0, 0}, {545, 449}, folder.string());
        lesson_view::testHooks(*browser).onLoadFinished([this](bool ok) { (ok ? loaded : failed) += 1; });
        frame->Show();
        frame->Raise();
    }
    void TearDown() override {
        browser.reset();
        EXPECT_TRUE(tagwise_test::destroyAndWait(frame)) << "the frame was never deleted";
        fs::remove_all(folder);
    }

    std::string eval(const std::string& script) {
        return tagwise_test::evalInView(*browser, script).value_or("(script failed)");
    }

    // The menu as the view leaves it after its own handler, caught before
    // it pops up; none when the view's handler left nothing to show.
    static gboolean caught(WebKitWebView*, WebKitContextMenu* menu, GdkEvent*, WebKitHitTestResult*,
                           gpointer self) {
        auto* test = static_cast<ContextMenu*>(self);
        test->menuShown = true;
        for (GList* i = webkit_context_menu_get_items(menu); i; i = i->next)
            test->items.push_back(webkit_context_menu_item_get_stock_action(static_cast<WebKitContextMenuItem*>(i->data)));
        return TRUE;
    }

    fs::path folder;
    wxFrame* frame = nullptr;
    std::unique_ptr<WebBrowser> browser;
    int loaded = 0;
    int failed = 0;
    bool menuShown = false;
    std::vector<WebKitContextMenuAction> items;
};

TEST_P(ContextMenu, offersNothingThatLeavesThePage) {
    browser->Navigate((folder / "menu.dat").string());
    ASSERT_TRUE(waitFor([&] { return loaded + failed > 0; }));
    ASSERT_EQ(failed, 0);
    ASSERT_TRUE(waitFor([&] { return frame->IsActive(); })) << "the window never became active";

    // The shown page's own view, after the view's handler in the signal's order.
    auto* stack = static_cast<GtkWidget*>(browser->window()->GetHandle());
    GtkWidget* view = gtk_stack_get_visible_child(GTK_STACK(stack));
    ASSERT_TRUE(WEBKIT_IS_WEB_VIEW(view));
    const gulong handler = g_signal_connect(view, "context-menu", G_CALLBACK(&ContextMenu::caught), this);

    // The target's middle on screen; the page scrolls it into view first.
    std::istringstream place(
        eval("(() => { const r = document.getElementById('target').getBoundingClientRect();"
             " return Math.round(r.left + Math.min(r.width, 40) / 2) + ' ' + Math.round(r.top + Math.min(r.height, 20) / 2); })()")
            .substr(1));
    int x = 0, y = 0;
    ASSERT_TRUE(place >> x >> y);
    const wxPoint origin = browser->window()->GetScreenPosition();
    Display* display = gdk_x11_display_get_xdisplay(gdk_display_get_default());
    XTestFakeMotionEvent(display, -1, origin.x + x, origin.y + y, 0);
    XFlush(display);
    ASSERT_TRUE(waitFor([&] { return eval("window.over") == "true"; })) << "the pointer never reached the target";
    XTestFakeButtonEvent(display, 3, True, 0);
    XTestFakeButtonEvent(display, 3, False, 0);
    XFlush(display);
    ASSERT_TRUE(waitFor([&] { return eval("window.menus") == "1"; })) << "the right click never reached the page";
    // The page asks for its menu before it answers the next script.
    eval("true");
    g_signal_handler_disconnect(view, handler);

    std::string offered;
    for (WebKitContextMenuAction action : items) offered += " " + std::to_string(action);
    for (WebKitContextMenuAction action : kLeavesThePage)
        EXPECT_EQ(std::count(items.begin(), items.end(), action), 0) << "offers " << action << "; all:" << offered;
    if (GetParam().kept == WEBKIT_CONTEXT_MENU_ACTION_NO_ACTION) {
        EXPECT_FALSE(menuShown) << "a menu of" << offered;
    } else {
        EXPECT_TRUE(menuShown);
        EXPECT_EQ(std::count(items.begin(), items.end(), GetParam().kept), 1) << "all:" << offered;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ContextMenu,
    ::testing::Values(
        MenuCase{"link", "<a id=target href='#end'>a link within the page</a>",
                 WEBKIT_CONTEXT_MENU_ACTION_COPY_LINK_TO_CLIPBOARD},
        MenuCase{"picture",
                 "<img id=target width=80 height=40 alt=box src=\"data:image/svg+xml,<svg "
                 "xmlns='http://www.w3.org/2000/svg' width='80' height='40'><rect width='80' height='40' "
                 "fill='teal'/></svg>\">",
                 WEBKIT_CONTEXT_MENU_ACTION_COPY_IMAGE_TO_CLIPBOARD},
        MenuCase{"player", "<audio id=target controls src='silence.wav' style='width:300px'></audio>",
                 WEBKIT_CONTEXT_MENU_ACTION_MEDIA_PLAY},
        MenuCase{"textField", "<textarea id=target rows=3>words to edit</textarea>",
                 WEBKIT_CONTEXT_MENU_ACTION_SELECT_ALL},
        MenuCase{"plainText", "<p id=target>Nothing here but words.</p>", WEBKIT_CONTEXT_MENU_ACTION_NO_ACTION}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
