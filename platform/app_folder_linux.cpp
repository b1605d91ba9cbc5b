#include <filesystem>
#include <system_error>

#include "app_folder.h"

namespace platform {

std::optional<std::string> executableFolder() {
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec || !exe.has_parent_path()) return std::nullopt;
    // Bytes as the file system has them: no locale conversion on the way.
    // A program in the root folder has an empty parent path.
    const std::filesystem::path folder = exe.parent_path();
    return folder.empty() ? std::string(1, '/') : folder.string();
}

}  // namespace platform
