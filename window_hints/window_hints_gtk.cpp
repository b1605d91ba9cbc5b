// Under X11 the window manager learns what it may do with a window from its
// Motif hints (_MOTIF_WM_HINTS), which wx fills from the window's style when
// GTK realizes the window. For a frameless window wx allows moving (and
// maximizing, with wxMAXIMIZE_BOX) and never resizing. Changed on a window
// already shown, the hints are read again by each window manager. Ours are
// set through GDK, after wx's own (allowFunctions).
#include "window_hints.h"

#include <cstring>

#include <gdk/gdk.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>

#include <wx/toplevel.h>

namespace window_hints {

namespace {

// openbox maximizes only a window it may both move and resize, and restores
// it as soon as either is withdrawn, so there the window keeps both. It moves
// no maximized window; it restores one the user starts resizing.
bool maximizesOnlyWhatItMayMoveAndResize(GtkWidget* widget) {
    GdkDisplay* display = gtk_widget_get_display(widget);
    if (!GDK_IS_X11_DISPLAY(display)) return false;
    const char* name = gdk_x11_screen_get_window_manager_name(gtk_widget_get_screen(widget));
    return name && std::strcmp(name, "Openbox") == 0;
}

gboolean keepMaximizedOnStateChange(GtkWidget* widget, GdkEventWindowState* event, gpointer) {
    if (!(event->changed_mask & GDK_WINDOW_STATE_MAXIMIZED)) return FALSE;
    if (event->new_window_state & GDK_WINDOW_STATE_MAXIMIZED) {
        // Maximized now: from here on the window manager may do nothing but
        // keep it so. jwm, marco, mutter and xfwm4 then refuse every move and
        // resize (a modifier drag, Alt+F7, Alt+F8) and keep the window
        // maximized; with no function at all xfwm4 restores it at once.
        if (!maximizesOnlyWhatItMayMoveAndResize(widget))
            gdk_window_set_functions(gtk_widget_get_window(widget), GDK_FUNC_MAXIMIZE);
    } else if (!(event->new_window_state & (GDK_WINDOW_STATE_WITHDRAWN | GDK_WINDOW_STATE_ICONIFIED))) {
        // Restored on screen by the window manager: openbox does so when the
        // user starts resizing it (Alt and the right button), marco, mutter
        // and xfwm4 on their restore keys (Alt+F10, Alt+F5, Super+Down),
        // whatever the hints say. Maximized again at once.
        gtk_window_maximize(GTK_WINDOW(widget));
    }
    return FALSE;
}

// The functions the window manager may carry out on the window, in place of
// those wx gives it. wx sets its own whenever one of the window's widgets is
// realized, which for a dialog is its client area, realized only as the
// window is first shown: ours are set again once the window is mapped.
void allowFunctions(wxTopLevelWindow& window, GdkWMFunction functions) {
    auto set = [](GtkWidget* widget, gpointer functions) {
        gdk_window_set_functions(gtk_widget_get_window(widget), GdkWMFunction(GPOINTER_TO_INT(functions)));
    };
    GtkWidget* widget = window.GetHandle();
    g_signal_connect_after(widget, "realize", G_CALLBACK(+set), GINT_TO_POINTER(functions));
    g_signal_connect_after(widget, "map", G_CALLBACK(+set), GINT_TO_POINTER(functions));
    if (gtk_widget_get_realized(widget)) set(widget, GINT_TO_POINTER(functions));
}

}  // namespace

void keepMaximized(wxTopLevelWindow& window) {
    // Until it is maximized, what each of them needs to maximize it: openbox
    // move and resize, the others the maximize function.
    allowFunctions(window, GdkWMFunction(GDK_FUNC_MOVE | GDK_FUNC_RESIZE | GDK_FUNC_MAXIMIZE));
    g_signal_connect(window.GetHandle(), "window-state-event", G_CALLBACK(keepMaximizedOnStateChange), nullptr);
}

void keepFixed(wxTopLevelWindow& window) {
    // No function at all: jwm, marco, mutter, openbox and xfwm4 then refuse
    // to move or resize the window, by a modifier drag (Alt, or Super in
    // mutter) and by their keyboard move and resize (Alt+F7, Alt+F8).
    allowFunctions(window, GdkWMFunction(0));
    // Realized now, wx shows the window at once instead of first asking the
    // window manager how large its frame will be (_NET_REQUEST_FRAME_EXTENTS).
    // xfwm4 answers that with the extents of a decorated frame even for a
    // frameless window, and wx shrinks the window by them: 385x241 came out
    // 375x207, its bottom row cut off.
    gtk_widget_realize(window.GetHandle());
}

}  // namespace window_hints
