// The real Tagwise.exe under Wine: the resources of the file the build made,
// and the program driven from outside as a learner's desktop sees it,
// copied with fourteen pages into a folder with an awkward name, its windows
// found by title, closed by the system's close request, by Exit, and ended
// by the missing page's message.
#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/product.h"
#include "temp_folder.h"
#include "wait_for.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The program runs in a process of its own: nothing to keep running here.
bool waitFor(const std::function<bool()>& done, std::chrono::milliseconds timeout = 20s) {
    return tagwise_test::waitFor(done, timeout, {});
}

std::wstring textOf(HWND window) {
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(
        GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

std::wstring className(HWND window) {
    wchar_t name[256] = {};
    GetClassNameW(window, name, 256);
    return name;
}

std::wstring wide(std::string_view utf8) {
    std::wstring out(utf8.size(), L'\0');
    out.resize(static_cast<std::size_t>(
        MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), out.data(),
                            static_cast<int>(out.size()))));
    return out;
}

class Program : public ::testing::Test {
protected:
    void SetUp() override {
        folder = m_root.path() / fs::path(u8"My Lessons #1 100% \u00fc");
        fs::create_directories(folder);
        fs::copy_file(TAGWISE_EXE, folder / "Tagwise.exe");
        for (int n = 1; n <= 14; ++n)
            std::ofstream(folder / ((n < 10 ? "0" : "") + std::to_string(n) + ".dat"))
                << "<!doctype html><html lang=en><meta charset=utf-8><title>" << n
                << "</title><p>Section " << n;
    }

    void TearDown() override {
        if (m_process.hProcess) {
            if (WaitForSingleObject(m_process.hProcess, 0) == WAIT_TIMEOUT)
                TerminateProcess(m_process.hProcess, 1);
            WaitForSingleObject(m_process.hProcess, 5000);
            CloseHandle(m_process.hProcess);
            CloseHandle(m_process.hThread);
        }
    }

    void start() {
        const std::wstring exe = (folder / "Tagwise.exe").wstring();
        std::wstring commandLine = L"\"" + exe + L"\"";
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        ASSERT_TRUE(CreateProcessW(exe.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0,
                                   nullptr, folder.wstring().c_str(), &startup, &m_process));
    }

    // The program's visible top-level windows.
    std::vector<HWND> windows() const {
        struct Search {
            DWORD process;
            std::vector<HWND> found;
        } search{m_process.dwProcessId, {}};
        EnumWindows(
            [](HWND window, LPARAM data) -> BOOL {
                auto* s = reinterpret_cast<Search*>(data);
                DWORD process = 0;
                GetWindowThreadProcessId(window, &process);
                if (process == s->process && IsWindowVisible(window)) s->found.push_back(window);
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&search));
        return search.found;
    }

    HWND mainWindow() const {
        for (HWND w : windows())
            if (textOf(w) == wide(platform::kProductName) && className(w) != L"#32770") return w;
        return nullptr;
    }

    // Whether the program has ended, within `timeout`; its exit code in `code`.
    bool ended(std::chrono::milliseconds timeout, DWORD* code = nullptr) const {
        if (WaitForSingleObject(m_process.hProcess, static_cast<DWORD>(timeout.count())) !=
            WAIT_OBJECT_0)
            return false;
        if (code) GetExitCodeProcess(m_process.hProcess, code);
        return true;
    }

    // A click where the learner would, in screen pixels.
    static void click(int x, int y) {
        SetCursorPos(x, y);
        EXPECT_TRUE(waitFor([&] {
            POINT at{};
            return GetCursorPos(&at) && at.x == x && at.y == y;
        })) << "the pointer never came to "
            << x << "," << y;
        // As through XTest, a press right after the pointer moved can be
        // lost: the program takes the pointer's arrival a moment later.
        std::this_thread::sleep_for(20ms);
        INPUT input[2] = {};
        input[0].type = input[1].type = INPUT_MOUSE;
        input[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
        input[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
        SendInput(2, input, sizeof(INPUT));
    }

    fs::path folder;

private:
    tagwise_test::TempFolder m_root{"tagwise-program"};
    PROCESS_INFORMATION m_process{};
};

// What Explorer shows of the program file and what Windows starts it with,
// read from the file the build made.
TEST(ProgramFile, carriesItsIconVersionAndManifest) {
    const std::wstring exe = fs::path(TAGWISE_EXE).wstring();
    DWORD ignored = 0;
    std::vector<char> info(GetFileVersionInfoSizeW(exe.c_str(), &ignored));
    ASSERT_FALSE(info.empty()) << "no version resource";
    ASSERT_TRUE(GetFileVersionInfoW(exe.c_str(), 0, static_cast<DWORD>(info.size()), info.data()));
    const struct {
        const wchar_t* name;
        const wchar_t* value;
    } strings[] = {{L"ProductName", L"Tagwise 1.0"},
                   {L"FileVersion", L"1.00"},
                   {L"ProductVersion", L"1.00"},
                   {L"InternalName", L"Tagwise"},
                   {L"OriginalFilename", L"Tagwise.exe"}};
    for (const auto& s : strings) {
        void* value = nullptr;
        UINT length = 0;
        const std::wstring path = std::wstring(L"\\StringFileInfo\\040904B0\\") + s.name;
        ASSERT_TRUE(VerQueryValueW(info.data(), path.c_str(), &value, &length)) << path;
        EXPECT_EQ(std::wstring(static_cast<const wchar_t*>(value)), s.value) << path;
    }

    HMODULE file = LoadLibraryExW(exe.c_str(), nullptr,
                                  LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    ASSERT_NE(file, nullptr);
    EXPECT_NE(FindResourceW(file, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(14)), nullptr)
        << "no icon group 1";
    HRSRC manifest = FindResourceW(file, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24));
    ASSERT_NE(manifest, nullptr) << "no manifest";
    const char* bytes = static_cast<const char*>(LockResource(LoadResource(file, manifest)));
    const std::string text(bytes, SizeofResource(file, manifest));
    EXPECT_NE(text.find("name=\"Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\""),
              std::string::npos);
    EXPECT_NE(text.find("<dpiAware"), std::string::npos);
    FreeLibrary(file);
}

TEST_F(Program, aCloseRequestEndsItAtOnce) {
    start();
    HWND window = nullptr;
    ASSERT_TRUE(waitFor([&] { return (window = mainWindow()) != nullptr; })) << "no main window";
    RECT rect{};
    GetWindowRect(window, &rect);
    EXPECT_EQ(rect.left, 0);
    EXPECT_EQ(rect.top, 0);
    EXPECT_EQ(rect.right, GetSystemMetrics(SM_CXSCREEN));
    PostMessageW(window, WM_CLOSE, 0, 0);
    DWORD code = 1;
    EXPECT_TRUE(ended(2s, &code)) << "still running after the close request";
    EXPECT_EQ(code, 0u);
}

TEST_F(Program, exitEndsItAtOnce) {
    start();
    HWND window = nullptr;
    ASSERT_TRUE(waitFor([&] { return (window = mainWindow()) != nullptr; })) << "no main window";
    ASSERT_TRUE(waitFor([&] { return GetForegroundWindow() == window; })) << "never active";
    click(744 + 16, 24 + 16);
    DWORD code = 1;
    EXPECT_TRUE(ended(2s, &code)) << "still running after Exit";
    EXPECT_EQ(code, 0u);
}

// Before any window of its own, the one message, with its text and title;
// once it is answered, the end.
TEST_F(Program, missingFirstPageShowsTheMessageBeforeAnyWindowThenQuits) {
    fs::remove(folder / "01.dat");
    start();
    HWND box = nullptr;
    ASSERT_TRUE(waitFor([&] {
        for (HWND w : windows())
            if (className(w) == L"#32770") box = w;
        return box != nullptr;
    })) << "no message box";
    EXPECT_EQ(textOf(box), wide(platform::kMissingPageTitle));
    EXPECT_EQ(windows(), std::vector<HWND>{box}) << "another window of the program is shown";
    // The box is the toolkit's own: its text in labels, a line each, and its
    // button a control of its own, pressed as a learner would.
    struct Children {
        std::wstring text;
        HWND ok = nullptr;
    } children;
    EnumChildWindows(
        box,
        [](HWND child, LPARAM data) -> BOOL {
            auto* c = reinterpret_cast<Children*>(data);
            const std::wstring text = textOf(child);
            if (className(child) == L"Static" && !text.empty())
                c->text += (c->text.empty() ? L"" : L"\n") + text;
            if (className(child) == L"Button" && text == L"OK") c->ok = child;
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&children));
    EXPECT_EQ(children.text, wide(platform::kMissingPageText));
    ASSERT_NE(children.ok, nullptr) << "no OK button";
    EXPECT_FALSE(ended(300ms)) << "ended before the learner answered";
    PostMessageW(children.ok, BM_CLICK, 0, 0);
    DWORD code = 1;
    EXPECT_TRUE(ended(5s, &code)) << "still running after the message";
    EXPECT_EQ(mainWindow(), nullptr);
}

}  // namespace
