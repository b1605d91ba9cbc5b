// frmMain: the main window. It places the controls, delivers their events to
// the handlers and gives the section display what it needs from the screen.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <wx/frame.h>

#include "lesson_view/web_browser.h"
#include "navigation/module1.h"
#include "navigation/platform.h"
#include "navigation/section_display.h"
#include "navigation/section_field.h"

namespace main_window {

class OptionMark;
class PictureBox;

// What a test replaces so that it never blocks or ends: the message box,
// the program end and the application folder.
struct Seams {
    std::function<bool(const std::string& text, int style, const std::string& title)> messageBox;
    std::function<void()> endProgram;
    std::optional<std::string> applicationFolder;
    std::function<void()> showAbout;
};

class frmMain : public wxFrame, private navigation::Platform {
public:
    explicit frmMain(Seams seams = {});
    ~frmMain() override;

    // The load step: background, Start, then centring the logo mark. Runs
    // before the window is first shown; may end the program.
    void Form_Load();

    // Shows the window maximized with the browser view holding the focus.
    void showMaximized();

    navigation::SectionField txtCurText;
    const navigation::Module1& module() const { return m_module1; }
    lesson_view::WebBrowser& WebBrowser1() { return *m_browser; }

    void imgIntroduction_Click();
    void imgBasics_Click();
    void imgTextStyles_Click();
    void imgParagraphs_Click();
    void imgImages_Click();
    void imgImagemaps_Click();
    void imgLists_Click();
    void imgTables_Click();
    void imgFrames_Click();
    void imgForms_Click();
    void imgSound_Click();
    void imgVideo_Click();
    void imgOntheweb_Click();
    void imgConclusion_Click();
    void imgNext_Click();
    void imgPrevious_Click();
    void imgExit_Click();
    void imgAbout_Click();

private:
    // navigation::Platform
    std::optional<std::string> applicationFolder() override;
    std::optional<std::uintmax_t> fileLength(const std::string& path) override;
    void navigate(const std::string& path) override;
    void tickIndicator(int index) override;
    bool messageBox(const std::string& text, int style, const std::string& title) override;
    void endProgram() override;

    void createControls();

    Seams m_seams;
    std::optional<std::string> m_folder;
    navigation::Module1 m_module1;
    navigation::SectionDisplay m_display;
    std::unique_ptr<lesson_view::WebBrowser> m_browser;
    std::array<OptionMark*, 14> optCur{};
    PictureBox* Image1 = nullptr;
};

}  // namespace main_window
