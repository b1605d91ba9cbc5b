// The current section code and the procedure that selects a section.
#pragma once

#include <string>

#include "platform.h"

namespace navigation {

class Module1 {
public:
    // The code ("01" ... "14") of the section last selected; empty until the
    // first selection.
    const std::string& strCurFile() const { return m_strCurFile; }

    // `text` is a short decimal text. Sets strCurFile when the text names a
    // section, then ticks the indicator its value points at. Returns false
    // when the indicator step failed (no such indicator); the code step has
    // taken effect by then.
    bool SelectSection(const std::string& text, Platform& platform);

private:
    std::string m_strCurFile;
};

}  // namespace navigation
