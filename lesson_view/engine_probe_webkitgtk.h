// The watchdog's side of the engine: what it looks at each time (the
// engine's processes) and the probe it sends the page on screen. Its rules
// are watchdog.h's and hang_watch.h's.
#pragma once

#include <vector>

#include <webkit2/webkit2.h>

#include "watchdog.h"

namespace lesson_view {

// The engine's processes as they are now: the program's children that
// WebKit started, the web processes, which run the pages, told from the
// others (the network process).
std::vector<EngineProcess> lookAtEngine();

class EngineProbe {
public:
    EngineProbe() = default;
    ~EngineProbe();  // a probe out is never answered
    EngineProbe(const EngineProbe&) = delete;
    EngineProbe& operator=(const EngineProbe&) = delete;

    // A trifling script to the page of `view`, in our script world;
    // `answered(data)` once it has run (or the page can no longer run it).
    void send(WebKitWebView* view, void (*answered)(void*), void* data);

private:
    struct Out;
    GCancellable* m_cancel = g_cancellable_new();
};

}  // namespace lesson_view
