/*
 * Takes processor time from the process's stat line and resident memory from its statm file,
 * turning the kernel's ticks and pages into microseconds and bytes.
 */
#include <unistd.h>

#include <fstream>
#include <string>

#include "process_times.h"
#include "processes.h"

namespace platform {

std::optional<std::chrono::microseconds> timeOnProcessor(std::int64_t process) {
    // The process's own line counts all its threads, the ones gone too.
    const std::optional<ProcessStat> stat = statOf(process);
    if (!stat) return std::nullopt;
    const long ticksPerSecond = sysconf(_SC_CLK_TCK);
    if (ticksPerSecond <= 0) return std::nullopt;
    // Multiplying first keeps fractions of a second: at 100 ticks per second, 150 user and 5
    // system ticks give 1,550,000 microseconds.
    return std::chrono::microseconds((stat->userTicks + stat->systemTicks) * 1'000'000ULL /
                                     static_cast<unsigned long long>(ticksPerSecond));
}

std::optional<std::uintmax_t> residentBytes(std::int64_t process) {
    std::ifstream statm("/proc/" + std::to_string(process) + "/statm");
    std::uintmax_t pages = 0, resident = 0;
    // A file that did not open fails here too.
    if (!(statm >> pages >> resident)) return std::nullopt;
    return resident * static_cast<std::uintmax_t>(sysconf(_SC_PAGESIZE));
}

std::int64_t currentProcess() {
    return getpid();
}

}  // namespace platform
