// An installed Tagwise started as the desktop starts it: by the name
// `tagwise` on the PATH, through the launcher link. It must find its pages
// in the folder the link leads to and show the first lesson.
//   TAGWISE_LAUNCHER_DIR=<prefix>/bin installed_program_test

#include "x11_program.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using tagwise_test::output;
using tagwise_test::ProgramWindow;
using tagwise_test::waitFor;

// The lesson view on the maximized window at 0,0, and the window's own colour.
constexpr int kViewX = 168, kViewY = 80, kViewWidth = 545, kViewHeight = 449;
constexpr unsigned long kWindowBackground = 0xFFFFA8;

class InstalledProgram : public ::testing::Test {
protected:
    void SetUp() override {
        const char* dir = std::getenv("TAGWISE_LAUNCHER_DIR");
        ASSERT_NE(dir, nullptr) << "set TAGWISE_LAUNCHER_DIR to the installed bin folder";
        launcherDir = dir;
        ASSERT_TRUE(fs::is_symlink(launcherDir / "tagwise")) << launcherDir;
        display = XOpenDisplay(nullptr);
        ASSERT_NE(display, nullptr) << "needs a display";
        home = fs::temp_directory_path() / ("tagwise-installed-" + std::to_string(::getpid()));
        fs::remove_all(home);
        fs::create_directories(home / "runtime");
        fs::permissions(home / "runtime", fs::perms::owner_all);
    }

    void TearDown() override {
        if (pid > 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
        if (display) XCloseDisplay(display);
        fs::remove_all(home);
    }

    // Runs `tagwise` found on the PATH, led by the launcher's folder, from an
    // unrelated working folder and with a home of its own.
    void start() {
        const char* path = std::getenv("PATH");
        const std::string searched = launcherDir.string() + ":" + (path ? path : "/usr/bin:/bin");
        ASSERT_EQ(setenv("PATH", searched.c_str(), 1), 0);
        tagwise_test::Environment env(home, home / "runtime");
        char name[] = "tagwise";
        char* argv[] = {name, nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addchdir_np(&actions, "/");
        const int rc = posix_spawnp(&pid, name, &actions, nullptr, argv, env.envp());
        posix_spawn_file_actions_destroy(&actions);
        ASSERT_EQ(rc, 0);
    }

    bool exited(int* status) {
        if (waitpid(pid, status, WNOHANG) != pid) return false;
        pid = -1;
        return true;
    }

    std::vector<ProgramWindow> visibleWindows() { return tagwise_test::visibleProgramWindows(display); }

    // Distinct colours in the lesson view: one means nothing is drawn there.
    std::set<unsigned long> viewColours() {
        std::set<unsigned long> colours;
        XImage* image = XGetImage(display, DefaultRootWindow(display), kViewX, kViewY, kViewWidth,
                                  kViewHeight, AllPlanes, ZPixmap);
        if (!image) return colours;
        for (int y = 0; y < kViewHeight; y += 2)
            for (int x = 0; x < kViewWidth; x += 2)
                colours.insert(XGetPixel(image, x, y) & 0xFFFFFF);
        XDestroyImage(image);
        return colours;
    }

    bool showsLesson() {
        const std::set<unsigned long> colours = viewColours();
        return colours.size() > 2 && !colours.contains(kWindowBackground);
    }

    fs::path launcherDir, home;
    Display* display = nullptr;
    pid_t pid = -1;
};

TEST_F(InstalledProgram, startsThroughTheLauncherAndShowsTheFirstLesson) {
    start();
    std::vector<ProgramWindow> windows;
    ASSERT_TRUE(waitFor([&] { return !(windows = visibleWindows()).empty(); }, 30s))
        << "no window titled Tagwise 1.0";
    for (const ProgramWindow& w : windows)
        ASSERT_GE(w.width, 788) << "a message box: the installed pages were not found";
    ASSERT_TRUE(waitFor([&] { return showsLesson(); }, 30s))
        << "the lesson view stayed empty (" << viewColours().size() << " colours)";
    windows = visibleWindows();
    ASSERT_EQ(windows.size(), 1u);
    EXPECT_EQ(windows[0].width, DisplayWidth(display, 0)) << "not maximized";

    output("xdotool mousemove 760 40 click 1");  // Exit
    int status = -1;
    ASSERT_TRUE(waitFor([&] { return exited(&status); }, 10s)) << "Exit did not end the program";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

}  // namespace
