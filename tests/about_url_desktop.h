// A private desktop for link tests: one recording program is the default
// handler for mailto:, http: and https:. Each run of the recorder writes its
// arguments, NUL-terminated, to a file of its own, so a test sees how many
// programs were started and exactly which argument vector each one got.
//
// How the handler is registered is the platform's (about_url_desktop_posix.cpp:
// a temporary XDG tree; about_url_desktop_win.cpp: the registry's URL
// protocols); reading the runs is the same everywhere.
#pragma once

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "temp_folder.h"
#include "wait_for.h"

namespace tagwise_test {

class UrlDesktop {
public:
    // Registers the recorder. On POSIX it points HOME and the XDG variables
    // into the tree, so it must run before GLib first reads them.
    UrlDesktop();
    ~UrlDesktop();
    UrlDesktop(const UrlDesktop&) = delete;
    UrlDesktop& operator=(const UrlDesktop&) = delete;

    std::string root() const { return utf8(m_root.path()); }
    // A file that only running pwnCommand() creates: it exists when a URL
    // was evaluated as a command.
    std::string marker() const { return utf8(m_root.path() / "pwned"); }
    std::string pwnCommand() const;

    // The argument vector (without the program name) of every recorded run.
    std::vector<std::vector<std::string>> runs() const {
        std::vector<std::vector<std::string>> all;
        for (const auto& entry : std::filesystem::directory_iterator(runsFolder())) {
            if (entry.path().filename().string().rfind("run.", 0) != 0) continue;
            std::ifstream in(entry.path(), std::ios::binary);
            std::vector<std::string> args;
            std::string arg;
            while (std::getline(in, arg, '\0')) args.push_back(arg);
            all.push_back(args);
        }
        return all;
    }

    // The environment of every recorded run, where the recorder keeps it
    // (the POSIX one does), in no particular order.
    std::vector<std::map<std::string, std::string>> environments() const {
        std::vector<std::map<std::string, std::string>> all;
        for (const auto& entry : std::filesystem::directory_iterator(runsFolder())) {
            if (entry.path().filename().string().rfind("env.", 0) != 0) continue;
            std::ifstream in(entry.path(), std::ios::binary);
            std::map<std::string, std::string> variables;
            for (std::string variable; std::getline(in, variable, '\0');) {
                const auto equals = variable.find('=');
                if (equals != std::string::npos) variables[variable.substr(0, equals)] = variable.substr(equals + 1);
            }
            all.push_back(variables);
        }
        return all;
    }

    void forgetRuns() const {
        for (const auto& entry : std::filesystem::directory_iterator(runsFolder()))
            std::filesystem::remove(entry.path());
    }

    // Waits until at least `count` runs are recorded, then a little longer so
    // that a surplus run would show too: nothing reports a run that is not
    // coming. `pump` runs meanwhile.
    std::vector<std::vector<std::string>> waitForRuns(std::size_t count,
                                                      const std::function<void()>& pump = {}) const {
        using namespace std::chrono;
        waitFor([&] { return runs().size() >= count; }, seconds(10), pump);
        waitFor([] { return false; }, milliseconds(300), pump);
        return runs();
    }

private:
    std::filesystem::path runsFolder() const { return m_root.path() / "runs"; }
    TempFolder m_root;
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

// Writes `text` to `path` as it is, or throws.
inline void writeFile(const std::filesystem::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
    if (!out) throw std::runtime_error("cannot write " + utf8(path));
}

}  // namespace tagwise_test
