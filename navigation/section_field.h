// The current-section field txtCurText: one text value whose change
// notification runs synchronously inside the write that changed it.
#pragma once

#include <functional>
#include <string>

namespace navigation {

class SectionField {
public:
    const std::string& text() const { return m_text; }

    // Stores the text. If it differs from the text held before, the change
    // handler runs once, before write() returns; a write of the same text
    // notifies nobody.
    void write(const std::string& text);

    void onChange(std::function<void()> handler) { m_onChange = std::move(handler); }

private:
    std::string m_text;  // empty when created
    std::function<void()> m_onChange;
};

}  // namespace navigation
