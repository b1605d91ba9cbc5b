#include "frm_main.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

#include <wx/msgdlg.h>
#include <wx/generic/msgdlgg.h>

#include "about_window/frm_about.h"
#include "art/art.h"
#include "navigation/catalogue.h"
#include "navigation/commands.h"
#include "option_mark.h"
#include "picture_box.h"
#include "platform/app_folder.h"
#include "platform/product.h"
#include "window_hints/window_hints.h"

namespace main_window {

namespace {

// The layout is drawn in twips, 15 to the pixel at 96 dpi.
constexpr int kTwipsPerPixel = 15;
constexpr int px(int twips) { return twips / kTwipsPerPixel; }
wxPoint at(int leftTwips, int topTwips) { return {px(leftTwips), px(topTwips)}; }

const wxColour kBackground(255, 255, 168);

using Handler = void (frmMain::*)();

// In catalogue order.
constexpr std::array<Handler, navigation::kSectionCount> kSectionHandlers{
    &frmMain::imgIntroduction_Click, &frmMain::imgBasics_Click,    &frmMain::imgTextStyles_Click,
    &frmMain::imgParagraphs_Click,   &frmMain::imgImages_Click,    &frmMain::imgImagemaps_Click,
    &frmMain::imgLists_Click,        &frmMain::imgTables_Click,    &frmMain::imgFrames_Click,
    &frmMain::imgForms_Click,        &frmMain::imgSound_Click,     &frmMain::imgVideo_Click,
    &frmMain::imgOntheweb_Click,     &frmMain::imgConclusion_Click,
};

std::filesystem::path fromUtf8(const std::string& text) {
    return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

}  // namespace

frmMain::frmMain(Seams seams)
    : wxFrame(nullptr, wxID_ANY, wxString::FromUTF8(platform::kProductName.data()), wxDefaultPosition,
              wxDefaultSize,
              // No frame at all; the resize and maximize flags only let the
              // window manager maximize it.
              wxBORDER_NONE | wxRESIZE_BORDER | wxMAXIMIZE_BOX, "frmMain"),
      m_seams(std::move(seams)),
      m_display(txtCurText, m_module1, *this) {
    m_folder = m_seams.applicationFolder ? m_seams.applicationFolder : platform::executableFolder();
    SetIcon(art::applicationIcon());
    SetClientSize(788, 585);
    window_hints::keepMaximized(*this);
    createControls();
    txtCurText.onChange([this] { m_display.txtCurText_Change(); });
    // A close request from the system ends the program at once, like Exit.
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { endProgram(); });
}

frmMain::~frmMain() = default;

void frmMain::createControls() {
    for (const navigation::Section& row : navigation::kCatalogue) {
        const int k = row.indicator;
        auto* button = new PictureBox(this, wxString(row.button.data(), row.button.size()),
                                      art::bitmap("section" + std::string(row.code)), at(480, 1200 + 480 * k));
        const wxString caption = wxString::FromUTF8(row.caption.data(), row.caption.size());
        button->onClick(caption, [this, k] { (this->*kSectionHandlers[k])(); });

        optCur[k] = new OptionMark(this, wxString::Format("optCur(%d)", k), caption,
                                   at(2280, 1320 + 480 * k), wxSize(px(240), px(255)));
        optCur[k]->Disable();
    }

    m_browser = lesson_view::WebBrowser::create(this, at(2520, 1200), wxSize(px(8175), px(6735)), m_folder.value_or(""));
    if (m_browser) {
        m_browser->window()->SetName("WebBrowser1");
    } else {
        // The view's part of the program is missing or cannot be loaded: as
        // with a missing page, the one failure the learner is ever shown,
        // before any window, and the end.
        messageBox(std::string(platform::kMissingPageText), platform::kMissingPageStyle,
                   std::string(platform::kMissingPageTitle));
        endProgram();
    }

    new PictureBox(this, "Image16", art::bitmap("banner"), at(480, 360));
    Image1 = new PictureBox(this, "Image1", art::bitmap("logo_mark"), at(6000, 240));

    auto* imgAbout = new PictureBox(this, "imgAbout", art::bitmap("about"), at(9570, 600));
    imgAbout->onClick("About", [this] { imgAbout_Click(); });
    auto* imgExit = new PictureBox(this, "imgExit", art::bitmap("exit"), at(11160, 360));
    imgExit->onClick("Exit", [this] { imgExit_Click(); });
    imgExit->SetToolTip("Exit");
    auto* imgPrevious = new PictureBox(this, "imgPrevious", art::bitmap("previous"), at(4560, 8040));
    imgPrevious->onClick("Previous", [this] { imgPrevious_Click(); });
    auto* imgNext = new PictureBox(this, "imgNext", art::bitmap("next"), at(6600, 8040));
    imgNext->onClick("Next", [this] { imgNext_Click(); });
}

void frmMain::Form_Load() {
    SetBackgroundColour(kBackground);
    navigation::start(txtCurText);

    // Centre the logo mark on the width the window has now, in twips.
    const float pictureWidth = static_cast<float>(Image1->GetSize().x * kTwipsPerPixel);
    const float windowWidth = static_cast<float>(GetSize().x * kTwipsPerPixel);
    const float left = (windowWidth - pictureWidth) / 2;
    Image1->Move(static_cast<int>(std::lround(left / kTwipsPerPixel)), Image1->GetPosition().y);
}

void frmMain::showMaximized() {
    // Maximized before it is first shown: openbox, marco, mutter and xfwm4
    // then map it at its full size, where asked after Show() openbox and
    // xfwm4 showed it at its normal size first. jwm maximizes it just after
    // mapping it either way.
    Maximize();
    Show();
    if (m_browser) m_browser->focus();
}

void frmMain::imgIntroduction_Click() { navigation::chooseSection(txtCurText, 1); }
void frmMain::imgBasics_Click() { navigation::chooseSection(txtCurText, 2); }
void frmMain::imgTextStyles_Click() { navigation::chooseSection(txtCurText, 3); }
void frmMain::imgParagraphs_Click() { navigation::chooseSection(txtCurText, 4); }
void frmMain::imgImages_Click() { navigation::chooseSection(txtCurText, 5); }
void frmMain::imgImagemaps_Click() { navigation::chooseSection(txtCurText, 6); }
void frmMain::imgLists_Click() { navigation::chooseSection(txtCurText, 7); }
void frmMain::imgTables_Click() { navigation::chooseSection(txtCurText, 8); }
void frmMain::imgFrames_Click() { navigation::chooseSection(txtCurText, 9); }
void frmMain::imgForms_Click() { navigation::chooseSection(txtCurText, 10); }
void frmMain::imgSound_Click() { navigation::chooseSection(txtCurText, 11); }
void frmMain::imgVideo_Click() { navigation::chooseSection(txtCurText, 12); }
void frmMain::imgOntheweb_Click() { navigation::chooseSection(txtCurText, 13); }
void frmMain::imgConclusion_Click() { navigation::chooseSection(txtCurText, 14); }
void frmMain::imgNext_Click() { navigation::next(txtCurText); }
void frmMain::imgPrevious_Click() { navigation::previous(txtCurText); }
void frmMain::imgExit_Click() { endProgram(); }

// Modal: returns when the About window has closed.
void frmMain::imgAbout_Click() {
    if (m_seams.showAbout) {
        m_seams.showAbout();
    } else {
        about_window::showAboutWindow();
    }
}

std::optional<std::string> frmMain::applicationFolder() { return m_folder; }

std::optional<std::uintmax_t> frmMain::fileLength(const std::string& path) {
    // Measuring follows links; a folder or a dangling link cannot be measured.
    std::error_code ec;
    const std::filesystem::path file = fromUtf8(path);
    if (!std::filesystem::is_regular_file(file, ec)) return std::nullopt;
    const std::uintmax_t length = std::filesystem::file_size(file, ec);
    if (ec) return std::nullopt;
    return length;
}

void frmMain::navigate(const std::string& path) {
    if (m_browser) m_browser->Navigate(path);
}

// The indicators are one exclusive group: ticking one clears the others.
void frmMain::tickIndicator(int index) {
    OptionMark* ticked = optCur.at(index);
    for (OptionMark* mark : optCur) mark->SetValue(mark == ticked);
}

bool frmMain::messageBox(const std::string& text, int style, const std::string& title) {
    if (m_seams.messageBox) return m_seams.messageBox(text, style, title);
    long flags = wxOK;
    if ((style & platform::kMessageExclamation) == platform::kMessageExclamation) flags |= wxICON_EXCLAMATION;
    // No owner: the main window may not have been shown yet. The generic
    // dialog, because GTK's own message dialog shows no icon.
    wxGenericMessageDialog dialog(nullptr, wxString::FromUTF8(text), wxString::FromUTF8(title), flags);
    dialog.ShowModal();
    return true;
}

void frmMain::endProgram() {
    if (m_seams.endProgram) {
        m_seams.endProgram();
        return;
    }
    // At once: no window is asked, no closing handler runs, and no helper
    // process of the web engine is left behind.
    if (m_browser) m_browser->endEngine();
    std::fflush(nullptr);
    std::_Exit(EXIT_SUCCESS);
}

}  // namespace main_window
