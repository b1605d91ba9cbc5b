#include "watchdog_tick.h"

#include <chrono>

namespace lesson_view {

WatchdogTick Watchdog::look(const WatchdogLook& look) {
    WatchdogTick tick;
    const EngineSample sample =
        sampleOf(look.engine, std::chrono::duration_cast<std::chrono::milliseconds>(look.at),
                 look.program, m_hang.learnerWaits(look.at, look.loading));
    const EngineVerdict verdict = m_engine.look(sample);
    if (verdict == EngineVerdict::stopHiddenPages) {
        tick.restHiddenPages = true;
        m_engine.hiddenPagesStopped();
    }
    // The engine watch's memory verdict counts the largest web process with
    // what the program gained for it, so a web process past the bound on its
    // own is in it.
    const bool tooBig = verdict == EngineVerdict::stopForMemory;
    tick.lookClosely = !tooBig && sample.largestWebProcess > kLookCloselyFrom;
    const HangVerdict hang =
        m_hang.look(look.at, look.engine, look.responsive, look.loading, !tooBig && look.lesson);
    if (tooBig)
        tick.act = WatchdogAct::stopForMemory;
    else if (hang == HangVerdict::stop)
        tick.act = WatchdogAct::stopHung;
    else if (hang == HangVerdict::probe)
        tick.act = WatchdogAct::probe;
    return tick;
}

}  // namespace lesson_view
