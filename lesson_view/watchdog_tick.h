// What one look of the watchdog does, its rules together: the engine's
// memory and its time out of sight (EngineWatch, watchdog.h), whether the
// page on screen hangs (HangWatch, hang_watch.h), and which of their
// verdicts wins, so that a look is tested without an engine. The view
// measures, then carries out what the look calls for.
#pragma once

#include <cstdint>
#include <vector>

#include "hang_watch.h"
#include "watchdog.h"

namespace lesson_view {

// What the view measured at one look.
struct WatchdogLook {
    HangWatch::Time at{0};  // on a steady clock
    std::vector<EngineProcess> engine;
    std::uintmax_t program = 0;  // the program's own resident bytes
    bool responsive = true;      // WebKit's own word on the web process
    bool loading = false;        // the page on screen loads
    bool lesson = false;         // a lesson is on screen (the blank first view holds none)
};

enum class WatchdogAct {
    nothing,
    probe,          // send the page on screen a probe
    stopForMemory,  // stop the web process: past the memory bound
    stopHung,       // stop the web process: the page on screen hangs
};

struct WatchdogTick {
    bool restHiddenPages = false;  // the pages out of sight keep the engine busy: they go
    bool lookClosely = false;      // watch the web processes' memory more often until it settles
    WatchdogAct act = WatchdogAct::nothing;
};

class Watchdog {
public:
    // Past half the bound, memory is looked at more often (close_watch_glib.h
    // says why).
    static constexpr std::uintmax_t kLookCloselyFrom = EngineWatch::kMemoryBound / 2;

    explicit Watchdog(HangWatch::Time start) : m_hang(start) {}

    // Memory first: a web process past the bound is stopped whatever the
    // page on screen does, and is sent no probe. The pages out of sight go
    // as soon as they are found keeping the engine busy.
    WatchdogTick look(const WatchdogLook& look);

    HangWatch& hang() { return m_hang; }
    // A web process started: what came before says nothing of what runs now.
    void engineStarted() { m_engine.engineStarted(); }

private:
    EngineWatch m_engine;
    HangWatch m_hang;
};

}  // namespace lesson_view
