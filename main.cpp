#include <wx/app.h>
#include <wx/frame.h>

// Placeholder until the main window is built.
class TagwiseApp : public wxApp {
public:
    bool OnInit() override {
        (new wxFrame(nullptr, wxID_ANY, "Tagwise 1.0"))->Show();
        return true;
    }
};

wxIMPLEMENT_APP(TagwiseApp);
