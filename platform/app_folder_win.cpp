/*
 * Asks Windows for the running executable's path and returns the folder above it as UTF-8 bytes.
 */
#include <windows.h>

#include <filesystem>
#include <vector>

#include "app_folder.h"

namespace platform {

std::optional<std::string> executableFolder() {
    std::vector<wchar_t> buffer(MAX_PATH);
    for (;;) {
        const DWORD n = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (n == 0) return std::nullopt;
        // A result that fills the buffer was cut short, so the loop doubles it and asks again.
        if (n < buffer.size()) break;
        buffer.resize(buffer.size() * 2);
    }
    const std::filesystem::path exe(buffer.data());
    const std::u8string folder = exe.parent_path().u8string();
    return std::string(folder.begin(), folder.end());
}

}  // namespace platform
