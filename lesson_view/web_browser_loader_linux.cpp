// The program's lesson view on Linux, loaded from a module beside the
// program. WebKitGTK's libraries are bound when they are loaded, tens of
// thousands of symbols, longer than the toolkit and the window take to
// start; linked into the program, all of it would come before main. So the
// module is loaded on a thread of its own while the main thread builds the
// window, which waits for it only when it makes the view. The tests link the
// view itself instead.
//
// Loading holds the dynamic loader's lock while the libraries' constructors
// run, and the toolkit takes it too, for every module it opens and every
// symbol it looks up, sometimes holding a lock of its own (GModule's). So:
//  - the thread starts once the toolkit has started: GTK looks itself up
//    through GModule as it starts, and would wait for the whole load;
//  - libsoup is loaded first, on the main thread: of WebKit's libraries it
//    is the one whose constructor takes a lock of GLib's (it looks for a
//    rival libsoup through GModule), which would wait for a main thread
//    that waits for the loader;
//  - the module's libraries look themselves up first (RTLD_DEEPBIND): past
//    the program's sixty libraries for every symbol, binding took half as
//    long again. The program copies no library data of its own (it is built
//    position-independent), so both find the same definitions; a preloaded
//    library (LD_PRELOAD, an allocator or a tool) must come first for all,
//    and then the module is loaded in the usual order.
#include <dlfcn.h>

#include <optional>
#include <string>
#include <thread>

#include "engine_settings.h"
#include "platform/app_folder.h"
#include "web_browser.h"
#include "web_browser_module.h"

namespace lesson_view {

namespace {

struct EngineLoad {
    std::thread thread;
    void* module = nullptr;
    bool started = false;
    // A program that ends before it has made its view still waits for the
    // thread rather than leave it running into the libraries' teardown.
    ~EngineLoad() {
        if (thread.joinable()) thread.join();
    }
};

EngineLoad& engineLoad() {
    static EngineLoad load;
    return load;
}

// The module beside the program's real file, by its full path: never one
// found along a search path.
void* openModule(int mode) {
    const std::optional<std::string> folder = platform::executableFolder();
    if (!folder) return nullptr;
    const std::string path = (*folder == "/" ? "" : *folder) + "/" TAGWISE_VIEW_MODULE;
    return dlopen(path.c_str(), mode);
}

}  // namespace

void WebBrowser::prepareEngine() {
    setEngineSettings();
}

void WebBrowser::loadEngine() {
    EngineLoad& load = engineLoad();
    if (load.started) return;
    load.started = true;
    dlopen(TAGWISE_SOUP_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    const int mode = RTLD_NOW | RTLD_LOCAL | (startedWithPreload() ? 0 : RTLD_DEEPBIND);
    load.thread = std::thread([&load, mode] { load.module = openModule(mode); });
}

std::unique_ptr<WebBrowser> WebBrowser::create(wxWindow* parent, const wxPoint& position,
                                               const wxSize& size,
                                               const std::string& applicationFolder) {
    EngineLoad& load = engineLoad();
    if (!load.started) loadEngine();
    if (load.thread.joinable()) load.thread.join();
    const auto entry =
        load.module ? reinterpret_cast<ModuleEntry>(dlsym(load.module, kModuleEntry)) : nullptr;
    if (!entry) return nullptr;
    return std::unique_ptr<WebBrowser>(entry(parent, position, size, applicationFolder));
}

}  // namespace lesson_view
