// ShellExecuteA brings the started program to the front itself.
#include "shell_open.h"

namespace about_window {

ShellOpener desktopShellOpener() { return shellOpen; }

}  // namespace about_window
