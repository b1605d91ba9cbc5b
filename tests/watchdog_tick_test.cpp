// What the watchdog's looks call for, its rules together, fed with what the
// view would have measured every half second: the web process's time on a
// processor and its size, the program's own size, and what the view knows
// of the page on screen.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <vector>

#include "lesson_view/watchdog_tick.h"

namespace {

using namespace std::chrono_literals;
using lesson_view::EngineProcess;
using lesson_view::HangWatch;
using lesson_view::Watchdog;
using lesson_view::WatchdogAct;
using lesson_view::WatchdogLook;
using lesson_view::WatchdogTick;
using Time = HangWatch::Time;

constexpr std::uintmax_t kMiB = std::uintmax_t(1) << 20;
constexpr std::int64_t kWebProcess = 40;
constexpr std::int64_t kNetworkProcess = 41;

struct Case {
    const char* name;
    std::uintmax_t webMiB;     // what the web process holds throughout
    std::uintmax_t gainedMiB;  // what the program holds more from `gainedAt` on
    Time gainedAt;
    double share;         // of a processor the web process takes
    bool answers = true;  // the page on screen answers each probe before the next look
    bool lesson = true;   // a lesson on screen, not the blank first view
    bool chosen = false;  // the learner chose it at the start: it is coming up
    // What the looks called for.
    WatchdogAct firstAct;                     // at the first look
    bool closelyAtFirst = false;              // memory watched closely after the first look
    std::optional<Time> restAt;               // the first look that puts the hidden pages to rest
    std::optional<Time> stopAt;               // the look that stops the engine
    WatchdogAct stop = WatchdogAct::nothing;  // and why
};

struct Seen {
    WatchdogAct firstAct = WatchdogAct::nothing;
    bool closelyAtFirst = false;
    std::optional<Time> restAt;
    std::optional<Time> stopAt;
    WatchdogAct stop = WatchdogAct::nothing;
};

// The web process, and a network process past the bound, busy, which
// counts for nothing.
std::vector<EngineProcess> engineAt(Time at, const Case& c) {
    return {{kWebProcess, true, Time(std::int64_t(double(at.count()) * c.share)), c.webMiB * kMiB},
            {kNetworkProcess, false, at, 1536 * kMiB}};
}

// Looks every half second for 12 s, until one stops the engine.
Seen looks(const Case& c) {
    Watchdog watchdog(0us);
    if (c.chosen) watchdog.hang().learnerAsked(0us, engineAt(0us, c));
    Seen seen;
    for (Time at = HangWatch::kLookPeriod; at <= 12s; at += HangWatch::kLookPeriod) {
        WatchdogLook look;
        look.at = at;
        look.engine = engineAt(at, c);
        look.program = (200 + (at >= c.gainedAt ? c.gainedMiB : 0)) * kMiB;
        look.lesson = c.lesson;
        const WatchdogTick tick = watchdog.look(look);
        if (at == HangWatch::kLookPeriod) {
            seen.firstAct = tick.act;
            seen.closelyAtFirst = tick.lookClosely;
        }
        if (tick.restHiddenPages && !seen.restAt) seen.restAt = at;
        if (tick.act == WatchdogAct::stopForMemory || tick.act == WatchdogAct::stopHung) {
            seen.stopAt = at;
            seen.stop = tick.act;
            return seen;
        }
        if (tick.act == WatchdogAct::probe && c.answers) watchdog.hang().probeAnswered();
    }
    return seen;
}

TEST(WatchdogTick, memoryWinsThenAHangThenThePagesOutOfSight) {
    const auto nothing = WatchdogAct::nothing;
    const auto probe = WatchdogAct::probe;
    const auto memory = WatchdogAct::stopForMemory;
    const auto hung = WatchdogAct::stopHung;
    // The cases laid out as a table, two lines each.
    // clang-format off
    const std::vector<Case> cases = {
        // name                          web  gained at  share answers lesson chosen
        //                                    first act  closely  rest at  stop at  why
        {"a lesson at rest",             200, 0, 0s, 0.0, true, true, false,
                                              probe,  false, {}, {}, nothing},
        {"past half the bound",          600, 0, 0s, 0.0, true, true, false,
                                              probe,  true,  {}, {}, nothing},
        // Stopped at once, and sent no probe.
        {"past the bound",               1100, 0, 0s, 0.0, true, true, false,
                                              memory, false, {}, 500ms, memory},
        {"past the bound with what the program gained", 700, 400, 1s, 0.0, true, true, false,
                                              probe,  true,  {}, 1s, memory},
        {"hangs and is past the bound",  1100, 0, 0s, 1.0, false, true, true,
                                              memory, false, {}, 500ms, memory},
        {"hangs, just chosen",           200, 0, 0s, 1.0, false, true, true,
                                              probe,  false, 4s, 4s, hung},
        {"hangs, long up",               200, 0, 0s, 1.0, false, true, false,
                                              probe,  false, 2500ms, 11s, hung},
        // The bound is judged first: the engine is not found busy then.
        {"hangs, and passes the bound as it is found hung", 200, 900, 4s, 1.0, false, true, true,
                                              probe,  false, {}, 4s, memory},
        // The page on screen answers: what keeps the engine busy is out of sight.
        {"a page out of sight computes", 200, 0, 0s, 1.0, true, true, false,
                                              probe,  false, 2500ms, {}, nothing},
        {"one computes while the page chosen comes up", 200, 0, 0s, 1.0, true, true, true,
                                              probe,  false, 4s, {}, nothing},
        // The blank first view is sent no probe; its memory is judged all the same.
        {"no lesson on screen, busy",    200, 0, 0s, 1.0, false, false, false,
                                              nothing, false, 2500ms, {}, nothing},
        {"no lesson on screen, past the bound", 1100, 0, 0s, 0.0, false, false, false,
                                              memory, false, {}, 500ms, memory},
    };
    // clang-format on
    for (const Case& c : cases) {
        const Seen seen = looks(c);
        EXPECT_EQ(seen.firstAct, c.firstAct) << c.name;
        EXPECT_EQ(seen.closelyAtFirst, c.closelyAtFirst) << c.name;
        EXPECT_EQ(seen.restAt, c.restAt) << c.name;
        EXPECT_EQ(seen.stopAt, c.stopAt) << c.name;
        EXPECT_EQ(seen.stop, c.stop) << c.name;
    }
}

}  // namespace
