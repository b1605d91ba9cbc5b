#include <wx/app.h>
#include <wx/init.h>

#include "lesson_view/web_browser.h"
#include "main_window/frm_main.h"

// Program start creates the main window and nothing else.
class TagwiseApp : public wxApp {
public:
    // The engine loads while the window is built.
    bool Initialize(int& argc, wxChar** argv) override {
        if (!wxApp::Initialize(argc, argv)) return false;
        lesson_view::WebBrowser::loadEngine();
        return true;
    }

    bool OnInit() override {
        auto* window = new main_window::frmMain();
        window->Form_Load();
        window->showMaximized();
        return true;
    }
};

wxIMPLEMENT_APP_NO_MAIN(TagwiseApp);

int main(int, char** argv) {
    lesson_view::WebBrowser::prepareEngine();
    // The program takes no command line: only its own name reaches the toolkit.
    int argc = 1;
    char* args[] = {argv[0], nullptr};
    return wxEntry(argc, args);
}
