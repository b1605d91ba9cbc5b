#include "lesson_file.h"

#include <system_error>

namespace lesson_view {

std::optional<LessonFile::Stamp> LessonFile::now() const {
    std::error_code ec;
    const std::filesystem::path file(std::u8string(m_path.begin(), m_path.end()));
    Stamp stamp;
    stamp.size = std::filesystem::file_size(file, ec);
    if (ec) return std::nullopt;
    stamp.written = std::filesystem::last_write_time(file, ec);
    if (ec) return std::nullopt;
    return stamp;
}

bool LessonFile::noteForLoad() {
    const std::optional<Stamp> stamp = now();
    const bool changed = stamp != m_stamp;
    m_stamp = stamp;
    return changed;
}

bool LessonFile::unchanged() const {
    return m_stamp && m_stamp == now();
}

}  // namespace lesson_view
