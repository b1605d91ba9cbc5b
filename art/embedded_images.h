// The table of embedded artwork, generated at build time by embed.cmake.
#pragma once

#include <span>
#include <string_view>

namespace art::detail {

struct EmbeddedImage {
    std::string_view name;  // file name in art/images, e.g. "section01.gif"
    std::span<const unsigned char> bytes;
};

std::span<const EmbeddedImage> embeddedImages();

}  // namespace art::detail
