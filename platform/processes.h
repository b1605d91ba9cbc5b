// The processes a program started, as Linux's /proc tells of them: the
// view's look at its engine's processes, the tests' at the program they
// start, the benchmark's at the program it measures. Ids are the system's.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Of a process's stat line, the fields read here.
struct ProcessStat {
    char state = 0;  // 'R' running, 'S' sleeping, ... 'Z' ended, not yet waited for
    std::int64_t parent = 0;
    // Processor time in clock ticks, of all its threads, the ended ones too.
    std::uint64_t userTicks = 0;
    std::uint64_t systemTicks = 0;
};

// A line of /proc/<pid>/stat; nothing when it is not one.
std::optional<ProcessStat> parseStat(std::string_view line);

// The stat of a process; nothing when it is gone.
std::optional<ProcessStat> statOf(std::int64_t process);

// The processes started by any thread of `process` and not yet waited for.
std::vector<std::int64_t> childrenOf(std::int64_t process);

// `root` and every process below it, `root` first.
std::vector<std::int64_t> processTree(std::int64_t root);

// Neither gone nor ended and waiting for its parent.
bool isRunning(std::int64_t process);

// The name the process gives itself (at most 15 bytes), and the file name
// of its executable; empty when it is gone or not this user's.
std::string commandName(std::int64_t process);
std::string executableName(std::int64_t process);

// Ends the process at once, with no chance to clean up; false when there
// was no such process to end.
bool killProcess(std::int64_t process);

}  // namespace platform
