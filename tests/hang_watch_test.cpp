// The hang watch's rules, fed with what the watchdog would have measured:
// a look every half second at the web process's time on a processor, and
// what the view tells it (a section chosen, the probe answered, a dialog).
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <vector>

#include "lesson_view/hang_watch.h"

namespace {

using namespace std::chrono_literals;
using lesson_view::EngineProcess;
using lesson_view::HangVerdict;
using lesson_view::HangWatch;
using Time = HangWatch::Time;

constexpr std::int64_t kWebProcess = 40;
constexpr std::int64_t kNetworkProcess = 41;

// A page on screen from the start, looked at every half second for 30 s.
struct Case {
    const char* name;
    double share;                    // of a processor the web process takes
    std::optional<Time> computesFor;  // after which it answers; none: it never does
    bool chosen = false;             // the learner chose it at the start: it is coming up
    bool loading = false;            // it loads throughout
    bool dialog = false;             // it asked for an alert at the start
    bool found = true;               // the web process can be read
    bool responsive = true;          // WebKit's own word
    Time limits{0};                  // both bounds, as the tests give them; 0: the program's own
    std::optional<Time> stoppedAt;   // the look that stops it; none: it is not stopped
};

// The web process (and the network process, busy, which counts for nothing) at `at`.
std::vector<EngineProcess> engineAt(Time at, double share, bool found) {
    if (!found) return {{kNetworkProcess, false, at, 50u << 20}};
    return {{kWebProcess, true, Time(std::int64_t(double(at.count()) * share)), 200u << 20},
            {kNetworkProcess, false, at, 50u << 20}};
}

std::optional<Time> firstStop(const Case& c) {
    HangWatch watch(0us);
    if (c.limits.count()) watch.setLimits(c.limits, c.limits, 0us, c.loading);
    if (c.chosen) watch.learnerAsked(0us, engineAt(0us, c.share, c.found));
    if (c.dialog) watch.dialogAsked();
    Time ran{0};  // what the page has computed, once a probe waits
    for (Time at = HangWatch::kLookPeriod; at <= 30s; at += HangWatch::kLookPeriod) {
        const double share = c.computesFor && ran >= *c.computesFor ? 0.0 : c.share;
        const HangVerdict verdict = watch.look(at, engineAt(at, share, c.found), c.responsive, c.loading, true);
        if (verdict == HangVerdict::stop) return at;
        ran += HangWatch::kLookPeriod;
        if (c.computesFor && ran >= *c.computesFor) watch.probeAnswered();
    }
    return std::nullopt;
}

TEST(HangWatch, stopsAPageOnlyWhenItsProcessRanTooLongUnanswered) {
    const std::vector<Case> cases = {
        // The probe goes at the first look, and each look after adds its half
        // second: past 3 s, or 10 s when nobody waits.
        {"computes without end, just chosen", 1.0, std::nullopt, true, false, false, true, true, 0us, 4s},
        {"computes without end, long up", 1.0, std::nullopt, false, false, false, true, true, 0us, 11s},
        {"computes without end while it loads", 1.0, std::nullopt, false, true, false, true, true, 0us, 4s},
        {"half a processor, just chosen", 0.5, std::nullopt, true, false, false, true, true, 0us, 7s},
        {"five seconds of work, just chosen", 1.0, 5s, true, false, false, true, true, 0us, 4s},
        {"five seconds of work, long up", 1.0, 5s, false, false, false, true, true, 0us, std::nullopt},
        {"five seconds of work given more room", 1.0, 5s, true, false, false, true, true, 20s, std::nullopt},
        {"given more room, without end", 1.0, std::nullopt, true, false, false, true, true, 20s, 21s},
        {"given a second, without end", 1.0, std::nullopt, true, false, false, true, true, 1s, 2s},
        {"answers in time", 1.0, 500ms, true, false, false, true, true, 0us, std::nullopt},
        // A machine too busy to run it: no time on a processor, not hung.
        {"starved, just chosen", 0.0, std::nullopt, true, false, false, true, true, 0us, std::nullopt},
        {"starved, long up", 0.0, std::nullopt, false, false, false, true, true, 0us, std::nullopt},
        {"starved, given a second", 0.0, std::nullopt, true, false, false, true, true, 1s, std::nullopt},
        // What counts as the clock's time.
        {"an alert left open, just chosen", 0.0, std::nullopt, true, false, true, true, true, 0us, 4s},
        {"an alert loop, long up", 0.0, std::nullopt, false, false, true, true, true, 0us, 11s},
        // Put away, where the view answers each alert at once: the web
        // process runs a little, between the answers.
        {"an alert loop out of sight, a page just chosen", 0.2, std::nullopt, true, false, true, true, true, 0us, 4s},
        {"no web process found", 0.0, std::nullopt, false, false, false, false, true, 0us, 11s},
        // WebKit has seen input wait 3 s: the learner waits.
        {"unresponsive, long up", 1.0, std::nullopt, false, false, false, true, false, 0us, 4s},
        {"unresponsive but starved", 0.0, std::nullopt, false, false, false, true, false, 0us, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<Time> stop = firstStop(c);
        EXPECT_EQ(stop, c.stoppedAt);
    }
}

// Looks at `watch` every half second from `from` to `to`, the web process
// computing without end; the time of the look that stops it.
std::optional<Time> lookUntilStopped(HangWatch& watch, Time from, Time to) {
    for (Time at = from; at <= to; at += HangWatch::kLookPeriod)
        if (watch.look(at, engineAt(at, 1.0, true), true, false, true) == HangVerdict::stop) return at;
    return std::nullopt;
}

// A section chosen while the probe waits: the page has to come up now, so
// its time counts from then, with the shorter bound.
TEST(HangWatch, aSectionChosenWhileTheProbeWaitsCountsAfreshWithTheShorterBound) {
    HangWatch watch(0us);
    EXPECT_EQ(lookUntilStopped(watch, 500ms, 4s), std::nullopt);  // long up: 3.5 s of 10
    watch.learnerAsked(4s, engineAt(4s, 1.0, true));
    EXPECT_EQ(lookUntilStopped(watch, 4500ms, 30s), Time(7500ms));
}

// The program itself held up (its timers late): a look counts at most one
// and a half periods, whatever the process ran meanwhile.
TEST(HangWatch, aLateLookCountsNoMoreThanAPeriodAndAHalf) {
    HangWatch watch(0us);
    watch.learnerAsked(0us, {});
    ASSERT_EQ(watch.look(500ms, engineAt(500ms, 1.0, true), true, false, true), HangVerdict::probe);
    EXPECT_EQ(watch.look(2500ms, engineAt(2500ms, 1.0, true), true, false, true), HangVerdict::fine);
    EXPECT_EQ(watch.look(3000ms, engineAt(3000ms, 1.0, true), true, false, true), HangVerdict::fine);
    // 1.25 s counted of 2.5 s run: the bound is reached only by looks to come.
    EXPECT_EQ(lookUntilStopped(watch, 3500ms, 30s), Time(5000ms));
}

// A new web process (the engine started again) counts all of its time since
// the last look, at most the time that passed; no probe goes without a page.
TEST(HangWatch, probesOnlyAPageAndCountsANewProcessFromItsStart) {
    HangWatch watch(0us);
    EXPECT_EQ(watch.look(500ms, engineAt(500ms, 1.0, true), true, false, false), HangVerdict::fine);
    EXPECT_EQ(watch.look(1s, engineAt(1s, 1.0, true), true, true, true), HangVerdict::probe);
    // Another web process, which has run 20 s already by its clock.
    std::vector<EngineProcess> other = {{kWebProcess + 2, true, 20s, 100u << 20}};
    for (Time at = 1500ms; at <= 3500ms; at += 500ms) {
        other[0].time = *other[0].time + 500ms;
        EXPECT_EQ(watch.look(at, other, true, false, true), HangVerdict::fine) << at.count();
    }
    other[0].time = *other[0].time + 500ms;
    EXPECT_EQ(watch.look(4s, other, true, false, true), HangVerdict::fine);  // 3 s: at the bound
    other[0].time = *other[0].time + 500ms;
    EXPECT_EQ(watch.look(4500ms, other, true, false, true), HangVerdict::stop);
}

// The page is coming up for two seconds after it loaded or was chosen.
TEST(HangWatch, theLearnerWaitsWhileAPageLoadsAndJustAfter) {
    HangWatch watch(0us);
    EXPECT_FALSE(watch.learnerWaits(5s, false));
    EXPECT_TRUE(watch.learnerWaits(5s, true));
    watch.pageUp(5s);
    EXPECT_TRUE(watch.learnerWaits(6999ms, false));
    EXPECT_FALSE(watch.learnerWaits(7s, false));
    watch.learnerAsked(10s, {});
    EXPECT_TRUE(watch.learnerWaits(11s, false));
    EXPECT_FALSE(watch.learnerWaits(12s, false));
}

}  // namespace
