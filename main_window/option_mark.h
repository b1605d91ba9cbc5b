// One indicator of the optCur column: a small option mark on blue that only
// the program ticks; to assistive technology a radio button named by its
// caption, of one group with the other marks of its window. GTK's own radio button cannot be made
// as small as the 16 x 17 pixel cell, so the mark is drawn here instead.
#pragma once

#include <wx/window.h>

namespace main_window {

class OptionMark : public wxWindow {
public:
    OptionMark(wxWindow* parent, const wxString& name, const wxString& caption,
               const wxPoint& position, const wxSize& size);

    bool GetValue() const { return m_value; }
    void SetValue(bool value);

    bool AcceptsFocus() const override { return false; }
    bool AcceptsFocusFromKeyboard() const override { return false; }

private:
    void paint(wxPaintEvent&);

    bool m_value = false;
};

}  // namespace main_window
