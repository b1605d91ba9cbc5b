/*
 * Reduces a list of processes to one sample, then judges it against state kept between looks: the
 * program's size at the first look and a run of recent samples. Memory is judged first, even while
 * the learner waits; processor share needs a full window.
 */
#include "watchdog.h"

#include <algorithm>

namespace lesson_view {

std::uintmax_t largestWebProcess(const std::vector<EngineProcess>& engine) {
    std::uintmax_t largest = 0;
    for (const EngineProcess& process : engine)
        if (process.runsPages) largest = std::max(largest, process.resident.value_or(0));
    return largest;
}

EngineSample sampleOf(const std::vector<EngineProcess>& engine, std::chrono::milliseconds at,
                      std::uintmax_t program, bool learnerWaits) {
    EngineSample sample;
    sample.at = at;
    // A missing time adds zero, so the sum can drop between looks, which makes look() restart its
    // window.
    for (const EngineProcess& process : engine)
        if (process.runsPages) sample.engineTime += process.time.value_or(std::chrono::microseconds(0));
    sample.largestWebProcess = largestWebProcess(engine);
    sample.program = program;
    sample.learnerWaits = learnerWaits;
    return sample;
}

EngineVerdict EngineWatch::look(const EngineSample& sample) {
    if (!m_programAtStart) m_programAtStart = sample.program;
    // Unsigned: a program that shrank counts as gaining 0 instead of wrapping round.
    const std::uintmax_t gained = sample.program > *m_programAtStart ? sample.program - *m_programAtStart : 0;
    if (sample.largestWebProcess + gained > kMemoryBound) return EngineVerdict::stopForMemory;

    if (sample.learnerWaits || (!m_busy.empty() && sample.engineTime < m_busy.back().engineTime)) {
        // A wait, or a time that went back (a web process gone): start over.
        m_busy.clear();
        if (sample.learnerWaits) return EngineVerdict::fine;
    }
    // The front becomes the newest look at least kBusyWindow old: with looks every 500 ms, the one
    // at 2500 drops 0 and measures from 500.
    m_busy.push_back(sample);
    while (m_busy.size() > 2 && sample.at - m_busy[1].at >= kBusyWindow) m_busy.pop_front();
    const EngineSample& first = m_busy.front();
    const auto span = sample.at - first.at;
    if (span < kBusyWindow) return EngineVerdict::fine;
    // 1,000,000 microseconds over 2000 ms gives 0.5, already enough to stop.
    const double share = double((sample.engineTime - first.engineTime).count()) /
                         double(std::chrono::duration_cast<std::chrono::microseconds>(span).count());
    return share >= kBusyShare ? EngineVerdict::stopHiddenPages : EngineVerdict::fine;
}

}  // namespace lesson_view
