/*
 * Lists the executable and, if different, the module that holds this code. Both go through fileOf,
 * which asks Windows for the module's path and resolves it, so that the two can be compared.
 */
#include <windows.h>

#include <filesystem>
#include <system_error>
#include <vector>

#include "program_files.h"

namespace platform {

namespace {
// The real path of a module's file (nullptr: the executable's), or nothing.
std::filesystem::path fileOf(HMODULE module) {
    std::vector<wchar_t> buffer(MAX_PATH);
    for (;;) {
        const DWORD n = GetModuleFileNameW(module, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (n == 0) return {};
        // A length equal to the buffer size means the path was truncated; a larger buffer is
        // tried.
        if (n < buffer.size()) break;
        buffer.resize(buffer.size() * 2);
    }
    std::error_code ec;
    std::filesystem::path file = std::filesystem::canonical(buffer.data(), ec);
    return ec ? std::filesystem::path() : file;
}

std::string utf8(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}
}  // namespace

std::vector<std::string> programFiles() {
    std::vector<std::string> files;
    const std::filesystem::path self = fileOf(nullptr);
    if (!self.empty()) files.push_back(utf8(self));
    HMODULE here = nullptr;
    // The first flag makes the second argument an address inside the module rather than a name;
    // the other leaves the reference count alone, so no FreeLibrary is due.
    if (GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                           reinterpret_cast<LPCWSTR>(&programFiles), &here)) {
        const std::filesystem::path code = fileOf(here);
        if (!code.empty() && code != self) files.push_back(utf8(code));
    }
    return files;
}

}  // namespace platform
