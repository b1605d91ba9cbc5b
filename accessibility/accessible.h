// What assistive technology (a screen reader, a switch device) learns of the
// controls that the program draws itself: a role, a name, a state, and for
// buttons and links one action that is their click. Nothing here changes
// what is seen, nor which window may take the keyboard focus.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <wx/gdicmn.h>
#include <wx/string.h>

class wxWindow;

namespace accessibility {

enum class Role { PushButton, RadioButton, Label, Link };

// A button's or a link's click. Asked for through assistive technology, it
// runs from the event loop once the request has been answered (a click may
// open a modal window), and only while a click could reach the control: not
// while a modal window holds the program's input.
using Press = std::function<void()>;

// Gives a window of its own a role, a name and, for a button, its press.
void describe(wxWindow& window, Role role, const wxString& name, Press press = {});

// A radio button's state. The radio buttons of one parent window form one
// group, as option buttons in one container do.
void setChecked(wxWindow& window, bool checked);

// A control that its window paints itself, without a window of its own.
struct Item {
    Role role;
    wxString name;
    wxRect rect;          // in the window's client area
    std::string address;  // a link's URL, as the desktop gets it
    Press press;          // buttons and links
};

// The controls `window` paints, in reading order: its accessible children.
void describeItems(wxWindow& window, std::vector<Item> items);

}  // namespace accessibility
