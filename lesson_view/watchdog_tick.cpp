#include "watchdog_tick.h"

#include <chrono>

namespace lesson_view {

WatchdogTick Watchdog::look(const WatchdogLook& look) {
    WatchdogTick tick;
    const std::uintmax_t largest = largestWebProcess(look.engine);
    const EngineVerdict verdict = m_engine.look(
        sampleOf(look.engine, std::chrono::duration_cast<std::chrono::milliseconds>(look.at),
                 look.program, m_hang.learnerWaits(look.at, look.loading)));
    if (verdict == EngineVerdict::stopHiddenPages) {
        tick.restHiddenPages = true;
        m_engine.hiddenPagesStopped();
    }
    const bool tooBig =
        largest > EngineWatch::kMemoryBound || verdict == EngineVerdict::stopForMemory;
    tick.lookClosely = !tooBig && largest > kLookCloselyFrom;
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
