// A lesson file as its view last loaded it: the page is read again when the
// file has changed since (its size or time), or when the view lost it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace lesson_view {

class LessonFile {
public:
    LessonFile() = default;
    explicit LessonFile(std::string path) : m_path(std::move(path)) {}

    const std::string& path() const { return m_path; }
    bool none() const { return m_path.empty(); }  // the view made ready holds no lesson

    // Notes the file as it is now, for a load; whether it changed since
    // the last load (or was never loaded).
    bool noteForLoad();
    // Whether the file is as it was when last noted: not changed, not gone.
    bool unchanged() const;

private:
    struct Stamp {
        std::uintmax_t size = 0;
        std::filesystem::file_time_type written;
        bool operator==(const Stamp&) const = default;
    };
    std::optional<Stamp> now() const;

    std::string m_path;  // UTF-8
    std::optional<Stamp> m_stamp;
};

}  // namespace lesson_view
