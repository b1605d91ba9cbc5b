// main() of the display test executables: the toolkit is started once,
// before the tests, with the web engine prepared as the program does it.
#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/init.h>

#include "web_browser.h"

namespace {

class TestApp : public wxApp {
public:
    bool OnInit() override { return true; }
};

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    main_window::WebBrowser::prepareEngine();
    wxApp::SetInstance(new TestApp);
    if (!wxEntryStart(argc, argv) || !wxTheApp->CallOnInit()) return 2;
    const int result = RUN_ALL_TESTS();
    wxTheApp->OnExit();
    wxEntryCleanup();
    return result;
}
