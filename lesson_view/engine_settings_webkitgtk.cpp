// The engine's settings that only the environment carries, for the view and
// for the program's loader of it alike. Set in the main thread before any
// other starts: setenv is no thread's friend.
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

#include <glib.h>

#include "engine_settings.h"
#include "platform/engine_environment.h"

namespace lesson_view {

bool startedWithPreload() {
    std::optional<std::string> preload;
    bool replaced = false;
    for (const auto& [name, value] : platform::learnersEnvironment())
        if (name == "LD_PRELOAD") {
            preload = value;
            replaced = true;
        }
    if (!replaced)
        if (const char* now = std::getenv("LD_PRELOAD")) preload = now;
    std::error_code ec;
    return (preload && !preload->empty()) || std::filesystem::exists("/etc/ld.so.preload", ec);
}

void setEngineSettings() {
    // Each set through setForEngine, so that the programs the learner opens
    // from the About window get the learner's own values.
    // Compositing off: repaints stay correct under tooltips and dialogs on
    // plain X servers, and a navigation is cheaper. The DMA-BUF renderer
    // would write a shader cache under the home folder.
    platform::setForEngine("WEBKIT_DISABLE_COMPOSITING_MODE", "1");
    platform::setForEngine("WEBKIT_DISABLE_DMABUF_RENDERER", "1");
    // The lessons' scripts are small and run once: interpreted, they start
    // as fast, and the engine saves the JIT's code and bookkeeping, about
    // 10 MiB with every lesson kept loaded.
    platform::setForEngine("JSC_useJIT", "false");
    // GStreamer would write its plugin registry under ~/.cache as soon as a
    // page plays media. A path below a device file can be neither read nor
    // created, by anyone: GStreamer scans its plugins and keeps what it
    // found in memory.
    platform::setForEngine("GST_REGISTRY", "/dev/null/tagwise-gstreamer-registry.bin");
    // With no session bus, GLib's last resort is dbus-launch, which starts
    // one. GTK and WebKit each ask for the bus while the first view is made
    // and loads; without dbus-launch every ask forks the whole program to
    // search PATH in vain, several times a start: say at once there is none.
    if (!std::getenv("DBUS_SESSION_BUS_ADDRESS")) {
        const char* runtime = std::getenv("XDG_RUNTIME_DIR");
        std::error_code ec;
        const bool runtimeBus =
            runtime && *runtime && std::filesystem::exists(std::filesystem::path(runtime) / "bus", ec);
        gchar* launcher = g_find_program_in_path("dbus-launch");
        if (!runtimeBus && !launcher) platform::setForEngine("DBUS_SESSION_BUS_ADDRESS", "disabled:");
        g_free(launcher);
    }
    // The engine's processes link WebKit as the view's module does, and one
    // of its libraries binds tens of thousands of symbols of its own, each
    // looked up along every library before it: preloaded, it comes first,
    // and a web process starts 8 ms sooner. It defines nothing any other
    // library does, so every symbol still resolves as before.
    if (*TAGWISE_ENGINE_FIRST_LIBRARY && !startedWithPreload())
        platform::setForEngine("LD_PRELOAD", TAGWISE_ENGINE_FIRST_LIBRARY);
}

}  // namespace lesson_view
