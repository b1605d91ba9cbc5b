#include "engine_probe_webkitgtk.h"

#include <cstdint>
#include <memory>

#include "platform/process_times.h"
#include "platform/processes.h"

namespace lesson_view {

std::vector<EngineProcess> lookAtEngine() {
    std::vector<EngineProcess> engine;
    for (std::int64_t pid : platform::childrenOf(platform::currentProcess())) {
        if (platform::commandName(pid).rfind("WebKit", 0) != 0) continue;
        engine.push_back({pid, platform::executableName(pid) == "WebKitWebProcess",
                          platform::timeOnProcessor(pid), platform::residentBytes(pid)});
    }
    return engine;
}

struct EngineProbe::Out {
    void (*answered)(void*);
    void* data;
};

EngineProbe::~EngineProbe() {
    g_cancellable_cancel(m_cancel);
    g_object_unref(m_cancel);
}

void EngineProbe::send(WebKitWebView* view, void (*answered)(void*), void* data) {
    webkit_web_view_evaluate_javascript(
        view, "0", -1, "tagwise", nullptr, m_cancel,
        [](GObject* view, GAsyncResult* result, gpointer out) {
            const std::unique_ptr<Out> probe(static_cast<Out*>(out));
            GError* error = nullptr;
            JSCValue* value =
                webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(view), result, &error);
            if (value) g_object_unref(value);
            const bool cancelled =
                error && g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED);
            if (error) g_error_free(error);
            if (!cancelled) probe->answered(probe->data);  // cancelled: the browser is gone
        },
        new Out{answered, data});
}

}  // namespace lesson_view
