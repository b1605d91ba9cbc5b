#include "option_mark.h"

#include <algorithm>

#include <wx/dcbuffer.h>

#include "accessibility/accessible.h"

namespace main_window {

OptionMark::OptionMark(wxWindow* parent, const wxString& name, const wxString& caption,
                       const wxPoint& position, const wxSize& size)
    : wxWindow(parent, wxID_ANY, position, size, wxBORDER_NONE, name) {
    accessibility::describe(*this, accessibility::Role::RadioButton, caption);
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    SetBackgroundColour(wxColour(0, 0, 255));
    Bind(wxEVT_PAINT, &OptionMark::paint, this);
}

void OptionMark::SetValue(bool value) {
    if (value == m_value) return;
    m_value = value;
    accessibility::setChecked(*this, value);
    Refresh();
}

void OptionMark::paint(wxPaintEvent&) {
    wxAutoBufferedPaintDC dc(this);
    dc.SetBackground(wxBrush(GetBackgroundColour()));
    dc.Clear();
    // Drawn by hand rather than by the theme: a disabled theme mark greys
    // its dot until the current section can hardly be told.
    const wxSize client = GetClientSize();
    const int side = std::min({client.x, client.y, 13});
    const wxPoint centre(client.x / 2, client.y / 2);
    dc.SetPen(wxPen(wxColour(128, 128, 128)));
    dc.SetBrush(*wxWHITE_BRUSH);
    dc.DrawCircle(centre, side / 2);
    if (m_value) {
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.SetBrush(wxBrush(wxColour(0, 0, 0)));
        dc.DrawCircle(centre, side / 4 + 1);
    }
}

}  // namespace main_window
