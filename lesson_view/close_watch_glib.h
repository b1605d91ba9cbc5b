// A closer look at the engine's memory between the watchdog's looks. A page
// piling up memory adds hundreds of megabytes in one period: past half the
// bound, its memory is looked at ten times as often, so that it is stopped
// near the bound and not far past it.
#pragma once

#include <cstdint>
#include <vector>

#include <glib.h>

#include "watchdog_tick.h"

namespace lesson_view {

class CloseWatch {
public:
    static constexpr guint kPeriodMs = 50;
    static constexpr std::uintmax_t kFromBytes = Watchdog::kLookCloselyFrom;

    // `tooBig(data)` when a web process watched grows past the bound.
    CloseWatch(void (*tooBig)(void*), void* data) : m_tooBig(tooBig), m_data(data) {}
    ~CloseWatch();
    CloseWatch(const CloseWatch&) = delete;
    CloseWatch& operator=(const CloseWatch&) = delete;

    // After a look at the engine that found a web process past half the
    // bound: its web processes are watched closely until they are back
    // under it or past the bound (unless they are already).
    void consider(const std::vector<EngineProcess>& engine);

private:
    static gboolean look(gpointer self);

    void (*m_tooBig)(void*);
    void* m_data;
    guint m_timer = 0;
    std::vector<std::int64_t> m_watched;  // the web processes last found
};

}  // namespace lesson_view
