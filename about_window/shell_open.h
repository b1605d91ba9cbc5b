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

}  // namespace about_window
