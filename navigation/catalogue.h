// The fixed catalogue of the fourteen lesson sections, in their order on the
// screen. Nothing at run time changes it.
#pragma once

#include <array>
#include <string_view>

namespace navigation {

struct Section {
    int number;                // 1 ... 14, the order of the sections
    std::string_view code;     // "01" ... "14": names the page file
    std::string_view button;   // the picture button whose Click chooses it
    int indicator;             // index into optCur, number - 1
    std::string_view caption;  // drawn on the button's picture
};

inline constexpr int kSectionCount = 14;

inline constexpr std::array<Section, kSectionCount> kCatalogue{{
    {1, "01", "imgIntroduction", 0, "Introduction"},
    {2, "02", "imgBasics", 1, "Basics"},
    {3, "03", "imgTextStyles", 2, "Text Styles"},
    {4, "04", "imgParagraphs", 3, "Paragraphs"},
    {5, "05", "imgImages", 4, "Images"},
    {6, "06", "imgImagemaps", 5, "Imagemaps"},
    {7, "07", "imgLists", 6, "Lists"},
    {8, "08", "imgTables", 7, "Tables"},
    {9, "09", "imgFrames", 8, "Frames"},
    {10, "10", "imgForms", 9, "Forms"},
    {11, "11", "imgSound", 10, "Sound"},
    {12, "12", "imgVideo", 11, "Video"},
    {13, "13", "imgOntheweb", 12, "On the Web"},
    {14, "14", "imgConclusion", 13, "Conclusion"},
}};

// Row n (1-based) of the catalogue.
constexpr const Section& section(int number) { return kCatalogue.at(number - 1); }

}  // namespace navigation
