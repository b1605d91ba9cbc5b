#include "section_field.h"

namespace navigation {

void SectionField::write(const std::string& text) {
    if (text == m_text) return;
    m_text = text;
    if (m_onChange) m_onChange();
}

}  // namespace navigation
