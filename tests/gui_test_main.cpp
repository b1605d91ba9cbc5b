// main() of the display test executables: the toolkit is started once,
// before the tests, with the web engine prepared as the program does it.
#include "gui_support.h"
#include "lesson_view/web_browser.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    lesson_view::WebBrowser::prepareEngine();
    return tagwise_test::runTestsWithToolkit(argc, argv);
}
