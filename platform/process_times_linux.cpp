#include <unistd.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "process_times.h"

namespace platform {

std::optional<std::chrono::microseconds> timeOnProcessor(std::int64_t process) {
    // The process's own line counts all its threads, the ones gone too.
    std::ifstream file("/proc/" + std::to_string(process) + "/stat");
    const std::string stat((std::istreambuf_iterator<char>(file)),
                           std::istreambuf_iterator<char>());
    // The name, in parentheses, may hold spaces and parentheses of its own:
    // the fields that follow are counted from its last one.
    const auto nameEnd = stat.rfind(')');
    if (nameEnd == std::string::npos) return std::nullopt;
    std::istringstream fields(stat.substr(nameEnd + 1));
    std::string skipped;
    for (int field = 3; field <= 13; ++field) fields >> skipped;  // state … cmajflt
    unsigned long long user = 0, system = 0;  // fields 14 and 15, in clock ticks
    if (!(fields >> user >> system)) return std::nullopt;
    const long ticksPerSecond = sysconf(_SC_CLK_TCK);
    if (ticksPerSecond <= 0) return std::nullopt;
    return std::chrono::microseconds((user + system) * 1'000'000ULL /
                                     static_cast<unsigned long long>(ticksPerSecond));
}

std::optional<std::uintmax_t> residentBytes(std::int64_t process) {
    std::ifstream statm("/proc/" + std::to_string(process) + "/statm");
    std::uintmax_t pages = 0, resident = 0;
    if (!(statm >> pages >> resident)) return std::nullopt;
    return resident * static_cast<std::uintmax_t>(sysconf(_SC_PAGESIZE));
}

std::int64_t currentProcess() {
    return getpid();
}

}  // namespace platform
