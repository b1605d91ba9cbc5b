/*
 * Answers the same questions through Win32: each query opens the process with limited query
 * rights, reads its counters, closes the handle and converts what it read.
 */
#include <windows.h>
// After windows.h, which it needs.
#include <psapi.h>

#include "process_times.h"

namespace platform {

std::optional<std::chrono::microseconds> timeOnProcessor(std::int64_t process) {
    HANDLE handle =
        OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(process));
    if (!handle) return std::nullopt;
    FILETIME created, exited, kernel, user;
    const BOOL read = GetProcessTimes(handle, &created, &exited, &kernel, &user);
    // Closed before the result is checked, so a failed read does not leak the handle.
    CloseHandle(handle);
    if (!read) return std::nullopt;
    // Both in units of 100 ns.
    auto count = [](const FILETIME& time) {
        // The high half is widened first, because shifting a 32-bit value by 32 is undefined.
        return (static_cast<unsigned long long>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
    };
    // Ten units make a microsecond: 25,000,000 units are 2,500,000 microseconds.
    return std::chrono::microseconds((count(kernel) + count(user)) / 10);
}

std::optional<std::uintmax_t> residentBytes(std::int64_t process) {
    HANDLE handle =
        OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(process));
    if (!handle) return std::nullopt;
    PROCESS_MEMORY_COUNTERS counters{};
    const BOOL read = K32GetProcessMemoryInfo(handle, &counters, sizeof counters);
    CloseHandle(handle);
    if (!read) return std::nullopt;
    return counters.WorkingSetSize;
}

std::int64_t currentProcess() {
    return GetCurrentProcessId();
}

}  // namespace platform
