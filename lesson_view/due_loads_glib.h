// When a view brought to the front loads: once it has been drawn (why, the
// page book's comment says, page_book_webkitgtk.h), or, not drawn (the
// window hidden, say), after kDrawWaitMs all the same.
#pragma once

#include <glib.h>

namespace lesson_view {

class DueLoads {
public:
    static constexpr guint kDrawWaitMs = 100;

    // `loadDue(data)` loads every view whose load is due.
    DueLoads(void (*loadDue)(void*), void* data) : m_loadDue(loadDue), m_data(data) {}
    ~DueLoads();
    DueLoads(const DueLoads&) = delete;
    DueLoads& operator=(const DueLoads&) = delete;

    // A view's load is due from now on.
    void awaitDrawing();
    // A view whose load is due was drawn: it loads, out of the drawing (a
    // load is no business of a paint handler).
    void drawn();

private:
    static gboolean loadNow(gpointer self);
    static gboolean loadAfterWait(gpointer self);

    void (*m_loadDue)(void*);
    void* m_data;
    guint m_now = 0;    // loads views drawn since they came to the front
    guint m_timer = 0;  // and those that were not drawn in time
};

}  // namespace lesson_view
