// The section display: turns every change of the current-section field into
// what the learner sees.
#pragma once

#include <string>

#include "module1.h"
#include "platform.h"
#include "section_field.h"

namespace navigation {

// "<folder>/<code>.dat", joined with a forward slash on every platform.
std::string pageFilePath(const std::string& folder, const std::string& code);

class SectionDisplay {
public:
    SectionDisplay(SectionField& txtCurText, Module1& module, Platform& platform);

    // The field's change handler. Resolves the section, ticks its indicator,
    // checks that its page file can be measured and navigates to it, or
    // shows the missing-page message and ends the program. Never throws.
    void txtCurText_Change();

private:
    void showFailureAndEnd();

    SectionField& m_txtCurText;
    Module1& m_module;
    Platform& m_platform;
};

}  // namespace navigation
