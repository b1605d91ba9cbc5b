/*
 * Checks the page zoom's arithmetic with plain values, no view or window needed. One function maps
 * a level and a command to the next level, another maps a typed character and its modifiers to a
 * command or to nothing, and a wheel object turns scrolling into commands. Only the wheel keeps
 * state between calls, so its cases are sequences of turns.
 */
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "lesson_view/page_zoom.h"

namespace {

using page_zoom::Command;

TEST(PageZoom, eachCommandStepsAlongTheLadderAndStopsAtItsEnds) {
    struct Case {
        int level;
        Command command;
        int expected;
    };
    // In picks the next ladder level above and Out the next below, held between 50 and 300. A
    // level outside that range is pulled to the nearer end whatever the step, so In takes 400 down
    // to 300 and Out takes 30 up to 50.
    const Case cases[] = {
        {100, Command::In, 110},
        {110, Command::In, 125},
        {175, Command::In, 200},
        {250, Command::In, 300},
        {300, Command::In, 300},
        {100, Command::Out, 90},
        {67, Command::Out, 50},
        {50, Command::Out, 50},
        {300, Command::Out, 250},
        {200, Command::AsWritten, 100},
        {50, Command::AsWritten, 100},
        // Off the ladder (a level set some other way): onto it.
        {105, Command::In, 110},
        {105, Command::Out, 100},
        {30, Command::In, 50},
        {30, Command::Out, 50},
        {400, Command::Out, 300},
        {400, Command::In, 300},
    };
    for (const Case& c : cases)
        EXPECT_EQ(page_zoom::after(c.level, c.command), c.expected)
            << c.level << " % and command " << static_cast<int>(c.command);
}

TEST(PageZoom, fromAsWrittenToEitherEndAndBackVisitsEveryLevel) {
    // Each loop ends only on reaching exactly 300 or 50, so these numbers must change along with
    // the ladder's ends.
    std::vector<int> up{100}, down{100};
    while (up.back() != 300) up.push_back(page_zoom::after(up.back(), Command::In));
    while (down.back() != 50) down.push_back(page_zoom::after(down.back(), Command::Out));
    EXPECT_EQ(up, (std::vector<int>{100, 110, 125, 150, 175, 200, 250, 300}));
    EXPECT_EQ(down, (std::vector<int>{100, 90, 80, 67, 50}));
}

TEST(PageZoom, keysWithCtrlOnly) {
    struct Case {
        char32_t typed;
        bool control, alt, logo;
        std::optional<Command> expected;
    };
    // Ctrl must be held without Alt or the logo key. The match is on the character typed: '='
    // zooms in like '+', but '_' does not zoom out like '-'.
    const Case cases[] = {
        {U'+', true, false, false, Command::In},   {U'=', true, false, false, Command::In},
        {U'-', true, false, false, Command::Out},  {U'0', true, false, false, Command::AsWritten},
        {U'+', false, false, false, std::nullopt},  // typing a plus sign
        {U'0', false, false, false, std::nullopt}, {U'-', true, true, false, std::nullopt},
        {U'=', true, false, true, std::nullopt},   {U'9', true, false, false, std::nullopt},
        {U'a', true, false, false, std::nullopt},  {U'_', true, false, false, std::nullopt},
        {0, true, false, false, std::nullopt},  // a key that types nothing
    };
    for (const Case& c : cases)
        EXPECT_EQ(page_zoom::forKey(c.typed, c.control, c.alt, c.logo), c.expected)
            << "U+" << std::hex << static_cast<unsigned>(c.typed) << " ctrl " << c.control
            << " alt " << c.alt << " logo " << c.logo;
}

TEST(PageZoom, wheelNotchesAndFineScrollingAddUp) {
    struct Case {
        const char* what;
        std::vector<double> turns;
        std::vector<std::optional<Command>> expected;
    };
    const auto in = Command::In, out = Command::Out;
    const std::optional<Command> none;
    // Negative turns zoom in. A turn of -2 gives one command and keeps -1, so a further -0.1 gives
    // the second; after 0.75, a turn of -0.5 starts again from nothing, and the next -0.5
    // completes the notch.
    const Case cases[] = {
        {"a notch up, a notch down", {-1, 1}, {in, out}},
        {"quarter notches", {0.25, 0.25, 0.25, 0.25, 0.25}, {none, none, none, out, none}},
        {"two notches at once: one now, one kept", {-2, -0.1}, {in, in}},
        {"turning back forgets the other way", {0.75, -0.5, -0.5}, {none, none, in}},
        {"nothing turned", {0, 0}, {none, none}},
    };
    for (const Case& c : cases) {
        // A new wheel for each case, since a remainder such as the fifth quarter notch would
        // otherwise count towards the next.
        page_zoom::Wheel wheel;
        std::vector<std::optional<Command>> got;
        for (double turn : c.turns) got.push_back(wheel.turned(turn));
        EXPECT_EQ(got, c.expected) << c.what;
    }
}

}  // namespace
