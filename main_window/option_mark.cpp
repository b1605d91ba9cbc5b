#include "option_mark.h"

#include <algorithm>

#include <wx/dcbuffer.h>
#include <wx/renderer.h>

namespace main_window {

OptionMark::OptionMark(wxWindow* parent, const wxString& name, const wxPoint& position, const wxSize& size)
    : wxWindow(parent, wxID_ANY, position, size, wxBORDER_NONE, name) {
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    SetBackgroundColour(wxColour(0, 0, 255));
    Bind(wxEVT_PAINT, &OptionMark::paint, this);
}

void OptionMark::SetValue(bool value) {
    if (value == m_value) return;
    m_value = value;
    Refresh();
}

void OptionMark::paint(wxPaintEvent&) {
    wxAutoBufferedPaintDC dc(this);
    dc.SetBackground(wxBrush(GetBackgroundColour()));
    dc.Clear();
    const wxSize client = GetClientSize();
    const int side = std::min({client.x, client.y, 14});
    const wxRect mark((client.x - side) / 2, (client.y - side) / 2, side, side);
    int flags = m_value ? wxCONTROL_CHECKED : 0;
    if (!IsEnabled()) flags |= wxCONTROL_DISABLED;
    wxRendererNative::Get().DrawRadioBitmap(this, dc, mark, flags);
}

}  // namespace main_window
