// The watchdog's rules, fed with what it would have measured: a look every
// half second at the engine's processor time and at the memory of the web
// process and of the program.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "lesson_view/watchdog.h"

namespace {

using namespace std::chrono_literals;
using lesson_view::EngineSample;
using lesson_view::EngineVerdict;
using lesson_view::EngineWatch;

constexpr std::uintmax_t MiB = std::uintmax_t(1) << 20;

// A look: at `at`, the engine has run `ran` in all; memory in MiB.
struct Look {
    std::chrono::milliseconds at;
    std::chrono::milliseconds ran;
    std::uintmax_t webMiB = 200;
    std::uintmax_t programMiB = 150;
    bool learnerWaits = false;
};

// The engine running `share` of a processor from `from` for `length`, looked at every half second.
std::vector<Look> steady(std::chrono::milliseconds from, std::chrono::milliseconds length, double share,
                         std::chrono::milliseconds ranBefore = 0ms) {
    std::vector<Look> looks;
    for (auto t = 0ms; t <= length; t += 500ms)
        looks.push_back({from + t, ranBefore + std::chrono::milliseconds(std::int64_t(t.count() * share))});
    return looks;
}

struct Case {
    const char* name;
    std::vector<Look> looks;
    EngineVerdict last;                 // the verdict at the last look
    bool hiddenPagesStoppedBefore = false;  // any look before the last asked to stop them
};

EngineVerdict run(EngineWatch& watch, const Look& l) {
    return watch.look({l.at, l.ran, l.webMiB * MiB, l.programMiB * MiB, l.learnerWaits});
}

TEST(EngineWatch, judgesByWhatItMeasured) {
    std::vector<Case> cases = {
        {"at rest", steady(0ms, 10s, 0.01), EngineVerdict::fine},
        {"half a processor for two seconds", steady(0ms, 2s, 0.5), EngineVerdict::stopHiddenPages},
        {"eight workers", steady(0ms, 2s, 8.0), EngineVerdict::stopHiddenPages},
        {"busy, but not for two seconds yet", steady(0ms, 1500ms, 8.0), EngineVerdict::fine},
        {"a little under half", steady(0ms, 10s, 0.45), EngineVerdict::fine},
        {"the memory bound", {{0ms, 0ms, 1024, 150}, {500ms, 0ms, 1025, 150}}, EngineVerdict::stopForMemory},
        {"under it", {{0ms, 0ms, 1000, 150}, {500ms, 0ms, 1024, 150}}, EngineVerdict::fine},
        // What the program gained since the engine started counts with the
        // web process; what it held before does not.
        {"the program grows", {{0ms, 0ms, 200, 150}, {500ms, 0ms, 900, 300}}, EngineVerdict::stopForMemory},
        {"the program was large already", {{0ms, 0ms, 200, 900}, {500ms, 0ms, 900, 900}}, EngineVerdict::fine},
    };
    // A page that loads is busy; only once it has come up does the time count.
    std::vector<Look> loading = steady(0ms, 3s, 1.0);
    for (Look& l : loading) l.learnerWaits = l.at < 2s;
    cases.push_back({"loading, then up for a second", loading, EngineVerdict::fine});
    std::vector<Look> longer = steady(0ms, 4s, 1.0);
    for (Look& l : longer) l.learnerWaits = l.at < 2s;
    cases.push_back({"loading, then busy for two seconds once up", longer, EngineVerdict::stopHiddenPages});
    // Busy loops with rests between them: the time counts across the rests.
    cases.push_back({"bursts with rests", {{0ms, 0ms}, {500ms, 500ms}, {1s, 500ms}, {1500ms, 1s}, {2s, 1500ms}},
                     EngineVerdict::stopHiddenPages});
    // The web process ended and another began: its time starts from naught.
    std::vector<Look> restarted = steady(0ms, 1s, 1.0, 5s);
    for (const Look& l : steady(1500ms, 1s, 1.0)) restarted.push_back(l);
    cases.push_back({"a new web process", restarted, EngineVerdict::fine});

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EngineWatch watch;
        bool stopped = false;
        for (std::size_t i = 0; i + 1 < c.looks.size(); ++i)
            stopped = run(watch, c.looks[i]) == EngineVerdict::stopHiddenPages || stopped;
        EXPECT_EQ(run(watch, c.looks.back()), c.last);
        EXPECT_EQ(stopped, c.hiddenPagesStoppedBefore);
    }
}

// Once the pages out of sight have gone, the engine gets a new two seconds
// before they are judged again (pages out of sight chosen since, say).
TEST(EngineWatch, countsAfreshOnceThePagesOutOfSightHaveGone) {
    EngineWatch watch;
    const std::vector<Look> busy = steady(0ms, 5s, 2.0);
    std::vector<EngineVerdict> verdicts;
    for (const Look& l : busy) {
        verdicts.push_back(run(watch, l));
        if (verdicts.back() == EngineVerdict::stopHiddenPages) watch.hiddenPagesStopped();
    }
    const std::vector<EngineVerdict> expected = {
        EngineVerdict::fine, EngineVerdict::fine, EngineVerdict::fine, EngineVerdict::fine,
        EngineVerdict::stopHiddenPages,  // at 2 s
        EngineVerdict::fine, EngineVerdict::fine, EngineVerdict::fine, EngineVerdict::fine,
        EngineVerdict::stopHiddenPages,  // at 4.5 s: 2 s since the first look after
        EngineVerdict::fine};
    EXPECT_EQ(verdicts, expected);
}

// What a look found among the engine's processes: only the web processes,
// which run the pages, count; the network process is none of a page's
// doing, however much it holds (its caches, a download's buffers).
TEST(EngineWatch, judgesTheWebProcessesOnly) {
    using lesson_view::EngineProcess;
    using lesson_view::sampleOf;
    struct SampleCase {
        const char* name;
        std::vector<EngineProcess> engine;
        std::uintmax_t largest;
        std::chrono::microseconds time;
        EngineVerdict verdict;
    };
    const std::vector<SampleCase> cases = {
        {"a web process",
         {{10, true, 3s, 300 * MiB}},
         300 * MiB, 3s, EngineVerdict::fine},
        {"the network process past the bound",
         {{10, true, 1s, 300 * MiB}, {11, false, 40s, 1200 * MiB}},
         300 * MiB, 1s, EngineVerdict::fine},
        {"a web process past the bound",
         {{10, true, 1s, 1100 * MiB}, {11, false, 1s, 100 * MiB}},
         1100 * MiB, 1s, EngineVerdict::stopForMemory},
        {"two web processes, the larger counts",
         {{10, true, 1s, 100 * MiB}, {12, true, 2s, 700 * MiB}, {11, false, 1s, 900 * MiB}},
         700 * MiB, 3s, EngineVerdict::fine},
        {"one that could not be read",
         {{10, true, std::nullopt, std::nullopt}, {12, true, 2s, 100 * MiB}},
         100 * MiB, 2s, EngineVerdict::fine},
    };
    for (const SampleCase& c : cases) {
        SCOPED_TRACE(c.name);
        const EngineSample sample = sampleOf(c.engine, 1000ms, 150 * MiB, false);
        EXPECT_EQ(sample.largestWebProcess, c.largest);
        EXPECT_EQ(sample.engineTime, c.time);
        EXPECT_EQ(sample.program, 150 * MiB);
        EngineWatch watch;
        EXPECT_EQ(watch.look(sample), c.verdict);
    }
}

}  // namespace
