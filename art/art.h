// The one place the windows get their artwork. Every picture, icon and the
// cursor are embedded into the program at build time; nothing is read from
// disk. Image handlers are added on first use.
#pragma once

#include <span>
#include <string_view>

#include <wx/bitmap.h>
#include <wx/cursor.h>
#include <wx/icon.h>
#include <wx/image.h>

namespace art {

// Raw embedded bytes of a resource by file name, e.g. "section01.gif"; empty span if unknown.
std::span<const unsigned char> data(std::string_view fileName);

// Names: "section01" ... "section14", "previous", "next", "about", "banner",
// "logo_mark", "maker_logo", "exit", "close", "app_icon" (and "hand").
// An unknown name gives an invalid image or bitmap.
wxImage image(std::string_view name);    // decoded, with a mask for the icons
wxBitmap bitmap(std::string_view name);  // same, ready to draw (transparent where the icon is)

// The window icon of both windows. Needs the toolkit started.
wxIcon applicationIcon();

// The pointer of the picture buttons and links, hot spot (12, 1) at the
// fingertip. Always the same cursor object. Needs the toolkit started.
wxCursor handCursor();

}  // namespace art
