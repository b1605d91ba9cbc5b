// The URL handler of the Windows link tests (about_url_desktop_win.cpp):
//   url_recorder.exe RUNS-FOLDER ARG...
// writes ARG... as UTF-8, each NUL-terminated, to RUNS-FOLDER\run.<pid>, made
// under another name first so that a reader never sees half a run.
#include <windows.h>
#include <shellapi.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

std::string utf8(const wchar_t* text) {
    const int length = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (length <= 1) return {};
    std::string out(static_cast<std::size_t>(length - 1), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, out.data(), length, nullptr, nullptr);
    return out;
}

}  // namespace

int main() {
    int argc = 0;
    wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    if (!argv || argc < 2) return 2;
    const std::filesystem::path runs(argv[1]);
    const std::wstring pid = std::to_wstring(GetCurrentProcessId());
    const std::filesystem::path partial = runs / (L".run." + pid);
    {
        std::ofstream out(partial, std::ios::binary);
        for (int i = 2; i < argc; ++i) out << utf8(argv[i]) << '\0';
        if (!out) return 1;
    }
    std::error_code ec;
    std::filesystem::rename(partial, runs / (L"run." + pid), ec);
    LocalFree(argv);
    return ec ? 1 : 0;
}
