// Windows lets the user neither move nor resize a window without a caption
// or a sizing border: little to ask.
#include "window_hints.h"

#include <wx/toplevel.h>

namespace window_hints {

// The main window's resize border only lets GTK's window managers maximize
// it; on Windows it is a sizing frame of its own around the borderless
// design, which maximizing pushes just past the screen's edges (3 px under
// Wine), and with which the user could resize a restored window.
void keepMaximized(wxTopLevelWindow& window) {
    // Its client size stays the design's: the frame went, not the area.
    const wxSize client = window.GetClientSize();
    window.SetWindowStyleFlag(window.GetWindowStyleFlag() & ~wxRESIZE_BORDER);
    window.SetClientSize(client);
}

void keepFixed(wxTopLevelWindow&) {}

}  // namespace window_hints
