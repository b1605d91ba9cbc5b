/*
 * Turns typed characters and wheel movement into zoom commands, and works out the level a command
 * leads to. Only the wheel keeps state between calls, as a running sum of notches; the caller
 * holds the level.
 */
#include "page_zoom.h"

#include <algorithm>

namespace page_zoom {

int after(int level, Command command) {
    switch (command) {
        case Command::In: {
            const auto next = std::upper_bound(kLevels.begin(), kLevels.end(), level);
            return next == kLevels.end() ? kLevels.back() : *next;
        }
        case Command::Out: {
            // The first level not below `level` has a strictly smaller one before it: 100 gives
            // 90, and 105 gives 100.
            const auto next = std::lower_bound(kLevels.begin(), kLevels.end(), level);
            return next == kLevels.begin() ? kLevels.front() : *(next - 1);
        }
        case Command::AsWritten:
            break;
    }
    return kAsWritten;
}

std::optional<Command> forKey(char32_t typed, bool control, bool alt, bool logo) {
    if (!control || alt || logo) return std::nullopt;
    switch (typed) {
        case U'+':
        case U'=':
            return Command::In;
        case U'-':
            return Command::Out;
        case U'0':
            return Command::AsWritten;
        default:
            return std::nullopt;
    }
}

std::optional<Command> Wheel::turned(double notches) {
    // A wheel's notch counts 1; a reversal starts afresh, as a learner who
    // turns back means the other way at once.
    if ((notches > 0) != (m_pending > 0)) m_pending = 0;
    // A turn of 2.5 returns Out and keeps 1.5; a further 0.1 returns Out again and keeps 0.6.
    m_pending += notches;
    if (m_pending <= -1) {
        m_pending += 1;
        return Command::In;
    }
    if (m_pending >= 1) {
        m_pending -= 1;
        return Command::Out;
    }
    return std::nullopt;
}

}  // namespace page_zoom
