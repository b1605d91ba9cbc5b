// Turns the application icon into the PNG the desktop's icon theme takes, at
// build time, so art/images/app_icon.ico stays the icon's only source.
//   icon_to_png <input.ico> <output.png>
#include <wx/image.h>
#include <wx/imagpng.h>
#include <wx/init.h>
#include <wx/log.h>

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: icon_to_png <input.ico> <output.png>\n");
        return 2;
    }
    wxInitializer init;
    if (!init.IsOk()) return 1;
    wxLog::SetActiveTarget(new wxLogStderr);
    wxInitAllImageHandlers();

    wxImage icon;
    if (!icon.LoadFile(wxString::FromUTF8(argv[1]), wxBITMAP_TYPE_ICO)) return 1;
    // The icon's transparency is a mask; PNG carries it as alpha, so the
    // desktop shows what lies beneath, as the window icon does.
    if (icon.HasMask() && !icon.HasAlpha()) icon.InitAlpha();
    icon.SetOption(wxIMAGE_OPTION_PNG_FORMAT, wxPNG_TYPE_COLOUR);
    if (!icon.SaveFile(wxString::FromUTF8(argv[2]), wxBITMAP_TYPE_PNG)) return 1;
    return 0;
}
