#include "module1.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "catalogue.h"
#include "numeric_text.h"

namespace navigation {

bool Module1::SelectSection(const std::string& text, Platform& platform) {
    // Exact text comparison against "1" ... "14": "01" or "5.0" select nothing.
    for (const Section& row : kCatalogue) {
        if (text == std::to_string(row.number)) {
            m_strCurFile = row.code;
            break;
        }
    }

    // The indicator follows the value, rounded half to even, as a 16-bit
    // signed index.
    const double index = std::nearbyint(numericValue(text) - 1);
    if (!(index >= std::numeric_limits<std::int16_t>::min() &&
          index <= std::numeric_limits<std::int16_t>::max())) {
        return false;
    }
    const int i = static_cast<int>(index);
    if (i < 0 || i >= kSectionCount) return false;
    platform.tickIndicator(i);
    return true;
}

}  // namespace navigation
