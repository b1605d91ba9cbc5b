// A WAV file of silence, for tests that need a sound a player accepts.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace tagwise_test {

// `seconds` of silence at 8 kHz, 16-bit mono.
inline void writeSilence(const std::filesystem::path& file, double seconds) {
    const auto samples = static_cast<std::uint32_t>(8000 * seconds), bytes = samples * 2;
    std::ofstream out(file, std::ios::binary);
    auto u32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) out.put(char(v >> (8 * i)));
    };
    auto u16 = [&](std::uint16_t v) { out.put(char(v)).put(char(v >> 8)); };
    out << "RIFF";
    u32(36 + bytes);
    out << "WAVEfmt ";
    u32(16), u16(1), u16(1), u32(8000), u32(16000), u16(2), u16(16);
    out << "data";
    u32(bytes);
    out << std::string(bytes, '\0');
}

}  // namespace tagwise_test
