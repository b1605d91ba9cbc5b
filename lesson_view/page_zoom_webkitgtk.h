// The page zoom of the lesson view's WebKit views: Ctrl with plus, equals,
// minus or 0, and Ctrl with the wheel, zoom the page shown as a browser
// does (text and pictures alike). One level for every view, those to come
// included, until the program ends; the window around them keeps its
// layout. page_zoom decides the steps; this carries them out.
#pragma once

#include <vector>

#include <webkit2/webkit2.h>

#include "page_zoom.h"

namespace lesson_view {

class PageZoom {
public:
    PageZoom() = default;
    PageZoom(const PageZoom&) = delete;
    PageZoom& operator=(const PageZoom&) = delete;

    // A view takes the level now held and follows the zoom keys and wheel.
    void follow(WebKitWebView* view);
    // The view is let go of before it is: its signals are no longer ours.
    void leave(WebKitWebView* view);

private:
    void zoom(page_zoom::Command command);

    static gboolean keyPressed(GtkWidget* view, GdkEventKey* event, gpointer self);
    static gboolean keyReleased(GtkWidget* view, GdkEventKey* event, gpointer self);
    static gboolean scrolled(GtkWidget* view, GdkEventScroll* event, gpointer self);

    int m_level = page_zoom::kAsWritten;
    page_zoom::Wheel m_wheel;
    std::vector<WebKitWebView*> m_views;
    std::vector<guint16> m_keysDown;  // zoom keys pressed: their release is ours too
};

}  // namespace lesson_view
