// Driving a real Tagwise process from outside, as a learner's desktop sees
// it: its windows on the X server, a home of its own, shell tools such as
// xdotool. Shared by the tests that start the program.
#pragma once

// Before Xlib, whose None macro breaks it.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "wait_for.h"

extern char** environ;

namespace tagwise_test {

// The program runs in a process of its own: nothing to keep running here.
inline bool waitFor(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
    return waitFor(done, timeout, {});
}

// What a shell command prints.
inline std::string output(const std::string& command) {
    std::string text;
    if (FILE* p = popen(command.c_str(), "r")) {
        std::array<char, 256> buffer;
        while (fgets(buffer.data(), buffer.size(), p)) text += buffer.data();
        pclose(p);
    }
    return text;
}

struct ProgramWindow {
    unsigned long id;
    int width;
    int height;
};

// Mapped top-level windows titled as the program.
inline std::vector<ProgramWindow> visibleProgramWindows(Display* display) {
    std::vector<ProgramWindow> found;
    std::istringstream ids(output("xdotool search --onlyvisible --name '^Tagwise 1\\.0$' 2>/dev/null"));
    for (unsigned long id; ids >> id;) {
        XWindowAttributes a;
        if (XGetWindowAttributes(display, id, &a) && a.map_state == IsViewable)
            found.push_back({id, a.width, a.height});
    }
    return found;
}

// How long the program's main loop takes to answer the window manager's
// "are you there" (_NET_WM_PING) sent to its window `id`: the toolkit
// answers it from the loop, between whatever else the loop does. Nothing
// when no answer came within `timeout`. Uses a connection of its own, which
// hears the answer as the window manager would, on the root window.
inline std::optional<std::chrono::milliseconds> pingMainLoop(unsigned long id, std::chrono::milliseconds timeout) {
    Display* display = XOpenDisplay(nullptr);
    if (!display) return std::nullopt;
    const Window root = DefaultRootWindow(display);
    XSelectInput(display, root, SubstructureNotifyMask);
    static long serial = 1000;
    const long stamp = ++serial;
    XEvent ping{};
    ping.xclient.type = ClientMessage;
    ping.xclient.window = id;
    ping.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    ping.xclient.format = 32;
    ping.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "_NET_WM_PING", False));
    ping.xclient.data.l[1] = stamp;
    ping.xclient.data.l[2] = static_cast<long>(id);
    const auto sent = std::chrono::steady_clock::now();
    XSendEvent(display, id, False, NoEventMask, &ping);
    XFlush(display);
    std::optional<std::chrono::milliseconds> answer;
    while (!answer && std::chrono::steady_clock::now() - sent < timeout) {
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == ClientMessage && event.xclient.data.l[1] == stamp &&
                event.xclient.data.l[0] == ping.xclient.data.l[0])
                answer = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - sent);
        }
        if (!answer) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    XCloseDisplay(display);
    return answer;
}

// This process's environment with a home of the program's own: HOME and the
// XDG folders point into `home`, the runtime folder at `runtime` (a session
// always has one; without it GLib would create ~/.cache). `overrides`
// ("NAME=value") replace variables of the same name; a variable named in
// `drop` is left out.
class Environment {
public:
    Environment(const std::filesystem::path& home, const std::filesystem::path& runtime,
                const std::vector<std::string>& overrides = {}, const std::vector<std::string>& drop = {}) {
        std::vector<std::string> replaced = {"HOME=",          "XDG_CONFIG_HOME=", "XDG_CACHE_HOME=",
                                             "XDG_DATA_HOME=", "XDG_STATE_HOME=",  "XDG_RUNTIME_DIR="};
        for (const std::string& o : overrides) replaced.push_back(o.substr(0, o.find('=') + 1));
        for (char** e = environ; *e; ++e) {
            const std::string v = *e;
            bool keep = true;
            for (const std::string& name : replaced) keep = keep && v.rfind(name, 0) != 0;
            for (const std::string& prefix : drop) keep = keep && v.rfind(prefix, 0) != 0;
            if (keep) m_vars.push_back(v);
        }
        const std::vector<std::string> defaults = {
            "HOME=" + home.string(),
            "XDG_CONFIG_HOME=" + (home / ".config").string(),
            "XDG_CACHE_HOME=" + (home / ".cache").string(),
            "XDG_DATA_HOME=" + (home / ".local/share").string(),
            "XDG_STATE_HOME=" + (home / ".local/state").string(),
            "XDG_RUNTIME_DIR=" + runtime.string(),
        };
        for (const std::string& d : defaults) {
            bool overridden = false;
            for (const std::string& o : overrides)
                overridden = overridden || o.rfind(d.substr(0, d.find('=') + 1), 0) == 0;
            if (!overridden) m_vars.push_back(d);
        }
        for (const std::string& o : overrides) m_vars.push_back(o);
        for (std::string& v : m_vars) m_pointers.push_back(v.data());
        m_pointers.push_back(nullptr);
    }
    char** envp() { return m_pointers.data(); }

private:
    std::vector<std::string> m_vars;
    std::vector<char*> m_pointers;
};

// Each lesson page of a program copy is one flat colour, so what the view
// shows can be read off the screen.
inline std::array<int, 3> pageColour(int n) {
    return {18 * n, 255 - 10 * n, 128};
}

inline std::string sectionCode(int n) {
    return (n < 10 ? "0" : "") + std::to_string(n);
}

// The program copied (with the modules beside it: its lesson view), with
// fourteen pages of its own, into a fresh folder
// with an awkward name, and a home beside it, as a learner installs it. The
// folder goes at the end, and the program with it if it still runs.
class ProgramCopy {
public:
    ProgramCopy(const std::filesystem::path& exe, const std::string& testName) {
        namespace fs = std::filesystem;
        root =
            fs::temp_directory_path() / ("tagwise-" + testName + "-" + std::to_string(::getpid()));
        fs::remove_all(root);
        folder = root / "My Lessons #1 100% \xC3\xBC";
        fs::create_directories(folder);
        fs::copy_file(exe, folder / "tagwise");
        if (fs::exists(exe.parent_path() / "modules"))
            fs::copy(exe.parent_path() / "modules", folder / "modules", fs::copy_options::recursive);
        for (int n = 1; n <= 14; ++n) {
            const auto [r, g, b] = pageColour(n);
            std::ofstream(folder / (sectionCode(n) + ".dat"))
                << "<!doctype html><html lang=en><meta charset=utf-8><title>" << sectionCode(n)
                << "</title><style>html{background:rgb(" << r << ',' << g << ',' << b
                << ")}</style><p>Section " << n;
        }
        // A session's runtime folder exists before any program starts; GLib
        // would fall back to creating ~/.cache without one.
        home = root / "home";
        runtime = home / "runtime";
        fs::create_directories(runtime);
        fs::permissions(runtime, fs::perms::owner_all);
    }
    ~ProgramCopy() {
        if (pid > 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }
    ProgramCopy(const ProgramCopy&) = delete;
    ProgramCopy& operator=(const ProgramCopy&) = delete;

    bool start(Environment& env) {
        const std::string exe = (folder / "tagwise").string();
        char* argv[] = {const_cast<char*>(exe.c_str()), nullptr};
        return posix_spawn(&pid, exe.c_str(), nullptr, nullptr, argv, env.envp()) == 0;
    }

    // Whether the program has ended; its wait status in `status`.
    bool exited(int* status = nullptr) {
        int s = 0;
        if (pid <= 0 || waitpid(pid, &s, WNOHANG) != pid) return pid <= 0;
        pid = -1;
        if (status) *status = s;
        return true;
    }

    std::filesystem::path root, folder, home, runtime;
    pid_t pid = -1;
};

}  // namespace tagwise_test
