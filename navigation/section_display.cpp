#include "section_display.h"

#include <optional>

#include "numeric_text.h"
#include "platform/product.h"

namespace navigation {

std::string pageFilePath(const std::string& folder, const std::string& code) {
    return folder + "/" + code + ".dat";
}

SectionDisplay::SectionDisplay(SectionField& txtCurText, Module1& module, Platform& platform)
    : m_txtCurText(txtCurText), m_module(module), m_platform(platform) {}

// Every step runs with errors suppressed. A failing step is abandoned and the
// display goes on where a failure of that step leads:
//   reading, converting, selecting  -> measuring the page file
//   measuring the page file         -> the missing-page message
//   navigating                      -> the end, silently
//   showing the message             -> the program end
void SectionDisplay::txtCurText_Change() {
    try {
        const std::string s = shortDecimalText(numericValue(m_txtCurText.text()));
        m_module.SelectSection(s, m_platform);
    } catch (...) {
    }

    std::string path;
    bool measured = false;
    try {
        if (const std::optional<std::string> folder = m_platform.applicationFolder()) {
            path = pageFilePath(*folder, m_module.strCurFile());
            measured = m_platform.fileLength(path).has_value();
        }
    } catch (...) {
        measured = false;
    }
    if (!measured) {
        showFailureAndEnd();
        return;
    }

    try {
        m_platform.navigate(path);
    } catch (...) {
    }
}

void SectionDisplay::showFailureAndEnd() {
    try {
        m_platform.messageBox(std::string(platform::kMissingPageText), platform::kMissingPageStyle,
                              std::string(platform::kMissingPageTitle));
    } catch (...) {
    }
    m_platform.endProgram();
}

}  // namespace navigation
