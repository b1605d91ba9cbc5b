// How long a process has had a processor: the watchdog tells a page that
// hangs (it computes) from one on a machine too busy to run it (it waits),
// and sees a page out of sight that keeps computing.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>

namespace platform {

// User and system time together, for a process of this user's: all its
// threads, a web process's workers as much as the thread that runs its
// pages' scripts, which a page out of sight can keep busy. Nothing when it
// cannot be read: the process is gone, or not this user's.
std::optional<std::chrono::microseconds> timeOnProcessor(std::int64_t process);

// The memory a process holds, resident, in bytes; nothing when it cannot be
// read.
std::optional<std::uintmax_t> residentBytes(std::int64_t process);

// This program's own process.
std::int64_t currentProcess();

}  // namespace platform
