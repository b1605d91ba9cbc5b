// Windows draws no frame for a window without one and lets the user neither
// move nor resize it: nothing to ask.
#include "window_hints.h"

namespace window_hints {

void keepMaximized(wxTopLevelWindow&) {}
void keepFixed(wxTopLevelWindow&) {}

}  // namespace window_hints
