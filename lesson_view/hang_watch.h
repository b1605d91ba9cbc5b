// The watchdog's judgement of whether the page on screen hangs, from what
// it measured at each look and what the view told it, so that its rules are
// tested without an engine. A trifling script (the probe) goes to the page;
// the page hangs when the web process has run too long without answering.
//
// That time is the web process's time on a processor, not the clock's: a
// page that hangs computes, while one on a machine too busy to run it only
// waits its turn, and must not be stopped. WebKit's own responsiveness
// timer is a clock, so it only chooses the shorter bound.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "watchdog.h"

namespace lesson_view {

enum class HangVerdict {
    fine,
    probe,  // send the page on screen a probe now
    stop,   // the page on screen hangs: stop the web process
};

class HangWatch {
public:
    using Time = std::chrono::microseconds;  // on a steady clock

    // How often the watchdog looks.
    static constexpr std::chrono::milliseconds kLookPeriod{500};
    // How long the page on screen may leave the probe unanswered. While the
    // learner waits for it (a section just chosen, or loaded again in front
    // of them, until it has been up for kComingUp), 3 s: a page that does
    // not come up in that time is, to a beginner, hung. Otherwise what runs
    // is nobody's wait (a long one-off computation, a page's timer) and gets
    // 10 s. Once input (or a load) has waited 3 s for the page, by WebKit's
    // own measure, the learner is waiting for it too, and 3 s is the bound.
    static constexpr Time kAwaitedLimit{3'000'000};
    static constexpr Time kUnawaitedLimit{10'000'000};
    static constexpr Time kComingUp{2'000'000};

    explicit HangWatch(Time start) : m_lookedAt(start) {}

    // A look at the engine's processes. `responsive`: WebKit's own word on
    // the web process; `loading`: the page on screen loads; `probeable`: a
    // page is on screen to send a probe to (a probe verdict counts as sent).
    HangVerdict look(Time at, const std::vector<EngineProcess>& engine, bool responsive, bool loading,
                     bool probeable);

    void probeAnswered() {
        m_probeOut = false;
        m_dialogAsked = false;
    }
    // A page asked for an alert or question: until the probe is next
    // answered all the time counts, as a clock's. An alert loop put away runs
    // on the view's at-once answers and takes next to no processor time in
    // the web process, and an alert left on screen holds the page as a hang
    // does.
    void dialogAsked() { m_dialogAsked = true; }
    // The web process was stopped, or the view gave up on the engine: no
    // probe is out any more.
    void engineStopped() { m_probeOut = false; }

    // The learner has just asked for the page on screen: it comes up, or it
    // is hung. A probe already out counts from now, with the shorter bound.
    void learnerAsked(Time at, const std::vector<EngineProcess>& engine);
    // The page on screen has loaded: it is coming up until kComingUp later.
    void pageUp(Time at) { m_upSince = at; }

    void setLimits(Time awaited, Time otherwise, Time at, bool loading);
    bool learnerWaits(Time at, bool loading) const {
        return loading || (m_upSince && at - *m_upSince < kComingUp);
    }

private:
    Time ranSinceLastLook(Time at, const std::vector<EngineProcess>& engine);

    bool m_probeOut = false;  // a probe sent and not yet answered
    Time m_probeRan{0};       // how long the web process has run since it was sent
    Time m_probeLimit = kAwaitedLimit;
    Time m_awaitedLimit = kAwaitedLimit;  // the tests may give more
    Time m_unawaitedLimit = kUnawaitedLimit;
    bool m_dialogAsked = false;
    Time m_lookedAt;
    std::optional<Time> m_upSince;  // when the page on screen came up
    // The web processes' time on a processor when the watchdog last looked.
    std::vector<std::pair<std::int64_t, Time>> m_runTimes;
};

}  // namespace lesson_view
