// The commands that change the current section. Each one only writes the
// current-section field; the field's change handler does the rest.
#pragma once

#include "section_field.h"

namespace navigation {

// Writes the section code of catalogue row `number` (1 ... 14).
void chooseSection(SectionField& txtCurText, int number);

// value + 1, written as short decimal text, unless that passes 14.
void next(SectionField& txtCurText);

// value - 1, written as short decimal text, unless that drops below 1.
void previous(SectionField& txtCurText);

// Start-up: writes "01".
void start(SectionField& txtCurText);

}  // namespace navigation
