// The watchdog's judgement of the engine, from what it measured at each
// look and nothing else, so that its rules are tested without an engine:
// when the pages have to be stopped for memory, and when the pages out of
// sight have to be stopped because the engine keeps computing.
#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

namespace lesson_view {

// One of the engine's helper processes as a look found it: a web process
// runs the pages; the others (the network process) do not, and are none of
// a page's doing.
struct EngineProcess {
    std::int64_t id = 0;
    bool runsPages = false;
    std::optional<std::chrono::microseconds> time;  // on a processor, all its threads
    std::optional<std::uintmax_t> resident;         // bytes
};

// One look at the engine.
struct EngineSample {
    std::chrono::milliseconds at{0};            // on a steady clock
    std::chrono::microseconds engineTime{0};    // all the web processes' threads, together
    std::uintmax_t largestWebProcess = 0;       // resident bytes
    std::uintmax_t program = 0;                 // the program's own resident bytes
    bool learnerWaits = false;  // the page on screen loads, or has only just come up
};

// What a look at `engine` tells the rules, the program itself holding
// `program` bytes.
EngineSample sampleOf(const std::vector<EngineProcess>& engine, std::chrono::milliseconds at,
                      std::uintmax_t program, bool learnerWaits);

// The most a web process holds: what the memory bound judges.
std::uintmax_t largestWebProcess(const std::vector<EngineProcess>& engine);

enum class EngineVerdict {
    fine,
    stopHiddenPages,    // pages out of sight keep the engine computing
    stopForMemory,      // the engine, with what the program holds for it, is past the bound
};

class EngineWatch {
public:
    // The most memory the web process may hold, with what the program
    // itself gained since the engine started: the lessons need about a
    // fifth of it. The program counts because what the engine asks of it
    // for a page (bytes on their way to it) is the page's memory too.
    static constexpr std::uintmax_t kMemoryBound = std::uintmax_t(1) << 30;
    // A page on screen at rest takes next to no processor time, and one
    // out of sight none at all (its players are paused, its timers slowed).
    // An engine that has taken half a processor or more through this long,
    // while the learner waited for nothing, is kept busy by a page: if one
    // is out of sight, the pages out of sight go. (If it was the page on
    // screen, the learner sees it at work, and nothing of theirs is lost:
    // the others come back, with their work, when chosen.) A page that
    // comes up is no sign: loading takes time.
    static constexpr std::chrono::milliseconds kBusyWindow{2000};
    static constexpr double kBusyShare = 0.5;

    EngineVerdict look(const EngineSample& sample);

    // A web process started, or the pages out of sight went: what came
    // before says nothing of what runs now.
    void engineStarted() { m_programAtStart.reset(); m_busy.clear(); }
    void hiddenPagesStopped() { m_busy.clear(); }

private:
    std::optional<std::uintmax_t> m_programAtStart;
    std::deque<EngineSample> m_busy;  // the looks since the learner last waited
};

}  // namespace lesson_view
