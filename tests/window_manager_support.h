// What the window manager does with the program's windows, seen from the X
// server, and the gestures with which a user asks it to move or resize a
// window. For the display tests that run under each desktop's window manager
// (tests/with-display.sh --wm).
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <wx/app.h>
#include <wx/gdicmn.h>
#include <wx/toplevel.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>

namespace tagwise_test {

// The window manager the display runs, as tests/with-display.sh names it.
inline std::string windowManager() {
    const char* name = std::getenv("TAGWISE_TEST_WM");
    return name ? name : "";
}

inline Window xWindowOf(wxTopLevelWindow& window) {
    GtkWidget* widget = window.GetHandle();
    gtk_widget_realize(widget);
    return GDK_WINDOW_XID(gtk_widget_get_window(widget));
}

// Where the window really is on the screen and how large, asked of the X
// server rather than of the toolkit's own bookkeeping.
inline wxRect screenRectOf(wxTopLevelWindow& window) {
    Display* display = GDK_DISPLAY_XDISPLAY(gdk_display_get_default());
    const Window xid = xWindowOf(window);
    Window root = 0, child = 0;
    int x = 0, y = 0;
    unsigned width = 0, height = 0, border = 0, depth = 0;
    if (!XGetGeometry(display, xid, &root, &x, &y, &width, &height, &border, &depth)) return {};
    XTranslateCoordinates(display, xid, root, 0, 0, &x, &y, &child);
    return {x, y, int(width), int(height)};
}

// Whether the window is mapped and all its ancestors are, as the X server
// has it: on the screen, unless something covers it.
inline bool viewable(wxTopLevelWindow& window) {
    XWindowAttributes a;
    return XGetWindowAttributes(GDK_DISPLAY_XDISPLAY(gdk_display_get_default()), xWindowOf(window),
                                &a) &&
           a.map_state == IsViewable;
}

// The window manager's account of a window's state (_NET_WM_STATE): the
// names of its atoms, such as "_NET_WM_STATE_MAXIMIZED_VERT".
inline std::vector<std::string> netWmStateOf(wxTopLevelWindow& window) {
    Display* display = GDK_DISPLAY_XDISPLAY(gdk_display_get_default());
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::vector<std::string> names;
    if (XGetWindowProperty(display, xWindowOf(window), XInternAtom(display, "_NET_WM_STATE", False), 0,
                           64, False, XA_ATOM, &type, &format, &count, &after, &data) != Success)
        return names;
    if (type == XA_ATOM && format == 32) {
        const auto* atoms = reinterpret_cast<const Atom*>(data);
        for (unsigned long i = 0; i < count; ++i) {
            if (char* name = XGetAtomName(display, atoms[i])) {
                names.emplace_back(name);
                XFree(name);
            }
        }
    }
    if (data) XFree(data);
    return names;
}

// Watches how the window manager first shows a window: the size the window
// has at the moment it is mapped. Start it before the window is shown.
class MapWatch {
public:
    explicit MapWatch(wxTopLevelWindow& window) : m_display(XOpenDisplay(nullptr)) {
        if (!m_display) return;
        m_window = xWindowOf(window);
        XWindowAttributes a;
        XGetWindowAttributes(m_display, m_window, &a);
        m_size = {a.width, a.height};
        XSelectInput(m_display, m_window, StructureNotifyMask);
        XSync(m_display, False);
    }
    ~MapWatch() {
        if (m_display) XCloseDisplay(m_display);
    }
    MapWatch(const MapWatch&) = delete;
    MapWatch& operator=(const MapWatch&) = delete;

    // The window's size when it was first mapped, once it has been.
    std::optional<wxSize> sizeWhenMapped() {
        while (m_display && XPending(m_display)) {
            XEvent event;
            XNextEvent(m_display, &event);
            if (m_mapped) continue;
            if (event.type == ConfigureNotify)
                m_size = {event.xconfigure.width, event.xconfigure.height};
            else if (event.type == MapNotify)
                m_mapped = m_size;
        }
        return m_mapped;
    }

private:
    Display* m_display;
    Window m_window = 0;
    wxSize m_size;
    std::optional<wxSize> m_mapped;
};

// A user's request to the window manager to move, resize or restore a
// window: a drag with a modifier held, or a key with a modifier held, then
// arrow keys and Return (which a keyboard move or resize takes).
struct WindowManagerGesture {
    const char* name;
    KeySym modifier;
    unsigned button;  // 0: keys instead of a drag
    KeySym key;       // with the modifier, for keys
};

// The gestures of the desktops' window managers: Alt+drag moves in jwm,
// marco, openbox and xfwm4, Super+drag in mutter; the middle or right button
// resizes; Alt+F7 and Alt+F8 move and resize from the keyboard; Alt+F10
// toggles maximized (marco, mutter, xfwm4), Alt+F5 and Super+Down restore
// (marco, mutter). The right Super key: mutter grabs the left one for its
// overlay key.
inline const std::vector<WindowManagerGesture>& windowManagerGestures() {
    static const std::vector<WindowManagerGesture> gestures{
        {"AltDrag", XK_Alt_L, 1, 0},
        {"AltMiddleDrag", XK_Alt_L, 2, 0},
        {"AltRightDrag", XK_Alt_L, 3, 0},
        {"SuperDrag", XK_Super_R, 1, 0},
        {"SuperMiddleDrag", XK_Super_R, 2, 0},
        {"KeyboardMove", XK_Alt_L, 0, XK_F7},
        {"KeyboardResize", XK_Alt_L, 0, XK_F8},
        {"KeyboardToggleMaximized", XK_Alt_L, 0, XK_F10},
        {"KeyboardRestore", XK_Alt_L, 0, XK_F5},
        {"SuperDown", XK_Super_R, 0, XK_Down},
    };
    return gestures;
}

inline void PrintTo(const WindowManagerGesture& g, std::ostream* os) {
    *os << g.name;
}

// Whether another client holds the keyboard, as a window manager's menu does.
inline bool inputGrabbed(Display* display) {
    const int status = XGrabKeyboard(display, DefaultRootWindow(display), False, GrabModeAsync,
                                     GrabModeAsync, CurrentTime);
    if (status == GrabSuccess) XUngrabKeyboard(display, CurrentTime);
    XSync(display, False);
    return status == AlreadyGrabbed;
}

// Until the X server has done everything this process asked of it so far,
// and the toolkit has dispatched the events that came before its answer.
inline void roundTrip() {
    gdk_display_sync(gdk_display_get_default());
    wxTheApp->Yield(true);
}

// How long a window manager is given to act on a gesture, where nothing
// tells that it has: it may rightly do nothing, and it reads its input
// apart from the requests a client could send it for an answer (mutter
// queues input for its next frame).
inline void giveTheWindowManagerTime(std::chrono::milliseconds time) {
    const auto end = std::chrono::steady_clock::now() + time;
    while (std::chrono::steady_clock::now() < end) {
        roundTrip();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

// Performs a gesture through XTest, starting at `from` (screen coordinates),
// at a hand's pace, keeping the program's event loop running between the
// steps. The pace is part of the gesture: sent as fast as XTest takes
// them, openbox once resized the maximized window on Alt and a right-button
// drag.
inline void perform(const WindowManagerGesture& gesture, wxPoint from) {
    Display* display = GDK_DISPLAY_XDISPLAY(gdk_display_get_default());
    const auto pace = [](int ms) { giveTheWindowManagerTime(std::chrono::milliseconds(ms)); };
    const auto key = [&](KeySym sym, bool down) {
        XTestFakeKeyEvent(display, XKeysymToKeycode(display, sym), down, 0);
        pace(20);
    };
    XTestFakeMotionEvent(display, -1, from.x, from.y, 0);
    pace(30);
    key(gesture.modifier, true);
    if (gesture.button) {
        XTestFakeButtonEvent(display, gesture.button, True, 0);
        pace(30);
        for (int step = 1; step <= 6; ++step) {
            XTestFakeMotionEvent(display, -1, from.x + 20 * step, from.y + 15 * step, 0);
            pace(30);
        }
        XTestFakeButtonEvent(display, gesture.button, False, 0);
        pace(20);
        key(gesture.modifier, false);
    } else {
        key(gesture.key, true);
        key(gesture.key, false);
        key(gesture.modifier, false);
        // A keyboard move or resize takes the arrows once it holds the
        // keyboard; before, they would go to the window.
        pace(150);
        for (KeySym arrow : {XK_Right, XK_Right, XK_Right, XK_Down, XK_Down}) {
            key(arrow, true);
            key(arrow, false);
        }
        key(XK_Return, true);
        key(XK_Return, false);
    }
    // The time it takes a window manager to move a window when it does.
    giveTheWindowManagerTime(std::chrono::milliseconds(300));
    // A gesture may instead open the window manager's menu of the window
    // (marco: Alt and the middle button), which holds the keyboard until
    // Esc closes it.
    for (int tries = 0; tries < 3 && inputGrabbed(display); ++tries) {
        key(XK_Escape, true);
        key(XK_Escape, false);
        giveTheWindowManagerTime(std::chrono::milliseconds(200));
    }
}

}  // namespace tagwise_test
