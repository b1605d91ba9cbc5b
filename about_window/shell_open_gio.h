// The link opener's GIO side, for a window that has a launch context of its
// own to give the started program.
#pragma once

#include <string>

#include <gio/gio.h>

namespace about_window {

// shellOpen with `context`, which it takes over (and unrefs).
void shellOpenWith(const std::string& url, GAppLaunchContext* context);

}  // namespace about_window
