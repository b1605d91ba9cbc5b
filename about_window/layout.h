// The fixed layout of frmAbout, in pixels at 96 dots per inch (the layout was
// made in twips, 15 to the pixel). Labels give only their top-left corner:
// their boxes follow the text in whatever face stands in for the original.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "tagwise_settings.h"

namespace about_window {

inline constexpr int kWindowWidth = 385;
inline constexpr int kWindowHeight = 241;

struct Rgb {
    unsigned char r, g, b;
};
inline constexpr Rgb kBackground{255, 255, 192};
inline constexpr Rgb kOutlineColour{255, 0, 0};
inline constexpr Rgb kLinkColour{0, 0, 255};
inline constexpr int kOutlineWidth = 2;

// Label text: "MS Sans Serif" 8.25 pt. Liberation Sans at that size is one
// 13 px line, as the original, and within a few pixels of its widths.
inline constexpr std::string_view kFontFace = "Liberation Sans";
inline constexpr double kFontPoints = 8.25;

struct Label {
    std::string_view name;
    int left, top;
    std::string_view caption;  // as stored: "&&" reads "&"
    bool bold = false;
    bool underline = false;
    bool blue = false;
    bool hand = false;      // hand cursor, and a click handler
    bool verbatim = false;  // a setting, shown exactly as it is
};

inline constexpr std::array<Label, 8> kLabels{{
    {"Label2", 48, 80, "Designed && Developed by:"},
    {"Label3", 192, 80, "Tobin K", true},
    {"Label4", 131, 112, "Website:"},
    {"lblURL", 192, 112, settings::kWebsiteUrl, true, true, true, true, true},
    {"Label6", 112, 176, "Report bugs:"},
    {"lblEmail", 192, 176, settings::kContactAddress, true, false, true, true, true},
    {"Label9", 50, 208, "Comments && Suggestions:"},
    {"Label10", 192, 208, "Visit above URL", true, true, true},
}};

struct Picture {
    std::string_view name;
    int left, top;
    std::string_view art;  // name in the artwork library
    bool hand = false;
    std::string_view toolTip = {};
};

inline constexpr std::array<Picture, 2> kPictures{{
    {"Image2", 24, 16, "maker_logo"},
    {"imgClose", 328, 200, "close", true, "Close"},
}};

// A stored caption as it reads on the screen: "&&" is one "&". A single "&"
// would mark an access key; no caption has one, so it is simply dropped.
std::string displayCaption(std::string_view stored);

}  // namespace about_window
