// The embedded artwork as the toolkit decodes it: sizes, surrounds, GIF
// headers, masks that never invert, the cursor's hot spot, and fourteen
// section pictures that differ only in their caption.
//
// Without arguments the image checks run with no display; with --gui the
// toolkit is started and the bitmap, icon and cursor checks run instead.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/imagpng.h>
#include <wx/init.h>
#include <wx/uiaction.h>

#include "art/art.h"
#include "gui_support.h"
#include "navigation/catalogue.h"

namespace {

struct Rgb {
    int r, g, b;
    bool operator==(const Rgb&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Rgb& c) {
    return out << "RGB(" << c.r << ", " << c.g << ", " << c.b << ")";
}

Rgb pixel(const wxImage& image, int x, int y) {
    return {image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y)};
}

enum class Kind { Picture, Logo, Icon, Cursor };

struct Resource {
    std::string name;
    std::string file;
    int width, height;
    Kind kind;
    std::optional<Rgb> corners;  // the surround, pure in all four corners
};

std::vector<Resource> resources() {
    std::vector<Resource> all;
    for (const auto& section : navigation::kCatalogue) {
        const std::string name = "section" + std::string(section.code);
        all.push_back({name, name + ".gif", 117, 34, Kind::Picture, Rgb{255, 255, 175}});
    }
    all.push_back({"previous", "previous.gif", 117, 40, Kind::Picture, Rgb{255, 254, 175}});
    all.push_back({"next", "next.gif", 117, 40, Kind::Picture, Rgb{255, 254, 175}});
    all.push_back({"about", "about.gif", 77, 37, Kind::Picture, Rgb{255, 255, 160}});
    all.push_back({"banner", "banner.gif", 224, 52, Kind::Picture, Rgb{255, 255, 175}});
    all.push_back({"logo_mark", "logo_mark.gif", 60, 59, Kind::Logo, Rgb{255, 255, 255}});
    all.push_back({"maker_logo", "maker_logo.gif", 335, 60, Kind::Logo, Rgb{255, 255, 255}});
    all.push_back({"exit", "exit.ico", 32, 32, Kind::Icon, {}});
    all.push_back({"close", "close.ico", 32, 32, Kind::Icon, {}});
    all.push_back({"app_icon", "app_icon.ico", 32, 32, Kind::Icon, {}});
    all.push_back({"hand", "hand.cur", 32, 32, Kind::Cursor, {}});
    return all;
}

bool isIcon(Kind kind) { return kind == Kind::Icon || kind == Kind::Cursor; }

unsigned le16(std::span<const unsigned char> b, std::size_t at) { return b[at] | b[at + 1] << 8; }
std::uint32_t le32(std::span<const unsigned char> b, std::size_t at) {
    return le16(b, at) | std::uint32_t(le16(b, at + 2)) << 16;
}

// What a GIF says about itself, block by block.
struct GifLayout {
    std::string version;
    int globalTableEntries = 0;  // 0: none
    int frames = 0;
    bool localTable = false;
    bool interlaced = false;
    int controlExtensions = 0;
    int transparentFlags = 0;
    int otherExtensions = 0;
    bool trailer = false;
};

// Skips a run of data sub-blocks; returns the offset after the terminator.
std::size_t skipSubBlocks(std::span<const unsigned char> b, std::size_t at) {
    while (at < b.size() && b[at] != 0) at += 1 + b[at];
    return at + 1;
}

GifLayout readGif(std::span<const unsigned char> b) {
    GifLayout gif;
    if (b.size() < 13) return gif;
    gif.version.assign(reinterpret_cast<const char*>(b.data()), 6);
    const unsigned packed = b[10];
    std::size_t at = 13;
    if (packed & 0x80) {
        gif.globalTableEntries = 2 << (packed & 7);
        at += 3 * gif.globalTableEntries;
    }
    while (at < b.size()) {
        const unsigned char introducer = b[at];
        if (introducer == 0x3B) {
            gif.trailer = at + 1 == b.size();
            break;
        }
        if (introducer == 0x21) {
            if (b[at + 1] == 0xF9) {
                ++gif.controlExtensions;
                if (b[at + 3] & 1) ++gif.transparentFlags;
            } else {
                ++gif.otherExtensions;
            }
            at = skipSubBlocks(b, at + 2);
        } else if (introducer == 0x2C) {
            ++gif.frames;
            const unsigned flags = b[at + 9];
            gif.localTable |= (flags & 0x80) != 0;
            gif.interlaced |= (flags & 0x40) != 0;
            at += 10;
            if (flags & 0x80) at += 3 * (2 << (flags & 7));
            at = skipSubBlocks(b, at + 1);  // after the LZW code size
        } else {
            break;  // not a GIF block: no trailer
        }
    }
    return gif;
}

// The 16 colours every icon must draw from, in the 4-bit palette's order.
constexpr Rgb kStandard16[] = {
    {0, 0, 0},     {128, 0, 0},   {0, 128, 0},   {128, 128, 0}, {0, 0, 128},   {128, 0, 128},
    {0, 128, 128}, {192, 192, 192}, {128, 128, 128}, {255, 0, 0}, {0, 255, 0},   {255, 255, 0},
    {0, 0, 255},   {255, 0, 255}, {0, 255, 255}, {255, 255, 255},
};

// One 32 x 32 4-bit image of an ICO or CUR file, as stored.
struct IconFile {
    unsigned type = 0, count = 0, width = 0, height = 0;
    unsigned field1 = 0, field2 = 0;  // planes and bit count, or a cursor's hot spot
    unsigned bitCount = 0, dibHeight = 0;
    std::vector<Rgb> palette;
    bool masked[32][32] = {};  // AND bit, top-down
    int index[32][32] = {};    // XOR colour index, top-down
};

std::optional<IconFile> readIcon(std::span<const unsigned char> b) {
    IconFile icon;
    if (b.size() < 22) return {};
    icon.type = le16(b, 2);
    icon.count = le16(b, 4);
    icon.width = b[6];
    icon.height = b[7];
    icon.field1 = le16(b, 10);
    icon.field2 = le16(b, 12);
    const std::size_t bytes = le32(b, 14), offset = le32(b, 18);
    if (offset + bytes > b.size() || bytes < 40 + 64 + 512 + 128) return {};
    const auto dib = b.subspan(offset, bytes);
    icon.dibHeight = le32(dib, 8);
    icon.bitCount = le16(dib, 14);
    if (le32(dib, 0) != 40 || icon.bitCount != 4) return icon;
    for (int i = 0; i < 16; ++i)
        icon.palette.push_back({dib[40 + 4 * i + 2], dib[40 + 4 * i + 1], dib[40 + 4 * i]});
    const auto xorBits = dib.subspan(40 + 64, 512);
    const auto andBits = dib.subspan(40 + 64 + 512, 128);
    for (int row = 0; row < 32; ++row) {
        const int y = 31 - row;  // stored bottom-up
        for (int x = 0; x < 32; ++x) {
            const unsigned char pair = xorBits[row * 16 + x / 2];
            icon.index[y][x] = x % 2 ? pair & 0x0F : pair >> 4;
            icon.masked[y][x] = andBits[row * 4 + x / 8] & (0x80 >> (x % 8));
        }
    }
    return icon;
}

TEST(ArtImages, everyResourceDecodesAtItsSizeWithItsSurround) {
    for (const auto& r : resources()) {
        SCOPED_TRACE(r.file);
        ASSERT_FALSE(art::data(r.file).empty());
        const wxImage image = art::image(r.name);
        ASSERT_TRUE(image.IsOk());
        EXPECT_EQ(image.GetWidth(), r.width);
        EXPECT_EQ(image.GetHeight(), r.height);
        if (isIcon(r.kind)) {
            EXPECT_TRUE(image.HasMask() || image.HasAlpha());
            continue;
        }
        // Opaque: every pixel of the control shows the picture.
        EXPECT_FALSE(image.HasMask());
        EXPECT_FALSE(image.HasAlpha());
        const int w = r.width - 1, h = r.height - 1;
        for (const auto& [x, y] : {std::pair{0, 0}, {w, 0}, {0, h}, {w, h}})
            EXPECT_EQ(pixel(image, x, y), *r.corners) << "corner " << x << "," << y;
    }
}

TEST(ArtImages, gifsAreSingleFramesWithTheStatedHeaders) {
    for (const auto& r : resources()) {
        if (isIcon(r.kind)) continue;
        SCOPED_TRACE(r.file);
        const GifLayout gif = readGif(art::data(r.file));
        EXPECT_EQ(gif.frames, 1);
        EXPECT_FALSE(gif.localTable);
        EXPECT_FALSE(gif.interlaced);
        EXPECT_TRUE(gif.trailer);
        EXPECT_EQ(gif.otherExtensions, 0);
        EXPECT_EQ(gif.transparentFlags, 0);
        if (r.kind == Kind::Picture) {
            EXPECT_EQ(gif.version, "GIF87a");
            EXPECT_EQ(gif.controlExtensions, 0);  // GIF87a has no extensions
        } else {
            EXPECT_EQ(gif.version, "GIF89a");
            EXPECT_EQ(gif.controlExtensions, 1);
        }
        EXPECT_EQ(gif.globalTableEntries, r.name == "logo_mark" ? 4 : 256);
    }
}

TEST(ArtImages, logosKeepToTheirColours) {
    const wxImage mark = art::image("logo_mark");
    const wxImage maker = art::image("maker_logo");
    ASSERT_TRUE(mark.IsOk() && maker.IsOk());
    const Rgb flat[] = {{0, 128, 0}, {255, 255, 0}, {0, 0, 0}, {255, 255, 255}};
    std::vector<Rgb> seen;
    for (int y = 0; y < mark.GetHeight(); ++y)
        for (int x = 0; x < mark.GetWidth(); ++x) {
            const Rgb c = pixel(mark, x, y);
            ASSERT_NE(std::find(std::begin(flat), std::end(flat), c), std::end(flat)) << c;
            if (std::find(seen.begin(), seen.end(), c) == seen.end()) seen.push_back(c);
        }
    EXPECT_EQ(seen.size(), 4u);
    // The frame: 50 x 51 pixels, x 5 to 54, rows 4 to 54.
    for (const auto& [x, y] : {std::pair{5, 4}, {54, 4}, {5, 54}, {54, 54}, {30, 4}, {5, 30}})
        EXPECT_EQ(pixel(mark, x, y), (Rgb{0, 0, 0})) << x << "," << y;
    EXPECT_EQ(pixel(mark, 4, 30), (Rgb{255, 255, 255}));
    EXPECT_EQ(pixel(mark, 55, 30), (Rgb{255, 255, 255}));

    int dark = 0;
    for (int y = 0; y < maker.GetHeight(); ++y)
        for (int x = 0; x < maker.GetWidth(); ++x) {
            const Rgb c = pixel(maker, x, y);
            ASSERT_TRUE(c.r == c.g && c.g == c.b) << c << " at " << x << "," << y;
            dark += c.r < 64;
        }
    EXPECT_GT(dark, 500);  // there is lettering, not just a shadow
}

TEST(ArtImages, sectionPicturesDifferOnlyInTheirCaption) {
    auto inCaptionArea = [](int x, int y) { return x >= 14 && x <= 107 && y >= 9 && y <= 21; };
    const wxImage first = art::image("section01");
    ASSERT_TRUE(first.IsOk());
    std::vector<wxImage> pictures;
    for (const auto& section : navigation::kCatalogue) {
        SCOPED_TRACE(section.caption);
        const wxImage picture = art::image("section" + std::string(section.code));
        ASSERT_TRUE(picture.IsOk());
        ASSERT_EQ(picture.GetSize(), first.GetSize());
        int worst = 0;
        bool teal = false;
        for (int y = 0; y < picture.GetHeight(); ++y)
            for (int x = 0; x < picture.GetWidth(); ++x) {
                const Rgb a = pixel(picture, x, y), b = pixel(first, x, y);
                if (inCaptionArea(x, y)) {
                    // The caption is dark teal RGB(0, 64, 64), smoothed: its darkest pixels come close.
                    teal |= a.r < 40 && std::abs(a.g - 64) < 30 && std::abs(a.b - 64) < 30;
                    continue;
                }
                worst = std::max({worst, std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
            }
        EXPECT_LE(worst, 16);
        EXPECT_TRUE(teal);
        pictures.push_back(picture);
    }
    // Each caption is its own: no two pictures are the same.
    for (std::size_t i = 0; i < pictures.size(); ++i)
        for (std::size_t j = i + 1; j < pictures.size(); ++j) {
            const auto* a = pictures[i].GetData();
            const auto* b = pictures[j].GetData();
            EXPECT_FALSE(std::equal(a, a + 117 * 34 * 3, b)) << "sections " << i + 1 << " and " << j + 1;
        }
}

TEST(ArtImages, unknownNamesGiveNothing) {
    EXPECT_TRUE(art::data("section15.gif").empty());
    EXPECT_TRUE(art::data("section01").empty());  // names of files carry their extension
    EXPECT_TRUE(art::data("").empty());
    EXPECT_FALSE(art::image("section15").IsOk());
    EXPECT_FALSE(art::image("section01.gif").IsOk());  // images are named without one
}

TEST(ArtIcons, transparentPixelsShowTheScreenAndNoneInvert) {
    for (const auto& r : resources()) {
        if (!isIcon(r.kind)) continue;
        SCOPED_TRACE(r.file);
        const auto icon = readIcon(art::data(r.file));
        ASSERT_TRUE(icon);
        EXPECT_EQ(icon->type, r.kind == Kind::Cursor ? 2u : 1u);
        EXPECT_EQ(icon->count, 1u);
        EXPECT_EQ(icon->width, 32u);
        EXPECT_EQ(icon->height, 32u);
        EXPECT_EQ(icon->dibHeight, 64u);  // the colour image and its mask
        ASSERT_EQ(icon->bitCount, 4u);
        ASSERT_EQ(icon->palette.size(), 16u);
        for (int i = 0; i < 16; ++i) EXPECT_EQ(icon->palette[i], kStandard16[i]) << "entry " << i;

        const wxImage image = art::image(r.name);
        ASSERT_TRUE(image.IsOk());
        int transparent = 0, inverting = 0, disagree = 0;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                const bool masked = icon->masked[y][x];
                transparent += masked;
                // AND 1 with a colour other than black would invert the screen.
                inverting += masked && !(icon->palette[icon->index[y][x]] == Rgb{0, 0, 0});
                disagree += image.IsTransparent(x, y) != masked;
                if (!masked) {
                    EXPECT_EQ(pixel(image, x, y), icon->palette[icon->index[y][x]]) << x << "," << y;
                }
            }
        EXPECT_GT(transparent, 100);
        EXPECT_LT(transparent, 32 * 32 - 100);
        EXPECT_EQ(inverting, 0);
        EXPECT_EQ(disagree, 0) << "the decoded mask is not the stored one";
        // Outside every shape.
        EXPECT_TRUE(icon->masked[0][31]);
        EXPECT_TRUE(icon->masked[31][0]);
    }
}

TEST(ArtIcons, shapesStandWhereTheyAreDrawn) {
    struct Probe {
        std::string_view name;
        int x, y;
        std::optional<Rgb> colour;  // empty: transparent
    };
    const Probe probes[] = {
        {"exit", 15, 15, Rgb{255, 255, 255}},  // the middle of the cross
        {"exit", 15, 3, Rgb{255, 0, 0}},       // the disc
        {"exit", 31, 15, Rgb{128, 128, 128}},  // the shadow reaches x 31
        {"exit", 0, 0, {}},
        {"close", 16, 16, Rgb{255, 255, 255}},
        {"close", 14, 25, Rgb{255, 0, 0}},  // where the tick's strokes meet
        {"close", 0, 16, {}},
        {"app_icon", 22, 28, Rgb{255, 255, 0}},  // the door
        {"app_icon", 22, 14, Rgb{255, 255, 0}},  // the roof's peak
        {"app_icon", 5, 2, Rgb{255, 255, 255}},  // the sheet
        {"app_icon", 30, 2, {}},
        {"hand", 12, 1, Rgb{128, 128, 128}},  // the fingertip is the hot spot
        {"hand", 12, 0, {}},
        {"hand", 16, 27, Rgb{0, 0, 128}},  // the cuff
        {"hand", 2, 28, {}},
    };
    for (const auto& p : probes) {
        SCOPED_TRACE(std::string(p.name) + " at " + std::to_string(p.x) + "," + std::to_string(p.y));
        const wxImage image = art::image(p.name);
        ASSERT_TRUE(image.IsOk());
        EXPECT_EQ(image.IsTransparent(p.x, p.y), !p.colour);
        if (p.colour) {
            EXPECT_EQ(pixel(image, p.x, p.y), *p.colour);
        }
    }
}

// The icon theme's larger sizes are the 32 x 32 icon's design, not a
// stretched copy of it and not a drawing of their own: over each icon pixel's
// block they show its colour, or nothing where it is transparent. Diagonal
// edges are smoothed, so a few pixels along them may differ.
TEST(ArtIcons, themeIconsAtEverySizeFollowTheApplicationIcon) {
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxImage::AddHandler(new wxPNGHandler);
    const wxImage small = art::image("app_icon");
    ASSERT_TRUE(small.IsOk());
    for (const int size : {48, 64, 128, 256}) {
        const std::string file = TAGWISE_ART_ICONS_DIR "/tagwise-" + std::to_string(size) + ".png";
        SCOPED_TRACE(file);
        wxImage big;
        ASSERT_TRUE(big.LoadFile(file, wxBITMAP_TYPE_PNG));
        ASSERT_EQ(big.GetWidth(), size);
        ASSERT_EQ(big.GetHeight(), size);
        ASSERT_TRUE(big.HasAlpha());
        int differing = 0;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                const int sx = x * 32 / size, sy = y * 32 / size;
                const int alpha = big.GetAlpha(x, y);
                int difference = 0;
                if (small.IsTransparent(sx, sy)) {
                    difference = alpha;
                } else {
                    const Rgb want = pixel(small, sx, sy), got = pixel(big, x, y);
                    difference = std::max({255 - alpha, std::abs(want.r - got.r),
                                           std::abs(want.g - got.g), std::abs(want.b - got.b)});
                }
                differing += difference > 96;
            }
        EXPECT_LT(differing, size * size / 10);
        // Sharp where the design is: the door's middle, the sheet, the corners.
        const auto at = [&](int ux, int uy) { return pixel(big, ux * size / 32 + size / 64, uy * size / 32 + size / 64); };
        EXPECT_EQ(at(22, 28), (Rgb{255, 255, 0}));
        EXPECT_EQ(at(5, 2), (Rgb{255, 255, 255}));
        EXPECT_EQ(big.GetAlpha(size - 1, 0), 0);
        EXPECT_EQ(big.GetAlpha(0, size - 1), 0);
    }
}

TEST(ArtIcons, cursorHotSpotIsTheFingertip) {
    const auto file = readIcon(art::data("hand.cur"));
    ASSERT_TRUE(file);
    EXPECT_EQ(file->field1, 12u);
    EXPECT_EQ(file->field2, 1u);
    const wxImage image = art::image("hand");
    ASSERT_TRUE(image.IsOk());
    EXPECT_EQ(image.GetOptionInt(wxIMAGE_OPTION_CUR_HOTSPOT_X), 12);
    EXPECT_EQ(image.GetOptionInt(wxIMAGE_OPTION_CUR_HOTSPOT_Y), 1);
}

// --- with the toolkit started ---

TEST(ArtOnScreen, bitmapsAreReadyToDraw) {
    for (const auto& r : resources()) {
        if (r.kind == Kind::Cursor) continue;
        SCOPED_TRACE(r.name);
        const wxBitmap bitmap = art::bitmap(r.name);
        ASSERT_TRUE(bitmap.IsOk());
        EXPECT_EQ(bitmap.GetWidth(), r.width);
        EXPECT_EQ(bitmap.GetHeight(), r.height);
        EXPECT_EQ(bitmap.GetMask() != nullptr, isIcon(r.kind));
        if (isIcon(r.kind)) {
            // The transparency survives the trip into the toolkit.
            const wxImage back = bitmap.ConvertToImage();
            EXPECT_TRUE(back.IsTransparent(0, 31));
            EXPECT_FALSE(back.IsTransparent(16, 16));
        }
    }
    EXPECT_FALSE(art::bitmap("section15").IsOk());
}

TEST(ArtOnScreen, applicationIconIsTheOneImage) {
    const wxIcon icon = art::applicationIcon();
    ASSERT_TRUE(icon.IsOk());
    EXPECT_EQ(icon.GetWidth(), 32);
    EXPECT_EQ(icon.GetHeight(), 32);
    EXPECT_TRUE(art::applicationIcon().IsSameAs(icon));
}

// What the X server shows as the pointer: its size, hot spot and whether
// the fingertip pixel is drawn.
struct ShownCursor {
    int width = 0, height = 0, hotX = -1, hotY = -1;
    bool tipOpaque = false, cornerClear = false;
};

std::optional<ShownCursor> shownCursor();

TEST(ArtOnScreen, handCursorClicksWithItsFingertip) {
    const wxCursor hand = art::handCursor();
    ASSERT_TRUE(hand.IsOk());
    // Windows compare their pointer with this one: it must stay the same object.
    EXPECT_TRUE(art::handCursor().IsSameAs(hand));

    // wxCursor::GetHotSpot cannot read a cursor made from an image back on
    // X11, so look at the pointer the server actually shows over a window.
    auto* frame = new wxFrame(nullptr, wxID_ANY, "hand", wxPoint(40, 40), wxSize(240, 200));
    auto* area = new wxWindow(frame, wxID_ANY);
    area->SetCursor(hand);
    frame->Show();
    ASSERT_TRUE(tagwise_test::waitFor([&] { return area->IsShownOnScreen(); }));
    wxUIActionSimulator input;
    std::optional<ShownCursor> shown;
    const bool seen = tagwise_test::waitFor([&] {
        input.MouseMove(tagwise_test::centreOf(area));
        shown = shownCursor();
        return shown && shown->width == 32 && shown->height == 32;
    });
    frame->Destroy();
    ASSERT_TRUE(seen) << "the hand never became the pointer";
    EXPECT_EQ(shown->hotX, 12);
    EXPECT_EQ(shown->hotY, 1);
    EXPECT_TRUE(shown->tipOpaque);
    EXPECT_TRUE(shown->cornerClear);
}

}  // namespace

// Last: Xlib's macros (None, Status, ...) would clash with the headers above.
#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>

namespace {

std::optional<ShownCursor> shownCursor() {
    Display* display = XOpenDisplay(nullptr);
    if (!display) return {};
    std::optional<ShownCursor> shown;
    if (XFixesCursorImage* image = XFixesGetCursorImage(display)) {
        shown = ShownCursor{image->width, image->height, image->xhot, image->yhot};
        if (image->width == 32 && image->height == 32) {
            // ARGB, one unsigned long per pixel.
            shown->tipOpaque = (image->pixels[1 * 32 + 12] >> 24 & 0xFF) == 0xFF;
            shown->cornerClear = (image->pixels[0] >> 24 & 0xFF) == 0;
        }
        XFree(image);
    }
    XCloseDisplay(display);
    return shown;
}

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    bool gui = false;
    for (int i = 1; i < argc; ++i) {
        if (std::string_view(argv[i]) == "--gui") {
            gui = true;
            for (int j = i; j + 1 < argc; ++j) argv[j] = argv[j + 1];
            --argc;
            break;
        }
    }
    std::string& filter = ::testing::GTEST_FLAG(filter);
    if (filter == "*") filter = gui ? "ArtOnScreen.*" : "-ArtOnScreen.*";

    if (!gui) {
        // Decoding needs the library initialised, not a display.
        wxInitializer initializer;
        if (!initializer.IsOk()) return 2;
        return RUN_ALL_TESTS();
    }
    return tagwise_test::runTestsWithToolkit(argc, argv);
}
