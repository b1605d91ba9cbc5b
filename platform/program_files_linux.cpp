/*
 * Lists the executable and, if different, the shared object holding this function, which dladdr
 * finds from the function's own address.
 */
#include <dlfcn.h>

#include <filesystem>
#include <system_error>

#include "program_files.h"

namespace platform {

std::vector<std::string> programFiles() {
    std::vector<std::string> files;
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::canonical("/proc/self/exe", ec);
    if (!ec) files.push_back(self.string());
    Dl_info here{};
    if (dladdr(reinterpret_cast<void*>(&programFiles), &here) && here.dli_fname) {
        const std::filesystem::path code = std::filesystem::canonical(here.dli_fname, ec);
        // Comparing real paths keeps a file reached by two names from being listed twice.
        if (!ec && code != self) files.push_back(code.string());
    }
    return files;
}

}  // namespace platform
