// The recorder as the shell's handler of the schemes: URL protocols in the
// registry whose open command starts url_recorder.exe (beside the test) with
// the runs folder and the URL. The keys go to HKEY_CLASSES_ROOT: Wine's
// ShellExecute reads no per-user classes, and the tests run in a Wine prefix
// of their own (packaging/windows/wine-run.sh).
#include <windows.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "about_url_desktop.h"

namespace tagwise_test {

namespace fs = std::filesystem;

namespace {

constexpr const wchar_t* kSchemes[] = {L"mailto", L"http", L"https"};

fs::path runningProgram() {
    std::vector<wchar_t> buffer(MAX_PATH);
    for (;;) {
        const DWORD n = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (n == 0) throw std::runtime_error("GetModuleFileNameW failed");
        if (n < buffer.size()) return fs::path(buffer.data());
        buffer.resize(buffer.size() * 2);
    }
}

void setValue(const std::wstring& key, const wchar_t* name, const std::wstring& value) {
    HKEY handle = nullptr;
    if (RegCreateKeyExW(HKEY_CLASSES_ROOT, key.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, &handle,
                        nullptr) != ERROR_SUCCESS)
        throw std::runtime_error("cannot create a registry key for the URL recorder");
    const auto bytes = static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t));
    const LSTATUS status =
        RegSetValueExW(handle, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()), bytes);
    RegCloseKey(handle);
    if (status != ERROR_SUCCESS) throw std::runtime_error("cannot set a registry value for the URL recorder");
}

}  // namespace

UrlDesktop::UrlDesktop() : m_root("tagwise-links") {
    fs::create_directories(runsFolder());
    // Run by a URL only if something evaluated it as a command line.
    writeFile(m_root.path() / "pwn.cmd", "@echo off\r\necho pwned> \"" + marker() + "\"\r\n");

    const fs::path recorder = runningProgram().parent_path() / "url_recorder.exe";
    if (!fs::exists(recorder)) throw std::runtime_error("no url_recorder.exe beside the test");
    const std::wstring command =
        L"\"" + recorder.wstring() + L"\" \"" + runsFolder().wstring() + L"\" \"%1\"";
    for (const wchar_t* scheme : kSchemes) {
        setValue(scheme, nullptr, std::wstring(L"URL:") + scheme);
        setValue(scheme, L"URL Protocol", L"");
        setValue(std::wstring(scheme) + L"\\shell\\open\\command", nullptr, command);
    }
}

UrlDesktop::~UrlDesktop() {
    for (const wchar_t* scheme : kSchemes) RegDeleteTreeW(HKEY_CLASSES_ROOT, scheme);
}

std::string UrlDesktop::pwnCommand() const { return utf8(m_root.path() / "pwn.cmd"); }

}  // namespace tagwise_test
