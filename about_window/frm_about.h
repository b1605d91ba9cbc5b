// frmAbout: the modal About window. Its controls are windowless: the window
// paints them and decides from the pointer position which one a click or the
// cursor belongs to, so none of them can take the keyboard focus and the
// labels' background really is the window's.
#pragma once

#include <string>
#include <vector>

#include <wx/bitmap.h>
#include <wx/dialog.h>
#include <wx/font.h>

#include "shell_open.h"

namespace about_window {

// Opens a new About window without owner, modally, and returns once it has
// closed and been destroyed. The main window's imgAbout_Click calls this.
void showAboutWindow();

class frmAbout : public wxDialog {
public:
    explicit frmAbout(ShellOpener open = desktopShellOpener());

    // Key code: 27 (Esc) closes the window; the shift state is not looked at.
    void Form_KeyDown(int KeyCode, int Shift);
    void imgClose_Click();
    void lblEmail_Click();
    void lblURL_Click();

    // One windowless control as placed on the window.
    struct Control {
        std::string name;
        wxRect rect;
        wxString text;  // labels: as displayed
        wxFont font;
        wxColour colour;
        wxBitmap picture;
        bool hand = false;
        wxString toolTip;
    };
    const std::vector<Control>& controls() const { return m_controls; }
    const Control* control(const std::string& name) const;

    // Paints the whole window; the paint handler and tests use it.
    void render(wxDC& dc) const;

private:
    void closeWindow();
    void describeControls();
    const Control* controlAt(const wxPoint& point) const;
    void click(const Control& control);

    void onPaint(wxPaintEvent&);
    void onCharHook(wxKeyEvent& event);
    void onMotion(wxMouseEvent& event);
    void onLeave(wxMouseEvent&);
    void onLeftDown(wxMouseEvent& event);
    void onLeftUp(wxMouseEvent& event);
    void onCaptureLost(wxMouseCaptureLostEvent&);
    void pointAt(const Control* control);

    ShellOpener m_open;
    std::vector<Control> m_controls;
    const Control* m_hovered = nullptr;
    const Control* m_pressed = nullptr;
};

}  // namespace about_window
