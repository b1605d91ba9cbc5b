#include "due_loads_glib.h"

#include <initializer_list>

namespace lesson_view {

DueLoads::~DueLoads() {
    for (guint source : {m_now, m_timer})
        if (source) g_source_remove(source);
}

void DueLoads::awaitDrawing() {
    if (!m_timer) m_timer = g_timeout_add(kDrawWaitMs, &DueLoads::loadAfterWait, this);
}

void DueLoads::drawn() {
    if (!m_now) m_now = g_idle_add_full(G_PRIORITY_HIGH_IDLE, &DueLoads::loadNow, this, nullptr);
}

gboolean DueLoads::loadNow(gpointer self) {
    auto* d = static_cast<DueLoads*>(self);
    d->m_now = 0;
    d->m_loadDue(d->m_data);
    return G_SOURCE_REMOVE;
}

gboolean DueLoads::loadAfterWait(gpointer self) {
    auto* d = static_cast<DueLoads*>(self);
    d->m_timer = 0;
    d->m_loadDue(d->m_data);
    return G_SOURCE_REMOVE;
}

}  // namespace lesson_view
