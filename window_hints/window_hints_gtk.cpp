// Under X11 the window manager learns what it may do with a window from its
// Motif hints (_MOTIF_WM_HINTS), which wx fills from the window's style when
// GTK realizes the window. For a frameless window wx allows moving (and
// maximizing, with wxMAXIMIZE_BOX) and never resizing.
#include "window_hints.h"

#include <gdk/gdk.h>
#include <gtk/gtk.h>

#include <wx/toplevel.h>

namespace window_hints {

void letMaximize(wxTopLevelWindow& window) {
    // openbox maximizes only a window it may both move and resize (and so
    // refused the frameless main window, which stayed at its normal size);
    // jwm, marco, mutter and xfwm4 go by the maximize hint alone.
    window.m_gdkFunc = GDK_FUNC_MOVE | GDK_FUNC_RESIZE | GDK_FUNC_MAXIMIZE;
}

void keepFixed(wxTopLevelWindow& window) {
    // No function at all: jwm, marco, mutter, openbox and xfwm4 then refuse
    // to move or resize the window, by a modifier drag (Alt, or Super in
    // mutter) and by their keyboard move and resize (Alt+F7, Alt+F8).
    window.m_gdkFunc = 0;
    // Realized now, wx shows the window at once instead of first asking the
    // window manager how large its frame will be (_NET_REQUEST_FRAME_EXTENTS).
    // xfwm4 answers that with the extents of a decorated frame even for a
    // frameless window, and wx shrinks the window by them: 385x241 came out
    // 375x207, its bottom row cut off.
    gtk_widget_realize(window.GetHandle());
}

}  // namespace window_hints
