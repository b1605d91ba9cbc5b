// The real program as a learner starts it: copied with its pages into a
// folder of its own, watched and driven from outside through the X server.
#include "x11_program.h"

#include <sys/wait.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using tagwise_test::output;
using tagwise_test::ProgramWindow;

bool waitFor(const std::function<bool()>& done, std::chrono::milliseconds timeout = 20s) {
    return tagwise_test::waitFor(done, timeout);
}

using tagwise_test::pageColour;

class Program : public ::testing::Test {
protected:
    void SetUp() override {
        display = XOpenDisplay(nullptr);
        ASSERT_NE(display, nullptr) << "needs a display";
        copy = std::make_unique<tagwise_test::ProgramCopy>(
            TAGWISE_EXE, std::string("program-") +
                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        folder = copy->folder;
        home = copy->home;
        runtime = copy->runtime;
    }

    void TearDown() override {
        copy.reset();
        if (display) XCloseDisplay(display);
    }

    // Starts the program with a C locale and a home folder of its own.
    void start() {
        // A C locale: file names must not go through the locale's encoding.
        tagwise_test::Environment env(home, runtime, {"LANG=C", "LC_ALL=C"}, {"LC_"});
        ASSERT_TRUE(copy->start(env));
    }

    bool exited(int* status = nullptr) { return copy->exited(status); }

    std::vector<ProgramWindow> visibleWindows() { return tagwise_test::visibleProgramWindows(display); }

    std::array<int, 3> pixel(int x, int y) {
        XImage* image = XGetImage(display, DefaultRootWindow(display), x, y, 1, 1, AllPlanes, ZPixmap);
        if (!image) return {-1, -1, -1};
        const unsigned long p = XGetPixel(image, 0, 0);
        XDestroyImage(image);
        return {int((p >> 16) & 255), int((p >> 8) & 255), int(p & 255)};
    }

    // The middle of the lesson view, the window being maximized at 0,0.
    bool showsSection(int n) { return pixel(168 + 272, 80 + 300) == pageColour(n); }

    void click(int x, int y) { output("xdotool mousemove " + std::to_string(x) + " " + std::to_string(y) + " click 1"); }
    void clickSection(int n) { click(32 + 58, 80 + 32 * (n - 1) + 17); }

    // The missing-page message: the one small window titled as the program.
    bool dismissMessage() {
        ProgramWindow box{};
        if (!waitFor([&] {
                for (const ProgramWindow& w : visibleWindows())
                    if (w.width < 788) box = w;
                return box.id != 0;
            }))
            return false;
        output("xdotool windowactivate --sync " + std::to_string(box.id) + " key Return");
        return true;
    }

    Display* display = nullptr;
    std::unique_ptr<tagwise_test::ProgramCopy> copy;
    fs::path folder, home, runtime;
};

TEST_F(Program, startsInAFolderWithAnAwkwardNameAndExits) {
    start();
    ASSERT_TRUE(waitFor([&] { return showsSection(1); })) << "section 1 never appeared";
    const std::vector<ProgramWindow> windows = visibleWindows();
    ASSERT_EQ(windows.size(), 1u);
    EXPECT_EQ(windows[0].width, DisplayWidth(display, 0));
    click(440 + 58, 536 + 20);  // Next
    EXPECT_TRUE(waitFor([&] { return showsSection(2); }));
    click(744 + 16, 24 + 16);  // Exit
    int status = -1;
    ASSERT_TRUE(waitFor([&] { return exited(&status); }, 5s));
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

TEST_F(Program, missingFirstPageShowsMessageBeforeAnyWindowThenQuits) {
    fs::remove(folder / "01.dat");
    start();
    std::vector<ProgramWindow> windows;
    ASSERT_TRUE(waitFor([&] { return !(windows = visibleWindows()).empty(); }));
    std::this_thread::sleep_for(300ms);
    windows = visibleWindows();
    ASSERT_EQ(windows.size(), 1u) << "only the message may be on screen";
    EXPECT_LT(windows[0].width, 788);
    ASSERT_TRUE(dismissMessage());
    int status = -1;
    ASSERT_TRUE(waitFor([&] { return exited(&status); }, 5s)) << "still running after OK";
    EXPECT_TRUE(WIFEXITED(status)) << status;
}

TEST_F(Program, pageDeletedWhileRunningEndsTheProgramWhenChosen) {
    start();
    ASSERT_TRUE(waitFor([&] { return showsSection(1); }));
    clickSection(4);
    ASSERT_TRUE(waitFor([&] { return showsSection(4); }));
    fs::remove(folder / "05.dat");
    clickSection(5);
    ASSERT_TRUE(dismissMessage());
    ASSERT_TRUE(waitFor([&] { return exited(); }, 5s));
}

TEST_F(Program, aSessionWritesNoFile) {
    start();
    ASSERT_TRUE(waitFor([&] { return showsSection(1); }));
    for (int n = 2; n <= 14; ++n) {
        clickSection(n);
        ASSERT_TRUE(waitFor([&] { return showsSection(n); })) << n;
    }
    click(304 + 58, 536 + 20);  // Previous
    ASSERT_TRUE(waitFor([&] { return showsSection(13); }));
    click(744 + 16, 24 + 16);  // Exit
    ASSERT_TRUE(waitFor([&] { return exited(); }, 5s));
    std::this_thread::sleep_for(500ms);  // helper processes end after the program
    std::vector<std::string> written;
    for (const auto& entry : fs::recursive_directory_iterator(home))
        if (entry.path() != runtime) written.push_back(entry.path().string());
    std::string list;
    for (const std::string& w : written) list += "\n  " + w;
    EXPECT_TRUE(written.empty()) << "written under HOME:" << list;
    std::vector<std::string> beside;
    for (const auto& entry : fs::directory_iterator(folder)) beside.push_back(entry.path().filename().string());
    EXPECT_EQ(beside.size(), 15u) << "the program folder changed";
}

}  // namespace
