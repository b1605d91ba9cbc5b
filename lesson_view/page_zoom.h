// The lesson view's page zoom, as a browser has it: a ladder of levels from
// half size to three times, one step a command, the same level for every
// page until the program ends. Display-free: which key or wheel turn is
// which command, and where a command leads from any level.
#pragma once

#include <array>
#include <optional>

namespace page_zoom {

// In per cent, smallest first; 100 is the page as written.
inline constexpr std::array<int, 12> kLevels{50,  67,  80,  90,  100, 110,
                                             125, 150, 175, 200, 250, 300};
inline constexpr int kAsWritten = 100;

enum class Command { In, Out, AsWritten };

// The level `command` leads to from `level`: the next level of the ladder
// above it or below it (from a level between two, the nearer one in that
// direction), none past either end; a level off the ladder comes back onto
// it.
int after(int level, Command command);

// The command of a key pressed with Ctrl (and perhaps Shift, which some
// layouts need for "+"), by the character the key types: "+" and "=" in,
// "-" out, "0" back to the page as written, on the main keys and the keypad
// alike. Nothing for any other key, or with Alt or a logo key held.
std::optional<Command> forKey(char32_t typed, bool control, bool alt, bool logo);

// A mouse wheel turned with Ctrl held: one command for each notch, away from
// the reader (up) zooming in. Fine-grained scrolling (a touchpad's) adds up
// until it makes a notch.
class Wheel {
public:
    // `notches`: how far this event turned, positive toward the reader
    // (down), as GTK's smooth scrolling counts it. At most one command; the
    // rest of a larger turn is kept for the next.
    std::optional<Command> turned(double notches);

private:
    double m_pending = 0;
};

}  // namespace page_zoom
