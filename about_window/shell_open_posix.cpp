// The desktop's URL handler through GIO: the handler registered for the
// URI's scheme is spawned with the URI as one argument. No shell is involved
// (xdg-open, which wxLaunchDefaultApplication runs, is a shell script, and
// wxLaunchDefaultBrowser falls back to it).
#include <gio/gio.h>

#include "links.h"
#include "platform/engine_environment.h"
#include "shell_open.h"
#include "shell_open_gio.h"

namespace about_window {

void shellOpen(const std::string& url) { shellOpenWith(url, g_app_launch_context_new()); }

void shellOpenWith(const std::string& url, GAppLaunchContext* context) {
    const std::string uri = toUri(url);
    // The learner's mail program or browser starts with the learner's
    // environment, not with the settings the program made for its engine.
    for (const auto& [name, value] : platform::learnersEnvironment()) {
        if (value) {
            g_app_launch_context_setenv(context, name.c_str(), value->c_str());
        } else {
            g_app_launch_context_unsetenv(context, name.c_str());
        }
    }
    GError* error = nullptr;
    g_app_info_launch_default_for_uri(uri.c_str(), context, &error);
    g_clear_error(&error);
    g_object_unref(context);
}

}  // namespace about_window
