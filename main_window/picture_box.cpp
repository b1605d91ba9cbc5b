#include "picture_box.h"

#include <wx/dcbuffer.h>

#include "accessibility/accessible.h"
#include "art/art.h"

namespace main_window {

PictureBox::PictureBox(wxWindow* parent, const wxString& name, const wxBitmap& picture, const wxPoint& position)
    : wxWindow(parent, wxID_ANY, position, picture.GetSize(), wxBORDER_NONE, name), m_picture(picture) {
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &PictureBox::paint, this);
}

void PictureBox::onClick(const wxString& caption, std::function<void()> handler) {
    m_onClick = std::move(handler);
    accessibility::describe(*this, accessibility::Role::PushButton, caption,
                            [this] { m_onClick(); });
    SetCursor(art::handCursor());
    Bind(wxEVT_LEFT_DOWN, &PictureBox::mouseDown, this);
    // The second press of a quick pair arrives as a double click only; it is
    // still a click of its own (two quick Nexts move two sections).
    Bind(wxEVT_LEFT_DCLICK, &PictureBox::mouseDown, this);
    Bind(wxEVT_LEFT_UP, &PictureBox::mouseUp, this);
    Bind(wxEVT_MOUSE_CAPTURE_LOST, [this](wxMouseCaptureLostEvent&) { m_pressed = false; });
}

void PictureBox::paint(wxPaintEvent&) {
    wxAutoBufferedPaintDC dc(this);
    // Transparent pixels of an icon show the window beneath.
    dc.SetBackground(wxBrush(GetParent()->GetBackgroundColour()));
    dc.Clear();
    dc.DrawBitmap(m_picture, 0, 0, true);
}

// Click is a press and a release over the picture, as with any button: a
// press dragged off before the release is no click.
void PictureBox::mouseDown(wxMouseEvent&) {
    m_pressed = true;
    if (!HasCapture()) CaptureMouse();
}

void PictureBox::mouseUp(wxMouseEvent& event) {
    const bool wasPressed = m_pressed;
    m_pressed = false;
    if (HasCapture()) ReleaseMouse();
    if (wasPressed && GetClientRect().Contains(event.GetPosition()) && m_onClick) m_onClick();
}

}  // namespace main_window
