// The program's own fixed texts, kept in one place.
#pragma once

#include <string_view>

namespace platform {

inline constexpr std::string_view kProductName = "Tagwise 1.0";

inline constexpr std::string_view kMissingPageText =
    "One or more data files are missing...!\n"
    "The program will now quit. Please reinstall the program.";
inline constexpr std::string_view kMissingPageTitle = kProductName;

// Message-box style: OK button only (0) plus the exclamation icon (48).
inline constexpr int kMessageOk = 0;
inline constexpr int kMessageExclamation = 48;
inline constexpr int kMissingPageStyle = kMessageOk | kMessageExclamation;

}  // namespace platform
