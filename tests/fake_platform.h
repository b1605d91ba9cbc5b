// A platform for the core tests: a folder of pretend page files, and a log of
// every call the display makes, in order.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "navigation/platform.h"

namespace tagwise_test {

class FakePlatform : public navigation::Platform {
public:
    std::optional<std::string> folder = "/opt/tagwise";
    std::map<std::string, std::uintmax_t> files;  // path -> length
    std::vector<std::string> log;
    int ticked = -1;
    bool ended = false;
    bool messageFails = false;

    // Every page file present, each with some content.
    void addAllPages() {
        for (int n = 1; n <= 14; ++n) files[page(n)] = 100;
    }
    std::string page(int n) const {
        return *folder + "/" + (n < 10 ? "0" : "") + std::to_string(n) + ".dat";
    }

    std::optional<std::string> applicationFolder() override { return folder; }
    std::optional<std::uintmax_t> fileLength(const std::string& path) override {
        log.push_back("measure " + path);
        const auto it = files.find(path);
        if (it == files.end()) return std::nullopt;
        return it->second;
    }
    void navigate(const std::string& path) override { log.push_back("navigate " + path); }
    void tickIndicator(int index) override {
        log.push_back("tick " + std::to_string(index));
        ticked = index;
    }
    bool messageBox(const std::string& text, int style, const std::string& title) override {
        log.push_back("message " + std::to_string(style) + " " + title + ": " + text);
        return !messageFails;
    }
    void endProgram() override {
        log.push_back("end");
        ended = true;
    }
};

}  // namespace tagwise_test
