// ShellExecuteA with the "open" verb starts the program registered for the
// URL's scheme. The URL goes to it as a valid URI, as on the other platforms:
// the shell puts it into the handler's command line in quotes ("%1"), so a
// quote or blank left in it would split it into several arguments. Escaped,
// it is plain ASCII, the same text in every ANSI code page.
#include <windows.h>
#include <shellapi.h>

#include "links.h"
#include "shell_open.h"

namespace about_window {

void shellOpen(const std::string& url) {
    ShellExecuteA(nullptr, "open", toUri(url).c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

}  // namespace about_window
