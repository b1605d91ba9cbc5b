#include "hang_watch.h"

#include <algorithm>

namespace lesson_view {

// How long the web process has run since the last look: the processor time
// of all its threads, at most the time that passed. A process that started
// since then has run all of its time since. All the time counts, as a
// clock's, once a page has asked for a dialog, and when no web process could
// be found or read. No look counts for much more than a period: one that
// comes late because the program itself was held up does not make the
// page's time longer.
HangWatch::Time HangWatch::ranSinceLastLook(Time at, const std::vector<EngineProcess>& engine) {
    const Time elapsed = std::clamp<Time>(at - m_lookedAt, Time(0), Time(kLookPeriod) * 3 / 2);
    m_lookedAt = at;
    std::vector<std::pair<std::int64_t, Time>> times;
    Time ran{0};
    for (const EngineProcess& process : engine) {
        if (!process.runsPages || !process.time) continue;
        times.emplace_back(process.id, *process.time);
        const auto before = std::find_if(m_runTimes.begin(), m_runTimes.end(),
                                         [&](const auto& seen) { return seen.first == process.id; });
        ran += before == m_runTimes.end() ? *process.time : *process.time - before->second;
    }
    const bool found = !times.empty();
    m_runTimes = std::move(times);
    if (m_dialogAsked || !found) return elapsed;
    return std::clamp<Time>(ran, Time(0), elapsed);
}

HangVerdict HangWatch::look(Time at, const std::vector<EngineProcess>& engine, bool responsive, bool loading,
                            bool probeable) {
    const Time ran = ranSinceLastLook(at, engine);
    if (m_probeOut) m_probeRan += ran;
    const Time limit = responsive ? m_probeLimit : std::min(m_probeLimit, m_awaitedLimit);
    if (m_probeOut && m_probeRan > limit) {
        m_probeOut = false;
        return HangVerdict::stop;
    }
    if (m_probeOut || !probeable) return HangVerdict::fine;
    m_probeOut = true;
    m_probeRan = Time(0);
    m_probeLimit = learnerWaits(at, loading) ? m_awaitedLimit : m_unawaitedLimit;
    return HangVerdict::probe;
}

void HangWatch::learnerAsked(Time at, const std::vector<EngineProcess>& engine) {
    m_upSince = at;  // a kept page is up at once; one loading, once loaded
    if (!m_probeOut) return;
    ranSinceLastLook(at, engine);
    m_probeRan = Time(0);
    m_probeLimit = m_awaitedLimit;
}

void HangWatch::setLimits(Time awaited, Time otherwise, Time at, bool loading) {
    m_awaitedLimit = awaited;
    m_unawaitedLimit = otherwise;
    if (m_probeOut) m_probeLimit = learnerWaits(at, loading) ? m_awaitedLimit : m_unawaitedLimit;
}

}  // namespace lesson_view
