// A picture at its stored size. Given a click handler it becomes a picture
// button: it raises Click and shows the hand cursor, and assistive
// technology finds a push button named by its caption, whose press is the
// click. It never takes the keyboard focus.
#pragma once

#include <functional>

#include <wx/bitmap.h>
#include <wx/window.h>

namespace main_window {

class PictureBox : public wxWindow {
public:
    PictureBox(wxWindow* parent, const wxString& name, const wxBitmap& picture, const wxPoint& position);

    // Makes this a picture button.
    void onClick(const wxString& caption, std::function<void()> handler);

    bool AcceptsFocus() const override { return false; }
    bool AcceptsFocusFromKeyboard() const override { return false; }

private:
    void paint(wxPaintEvent&);
    void mouseDown(wxMouseEvent&);
    void mouseUp(wxMouseEvent&);

    wxBitmap m_picture;
    std::function<void()> m_onClick;
    bool m_pressed = false;
};

}  // namespace main_window
