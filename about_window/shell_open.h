// Hands a URL to the desktop, which starts the registered mail program or web
// browser on its own. One request per call; the outcome is not examined and
// nothing is shown when no program takes the URL.
#pragma once

#include <functional>
#include <string>

namespace about_window {

// url is UTF-8.
void shellOpen(const std::string& url);

// What the About window calls for a link; tests put a recorder here.
using ShellOpener = std::function<void(const std::string& url)>;

// The About window's own: shellOpen, with the launch context of the window's
// display where the toolkit has one, so that the started program comes to
// the front. Part of the window, not of the display-free core.
ShellOpener desktopShellOpener();

}  // namespace about_window
