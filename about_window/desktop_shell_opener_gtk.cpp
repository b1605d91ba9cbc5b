// With a display, GDK's launch context gives the started program the
// display and a startup-notification id with the time of the click, so the
// window manager lets it come to the front.
#include <gdk/gdk.h>

#include "shell_open.h"
#include "shell_open_gio.h"

namespace about_window {

ShellOpener desktopShellOpener() {
    return [](const std::string& url) {
        GdkDisplay* display = gdk_display_get_default();
        if (!display) return shellOpen(url);
        GdkAppLaunchContext* context = gdk_display_get_app_launch_context(display);
        gdk_app_launch_context_set_timestamp(context, GDK_CURRENT_TIME);
        shellOpenWith(url, G_APP_LAUNCH_CONTEXT(context));
    };
}

}  // namespace about_window
