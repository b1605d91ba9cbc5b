// How long a process has had a processor: the watchdog tells a page that
// hangs (it computes) from one on a machine too busy to run it (it waits).
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>

namespace lesson_view {

// User and system time together, for a process of this user's. On Linux,
// that of the process's main thread, where a web process runs its pages'
// scripts: its other threads (media, the collector) say nothing of whether
// a page answers. On Windows, that of the whole process. Nothing when it
// cannot be read: the process is gone, or not this user's.
std::optional<std::chrono::microseconds> timeOnProcessor(std::int64_t process);

// The memory a process holds, resident, in bytes; nothing when it cannot be
// read.
std::optional<std::uintmax_t> residentBytes(std::int64_t process);

// This program's own process.
std::int64_t currentProcess();

}  // namespace lesson_view
