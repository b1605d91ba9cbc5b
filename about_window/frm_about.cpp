#include "frm_about.h"

#include <wx/dcbuffer.h>
#include <wx/settings.h>

#include "accessibility/accessible.h"
#include "art/art.h"
#include "layout.h"
#include "links.h"
#include "tagwise_settings.h"
#include "window_hints/window_hints.h"

namespace about_window {

namespace {

// Virtual-key code of Esc; wx's WXK_ESCAPE has the same value.
constexpr int kKeyEscape = 27;
static_assert(WXK_ESCAPE == kKeyEscape);

wxColour colour(Rgb rgb) { return wxColour(rgb.r, rgb.g, rgb.b); }

wxFont labelFont(bool bold, bool underline) {
    wxFontInfo info(kFontPoints);
    info.Family(wxFONTFAMILY_SWISS).FaceName(wxString::FromUTF8(kFontFace.data(), kFontFace.size()));
    if (bold) info.Bold();
    if (underline) info.Underlined();
    return wxFont(info);
}

wxString fromUtf8(std::string_view text) { return wxString::FromUTF8(text.data(), text.size()); }

}  // namespace

void showAboutWindow() {
    frmAbout about;
    about.ShowModal();
}

frmAbout::frmAbout(ShellOpener open)
    : wxDialog(nullptr, wxID_ANY, "About", wxDefaultPosition, wxSize(kWindowWidth, kWindowHeight),
               wxBORDER_NONE, "frmAbout"),
      m_open(std::move(open)) {
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    SetBackgroundColour(colour(kBackground));
    SetFont(labelFont(false, false));
    SetIcon(art::applicationIcon());

    // Fixed size. A borderless dialog created without a size comes out 1x1
    // under GTK; the tests check the size it really gets.
    const wxSize size(kWindowWidth, kWindowHeight);
    SetSizeHints(size, size);
    SetSize(size);

    // Keys go to the window itself. Under GTK a window without children has
    // no focus widget, and its key presses never reach wx (no
    // wxEVT_CHAR_HOOK at all) unless its own area may take the focus and
    // does so once shown.
    SetCanFocus(true);
    Bind(wxEVT_SHOW, [this](wxShowEvent& event) {
        if (event.IsShown()) SetFocus();
        event.Skip();
    });

    m_controls.reserve(kPictures.size() + kLabels.size());
    for (const Picture& picture : kPictures) {
        Control c;
        c.name = picture.name;
        c.picture = art::bitmap(picture.art);
        c.rect = wxRect(wxPoint(picture.left, picture.top), c.picture.GetSize());
        c.hand = picture.hand;
        c.toolTip = fromUtf8(picture.toolTip);
        m_controls.push_back(std::move(c));
    }
    const wxColour labelText = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNTEXT);
    for (const Label& label : kLabels) {
        Control c;
        c.name = label.name;
        c.text = fromUtf8(label.verbatim ? std::string(label.caption) : displayCaption(label.caption));
        c.font = labelFont(label.bold, label.underline);
        c.colour = label.blue ? colour(kLinkColour) : labelText;
        c.hand = label.hand;
        int width = 0, height = 0;
        GetTextExtent(c.text, &width, &height, nullptr, nullptr, &c.font);
        c.rect = wxRect(label.left, label.top, width, height);
        m_controls.push_back(std::move(c));
    }

    describeControls();
    CentreOnScreen();
    window_hints::keepFixed(*this);

    Bind(wxEVT_PAINT, &frmAbout::onPaint, this);
    Bind(wxEVT_CHAR_HOOK, &frmAbout::onCharHook, this);
    Bind(wxEVT_MOTION, &frmAbout::onMotion, this);
    Bind(wxEVT_LEAVE_WINDOW, &frmAbout::onLeave, this);
    Bind(wxEVT_LEFT_DOWN, &frmAbout::onLeftDown, this);
    Bind(wxEVT_LEFT_UP, &frmAbout::onLeftUp, this);
    Bind(wxEVT_MOUSE_CAPTURE_LOST, &frmAbout::onCaptureLost, this);
}

void frmAbout::Form_KeyDown(int KeyCode, int /*Shift*/) {
    if (KeyCode == kKeyEscape) closeWindow();
}

void frmAbout::imgClose_Click() { closeWindow(); }

void frmAbout::lblEmail_Click() { m_open(mailUrl(settings::kContactAddress)); }

void frmAbout::lblURL_Click() { m_open(std::string(settings::kWebsiteUrl)); }

const frmAbout::Control* frmAbout::control(const std::string& name) const {
    for (const Control& c : m_controls)
        if (c.name == name) return &c;
    return nullptr;
}

void frmAbout::render(wxDC& dc) const {
    dc.SetBackground(wxBrush(colour(kBackground)));
    dc.Clear();
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    for (const Control& c : m_controls) {
        if (c.picture.IsOk()) {
            dc.DrawBitmap(c.picture, c.rect.GetTopLeft(), true);
        } else {
            dc.SetFont(c.font);
            dc.SetTextForeground(c.colour);
            dc.DrawText(c.text, c.rect.GetTopLeft());
        }
    }
    // Shape1: the outline along the window's edges, drawn as four bars so the
    // 2 px land exactly inside the window whatever the pen geometry.
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(colour(kOutlineColour)));
    constexpr int w = kWindowWidth, h = kWindowHeight, t = kOutlineWidth;
    dc.DrawRectangle(0, 0, w, t);
    dc.DrawRectangle(0, h - t, w, t);
    dc.DrawRectangle(0, 0, t, h);
    dc.DrawRectangle(w - t, 0, t, h);
}

void frmAbout::closeWindow() {
    if (IsModal())
        EndModal(wxID_CANCEL);
    else
        Close(true);
}

// The controls are painted, not windows of their own: assistive technology
// gets them as the window's items, the labels in their rows, then the close
// picture as the button its tooltip names. The logo is decoration.
void frmAbout::describeControls() {
    using accessibility::Role;
    std::vector<accessibility::Item> items;
    auto add = [&](const Control& c, Role role, const wxString& name, std::string address) {
        accessibility::Press press;
        if (c.hand)
            press = [this, name = c.name] {
                if (const Control* clicked = control(name)) click(*clicked);
            };
        items.push_back({role, name, c.rect, std::move(address), std::move(press)});
    };
    for (const Control& c : m_controls) {
        if (c.picture.IsOk()) continue;
        if (!c.hand) {
            add(c, Role::Label, c.text, {});
        } else {
            const std::string url = c.name == "lblEmail" ? mailUrl(settings::kContactAddress)
                                                         : std::string(settings::kWebsiteUrl);
            add(c, Role::Link, c.text, toUri(url));
        }
    }
    for (const Control& c : m_controls)
        if (c.picture.IsOk() && c.hand) add(c, Role::PushButton, c.toolTip, {});
    accessibility::describeItems(*this, std::move(items));
}

const frmAbout::Control* frmAbout::controlAt(const wxPoint& point) const {
    for (const Control& c : m_controls)
        if (c.rect.Contains(point)) return &c;
    return nullptr;
}

void frmAbout::click(const Control& control) {
    if (control.name == "imgClose")
        imgClose_Click();
    else if (control.name == "lblEmail")
        lblEmail_Click();
    else if (control.name == "lblURL")
        lblURL_Click();
}

void frmAbout::onPaint(wxPaintEvent&) {
    wxAutoBufferedPaintDC dc(this);
    render(dc);
}

// Keys reach the window itself: no control has the focus.
void frmAbout::onCharHook(wxKeyEvent& event) {
    int shift = 0;
    if (event.ShiftDown()) shift |= 1;
    if (event.ControlDown()) shift |= 2;
    if (event.AltDown()) shift |= 4;
    Form_KeyDown(event.GetKeyCode(), shift);
    // Not skipped: no other key handling (Enter, Tab navigation) may follow.
}

void frmAbout::onMotion(wxMouseEvent& event) {
    pointAt(controlAt(event.GetPosition()));
    event.Skip();
}

void frmAbout::onLeave(wxMouseEvent& event) {
    pointAt(nullptr);
    event.Skip();
}

void frmAbout::pointAt(const Control* control) {
    if (control == m_hovered) return;
    const bool wasHand = m_hovered && m_hovered->hand;
    const bool hadTip = m_hovered && !m_hovered->toolTip.empty();
    m_hovered = control;
    const bool hand = control && control->hand;
    if (hand != wasHand) SetCursor(hand ? art::handCursor() : wxNullCursor);
    if (control && !control->toolTip.empty())
        SetToolTip(control->toolTip);
    else if (hadTip)
        UnsetToolTip();
}

// A click is a press and a release over the same control, as with a button.
// The second press of a double click arrives as a double-click event, which
// is no new press, so a double click is one click.
void frmAbout::onLeftDown(wxMouseEvent& event) {
    m_pressed = controlAt(event.GetPosition());
    if (m_pressed && !HasCapture()) CaptureMouse();
}

void frmAbout::onLeftUp(wxMouseEvent& event) {
    const Control* pressed = m_pressed;
    m_pressed = nullptr;
    if (HasCapture()) ReleaseMouse();
    if (pressed && controlAt(event.GetPosition()) == pressed) click(*pressed);
}

void frmAbout::onCaptureLost(wxMouseCaptureLostEvent&) { m_pressed = nullptr; }

}  // namespace about_window
