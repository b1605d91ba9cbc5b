#include "commands.h"

#include "catalogue.h"
#include "numeric_text.h"

namespace navigation {

void chooseSection(SectionField& txtCurText, int number) {
    txtCurText.write(std::string(section(number).code));
}

void next(SectionField& txtCurText) {
    const double x = numericValue(txtCurText.text()) + 1;
    if (x > kSectionCount) return;
    txtCurText.write(shortDecimalText(x));
}

void previous(SectionField& txtCurText) {
    const double x = numericValue(txtCurText.text()) - 1;
    if (x < 1) return;
    txtCurText.write(shortDecimalText(x));
}

void start(SectionField& txtCurText) { txtCurText.write("01"); }

}  // namespace navigation
