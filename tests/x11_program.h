// Driving a real Tagwise process from outside, as a learner's desktop sees
// it: its windows on the X server, a home of its own, shell tools such as
// xdotool. Shared by the tests that start the program.
#pragma once

// Before Xlib, whose None macro breaks it.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace tagwise_test {

inline bool waitFor(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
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

// This process's environment with a home of the program's own: HOME and the
// XDG folders point into `home`, the runtime folder at `runtime` (a session
// always has one; without it GLib would create ~/.cache). `overrides`
// ("NAME=value") replace variables of the same name; a variable named in
// `drop` is left out.
class Environment {
public:
    Environment(const std::filesystem::path& home, const std::filesystem::path& runtime,
                std::initializer_list<std::string> overrides = {}, std::initializer_list<std::string> drop = {}) {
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
        m_vars.push_back("HOME=" + home.string());
        m_vars.push_back("XDG_CONFIG_HOME=" + (home / ".config").string());
        m_vars.push_back("XDG_CACHE_HOME=" + (home / ".cache").string());
        m_vars.push_back("XDG_DATA_HOME=" + (home / ".local/share").string());
        m_vars.push_back("XDG_STATE_HOME=" + (home / ".local/state").string());
        m_vars.push_back("XDG_RUNTIME_DIR=" + runtime.string());
        for (const std::string& o : overrides) m_vars.push_back(o);
        for (std::string& v : m_vars) m_pointers.push_back(v.data());
        m_pointers.push_back(nullptr);
    }
    char** envp() { return m_pointers.data(); }

private:
    std::vector<std::string> m_vars;
    std::vector<char*> m_pointers;
};

}  // namespace tagwise_test
