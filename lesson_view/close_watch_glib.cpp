#include "close_watch_glib.h"

#include <algorithm>

#include "platform/process_times.h"

namespace lesson_view {

CloseWatch::~CloseWatch() {
    if (m_timer) g_source_remove(m_timer);
}

void CloseWatch::consider(const std::vector<EngineProcess>& engine) {
    if (m_timer) return;
    m_watched.clear();
    for (const EngineProcess& process : engine)
        if (process.runsPages) m_watched.push_back(process.id);
    m_timer = g_timeout_add(kPeriodMs, &CloseWatch::look, this);
}

// Its memory only, among the processes last found.
gboolean CloseWatch::look(gpointer self) {
    auto* w = static_cast<CloseWatch*>(self);
    std::uintmax_t largest = 0;
    for (std::int64_t pid : w->m_watched)
        largest = std::max(largest, platform::residentBytes(pid).value_or(0));
    if (largest > EngineWatch::kMemoryBound) w->m_tooBig(w->m_data);
    if (largest > kFromBytes && largest <= EngineWatch::kMemoryBound) return G_SOURCE_CONTINUE;
    w->m_timer = 0;
    return G_SOURCE_REMOVE;
}

}  // namespace lesson_view
