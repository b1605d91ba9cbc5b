// ShellExecuteA with the "open" verb starts the program registered for the
// URL's scheme. The URL goes to it as it is, in the ANSI code page.
#include <windows.h>
#include <shellapi.h>

#include <string>

#include "shell_open.h"

namespace about_window {

namespace {

std::string utf8ToAnsi(const std::string& utf8) {
    if (utf8.empty()) return {};
    const int wideLength = MultiByteToWideChar(CP_UTF8, 0, utf8.data(),
                                               static_cast<int>(utf8.size()), nullptr, 0);
    if (wideLength <= 0) return utf8;
    std::wstring wide(static_cast<std::size_t>(wideLength), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(),
                        wideLength);
    const int ansiLength =
        WideCharToMultiByte(CP_ACP, 0, wide.data(), wideLength, nullptr, 0, nullptr, nullptr);
    if (ansiLength <= 0) return utf8;
    std::string ansi(static_cast<std::size_t>(ansiLength), '\0');
    WideCharToMultiByte(CP_ACP, 0, wide.data(), wideLength, ansi.data(), ansiLength, nullptr,
                        nullptr);
    return ansi;
}

}  // namespace

void shellOpen(const std::string& url) {
    ShellExecuteA(nullptr, "open", utf8ToAnsi(url).c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

}  // namespace about_window
