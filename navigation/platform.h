// What the section display needs from the world outside the core. The main
// window implements it; the tests use a fake.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace navigation {

class Platform {
public:
    virtual ~Platform() = default;

    // The folder holding the executable, without a trailing separator, or
    // nothing when it cannot be told.
    virtual std::optional<std::string> applicationFolder() = 0;

    // The length in bytes of the file at `path`, or nothing whenever it
    // cannot be measured (missing, a folder, a dangling link, ...).
    virtual std::optional<std::uintmax_t> fileLength(const std::string& path) = 0;

    // Starts showing the file in the browser view and returns at once.
    virtual void navigate(const std::string& path) = 0;

    // Ticks indicator `index` (0 ... 13) and clears the other thirteen.
    virtual void tickIndicator(int index) = 0;

    // Modal message box; false when it could not be shown.
    virtual bool messageBox(const std::string& text, int style, const std::string& title) = 0;

    // Ends the program at once. Returns only in tests.
    virtual void endProgram() = 0;
};

}  // namespace navigation
