// What the program's two windows ask of the desktop's window manager, so
// that they come out alike under each of them. Call each right after the
// window is created, before it is first shown.
#pragma once

class wxTopLevelWindow;

namespace window_hints {

// A frameless window shown maximized that stays so: the window manager
// neither moves, resizes nor restores it, nor lets the user do so.
void keepMaximized(wxTopLevelWindow& window);

// A frameless window that keeps the size and place it was given: the
// window manager neither resizes nor moves it, nor lets the user do so.
void keepFixed(wxTopLevelWindow& window);

}  // namespace window_hints
