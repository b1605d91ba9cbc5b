// The folder that holds the running executable.
#pragma once

#include <optional>
#include <string>

namespace platform {

// The folder of the executable's real path (links followed, so a launcher
// symlink in bin/ still finds the pages), without a trailing separator;
// UTF-8 on every platform. Nothing when the system cannot tell.
std::optional<std::string> executableFolder();

}  // namespace platform
