#include "page_zoom_webkitgtk.h"

#include <algorithm>
#include <string>

#include "injected_scripts.h"

namespace lesson_view {

void PageZoom::follow(WebKitWebView* view) {
    // The whole page, as a browser's zoom has it, not its text alone.
    webkit_settings_set_zoom_text_only(webkit_web_view_get_settings(view), FALSE);
    webkit_web_view_set_zoom_level(view, m_level / 100.0);
    // Before WebKit's own handlers: the keys never reach the page, so they
    // never type into an example, wherever the page's focus is.
    g_signal_connect(view, "key-press-event", G_CALLBACK(&PageZoom::keyPressed), this);
    g_signal_connect(view, "key-release-event", G_CALLBACK(&PageZoom::keyReleased), this);
    g_signal_connect(view, "scroll-event", G_CALLBACK(&PageZoom::scrolled), this);
    m_views.push_back(view);
}

void PageZoom::leave(WebKitWebView* view) {
    g_signal_handlers_disconnect_by_data(view, this);
    std::erase(m_views, view);
}

namespace {

// In a world of the view's own, out of the page's scripts' reach. The web
// process runs these and the zoom change in the order they are sent, so the
// place is taken at the old level and given back at the new one.
void keepPlace(WebKitWebView* view, const char* step) {
    static const std::string kScript = injected::embedded("keep_place_on_zoom.js").text();
    const std::string script = kScript + "\nkeepPlaceOnZoom." + step + "();";
    webkit_web_view_evaluate_javascript(view, script.c_str(), -1, "tagwise-zoom", nullptr, nullptr,
                                        nullptr, nullptr);
}

}  // namespace

void PageZoom::zoom(page_zoom::Command command) {
    const int level = page_zoom::after(m_level, command);
    if (level == m_level) return;
    m_level = level;
    for (WebKitWebView* view : m_views) {
        keepPlace(view, "remember");
        webkit_web_view_set_zoom_level(view, m_level / 100.0);
        keepPlace(view, "restore");
    }
}

gboolean PageZoom::keyPressed(GtkWidget*, GdkEventKey* event, gpointer self) {
    auto* zoom = static_cast<PageZoom*>(self);
    const guint held = event->state & gtk_accelerator_get_default_mod_mask();
    const std::optional<page_zoom::Command> command = page_zoom::forKey(
        gdk_keyval_to_unicode(event->keyval), held & GDK_CONTROL_MASK, held & GDK_MOD1_MASK,
        held & (GDK_SUPER_MASK | GDK_HYPER_MASK | GDK_META_MASK));
    if (!command) return FALSE;
    zoom->zoom(*command);
    if (std::find(zoom->m_keysDown.begin(), zoom->m_keysDown.end(), event->hardware_keycode) ==
        zoom->m_keysDown.end())
        zoom->m_keysDown.push_back(event->hardware_keycode);
    return TRUE;
}

// A page that saw a key come up that never went down would be told half a
// keystroke.
gboolean PageZoom::keyReleased(GtkWidget*, GdkEventKey* event, gpointer self) {
    auto* zoom = static_cast<PageZoom*>(self);
    return std::erase(zoom->m_keysDown, event->hardware_keycode) > 0;
}

gboolean PageZoom::scrolled(GtkWidget*, GdkEventScroll* event, gpointer self) {
    auto* zoom = static_cast<PageZoom*>(self);
    if (!(event->state & GDK_CONTROL_MASK)) return FALSE;
    double notches = 0;
    switch (event->direction) {
        case GDK_SCROLL_UP:
            notches = -1;
            break;
        case GDK_SCROLL_DOWN:
            notches = 1;
            break;
        case GDK_SCROLL_SMOOTH:
            notches = event->delta_y;
            break;
        default:
            return FALSE;  // sideways: the page's
    }
    if (const std::optional<page_zoom::Command> command = zoom->m_wheel.turned(notches))
        zoom->zoom(*command);
    // With Ctrl held the wheel zooms, and never scrolls the page as well.
    return TRUE;
}

}  // namespace lesson_view
