// A fresh folder of a test's own under the system's temporary folder,
// removed with everything in it at the end; standard library only, so it
// works wherever the tests are built.
#pragma once

#include <filesystem>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>

namespace tagwise_test {

// The path's name in UTF-8, the form the program's interfaces take.
inline std::string utf8(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return {text.begin(), text.end()};
}

inline std::filesystem::path fromUtf8(std::string_view text) {
    return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

class TempFolder {
public:
    explicit TempFolder(std::string_view prefix, std::filesystem::path parent = {}) {
        namespace fs = std::filesystem;
        if (parent.empty()) parent = fs::temp_directory_path();
        std::random_device random;
        for (int attempt = 0; attempt < 100; ++attempt) {
            const fs::path candidate = parent / (std::string(prefix) + "-" + std::to_string(random()));
            // create_directory reports false when the name is taken.
            if (fs::create_directory(candidate)) {
                m_path = candidate;
                return;
            }
        }
        throw std::runtime_error("no free temporary folder name under " + utf8(parent));
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

// Whether this system lets the tests make symbolic links (Windows needs a
// privilege or developer mode for them, and MinGW's library has none);
// `why` gets the reason when not.
inline bool canMakeSymlinks(const std::filesystem::path& folder, std::string& why) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path link = folder / "symlink-probe";
    fs::create_symlink(folder, link, ec);
    if (ec) {
        why = "this system cannot make symbolic links (" + ec.message() + ")";
        return false;
    }
    fs::remove(link, ec);
    return true;
}

}  // namespace tagwise_test
