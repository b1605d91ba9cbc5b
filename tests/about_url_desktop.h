// A private desktop for link tests: a temporary XDG tree in which one
// recording program is the default handler for mailto:, http: and https:.
// The recorder is a script that writes its arguments, NUL-terminated, to one
// file per run, so a test sees how many programs were started and exactly
// which argument vector each one got.
#pragma once

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace tagwise_test {

class UrlDesktop {
public:
    // Points HOME and the XDG variables into the tree. Must run before
    // anything reads them: GLib caches them at first use.
    UrlDesktop() {
        // Under /tmp, not $TMPDIR: the folder goes unquoted into an Exec line.
        char folder[] = "/tmp/tagwise-links-XXXXXX";
        if (!mkdtemp(folder)) throw std::runtime_error("mkdtemp failed");
        m_root = folder;
        namespace fs = std::filesystem;
        for (const char* sub : {"home", "config", "data/applications", "cache", "runs", "system"})
            fs::create_directories(m_root / sub);

        write(m_root / "record-url",
              "#!/bin/sh\n"
              "dir=\"" + (m_root / "runs").string() + "\"\n"
              "printf '%s\\0' \"$@\" > \"$dir/.run.$$\" && mv \"$dir/.run.$$\" \"$dir/run.$$\"\n");
        // Run by a URL only if something evaluated it as shell code.
        write(m_root / "pwn", "#!/bin/sh\ntouch \"" + marker() + "\"\n");
        for (const char* script : {"record-url", "pwn"})
            fs::permissions(m_root / script, fs::perms::owner_all, fs::perm_options::replace);

        write(m_root / "data/applications/tagwise-test-recorder.desktop",
              "[Desktop Entry]\n"
              "Type=Application\n"
              "Name=URL recorder\n"
              "Exec=" + (m_root / "record-url").string() + " %u\n"
              "MimeType=x-scheme-handler/mailto;x-scheme-handler/http;x-scheme-handler/https;\n"
              "NoDisplay=true\n");
        write(m_root / "config/mimeapps.list",
              "[Default Applications]\n"
              "x-scheme-handler/mailto=tagwise-test-recorder.desktop\n"
              "x-scheme-handler/http=tagwise-test-recorder.desktop\n"
              "x-scheme-handler/https=tagwise-test-recorder.desktop\n");

        setenv("HOME", (m_root / "home").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (m_root / "config").c_str(), 1);
        setenv("XDG_DATA_HOME", (m_root / "data").c_str(), 1);
        setenv("XDG_CACHE_HOME", (m_root / "cache").c_str(), 1);
        // The system's own defaults (a real browser) must not win.
        setenv("XDG_CONFIG_DIRS", (m_root / "system").c_str(), 1);
    }
    ~UrlDesktop() {
        std::error_code ignored;
        std::filesystem::remove_all(m_root, ignored);
    }
    UrlDesktop(const UrlDesktop&) = delete;
    UrlDesktop& operator=(const UrlDesktop&) = delete;

    std::string root() const { return m_root.string(); }
    std::string marker() const { return (m_root / "pwned").string(); }
    std::string pwnScript() const { return (m_root / "pwn").string(); }

    // The argument vector (without the program name) of every recorded run.
    std::vector<std::vector<std::string>> runs() const {
        std::vector<std::vector<std::string>> all;
        for (const auto& entry : std::filesystem::directory_iterator(m_root / "runs")) {
            if (entry.path().filename().string().rfind("run.", 0) != 0) continue;
            std::ifstream in(entry.path(), std::ios::binary);
            std::vector<std::string> args;
            std::string arg;
            while (std::getline(in, arg, '\0')) args.push_back(arg);
            all.push_back(args);
        }
        return all;
    }

    void forgetRuns() const {
        for (const auto& entry : std::filesystem::directory_iterator(m_root / "runs"))
            std::filesystem::remove(entry.path());
    }

    // Waits until at least `count` runs are recorded, then a little longer so
    // that a surplus run would show too.
    std::vector<std::vector<std::string>> waitForRuns(std::size_t count,
                                                      const std::function<void()>& pump = {}) const {
        using namespace std::chrono;
        const auto deadline = steady_clock::now() + seconds(10);
        while (runs().size() < count && steady_clock::now() < deadline) idle(pump, 20);
        idle(pump, 300);
        return runs();
    }

private:
    static void idle(const std::function<void()>& pump, int ms) {
        using namespace std::chrono;
        const auto until = steady_clock::now() + milliseconds(ms);
        while (steady_clock::now() < until) {
            if (pump) pump();
            std::this_thread::sleep_for(milliseconds(10));
        }
    }
    static void write(const std::filesystem::path& path, const std::string& text) {
        std::ofstream out(path, std::ios::binary);
        out << text;
        if (!out) throw std::runtime_error("cannot write " + path.string());
    }

    std::filesystem::path m_root;
};

// Undoes %XX escapes.
inline std::string percentDecoded(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size()) {
            out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

}  // namespace tagwise_test
