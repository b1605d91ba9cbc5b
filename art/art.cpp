#include "art.h"

#include <string>

#include <wx/imagbmp.h>
#include <wx/imaggif.h>
#include <wx/mstream.h>

#include "embedded_images.h"

namespace art {

namespace {

// Callers never run wxInitAllImageHandlers: add just the three codecs the
// artwork is stored in, once, unless someone else already did.
void addHandlers() {
    if (!wxImage::FindHandler(wxBITMAP_TYPE_GIF)) wxImage::AddHandler(new wxGIFHandler);
    if (!wxImage::FindHandler(wxBITMAP_TYPE_ICO)) wxImage::AddHandler(new wxICOHandler);
    if (!wxImage::FindHandler(wxBITMAP_TYPE_CUR)) wxImage::AddHandler(new wxCURHandler);
}

struct Format {
    std::string_view extension;
    wxBitmapType type;
};

constexpr Format kFormats[] = {
    {".gif", wxBITMAP_TYPE_GIF},
    {".ico", wxBITMAP_TYPE_ICO},
    {".cur", wxBITMAP_TYPE_CUR},
};

}  // namespace

std::span<const unsigned char> data(std::string_view fileName) {
    for (const auto& embedded : detail::kEmbedded) {
        if (embedded.name == fileName) return embedded.bytes;
    }
    return {};
}

wxImage image(std::string_view name) {
    for (const auto& format : kFormats) {
        // Qualified: std::data would win by argument-dependent lookup.
        const auto bytes = art::data(std::string(name) + std::string(format.extension));
        if (bytes.empty()) continue;
        addHandlers();
        wxMemoryInputStream stream(bytes.data(), bytes.size());
        wxImage decoded;
        decoded.LoadFile(stream, format.type);
        return decoded;
    }
    return {};
}

wxBitmap bitmap(std::string_view name) {
    const wxImage decoded = image(name);
    return decoded.IsOk() ? wxBitmap(decoded) : wxNullBitmap;
}

// The icon and the cursor are made once and never freed: windows compare
// cursors by identity, and toolkit objects must not be released after the
// toolkit has shut down, which a static destructor would do.
wxIcon applicationIcon() {
    static const wxIcon* const icon = [] {
        auto* made = new wxIcon;
        made->CopyFromBitmap(bitmap("app_icon"));
        return made;
    }();
    return *icon;
}

wxCursor handCursor() {
    // The cursor file carries its hot spot; the CUR handler passes it on as
    // image options, which the cursor constructor reads.
    static const wxCursor* const cursor = new wxCursor(image("hand"));
    return *cursor;
}

}  // namespace art
