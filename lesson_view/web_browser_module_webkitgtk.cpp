// The module's one entry: the lesson view, made as the program would make it
// if it were linked in.
#include "web_browser_module.h"

extern "C" __attribute__((visibility("default"))) lesson_view::WebBrowser*
tagwise_create_lesson_view(wxWindow* parent, const wxPoint& position, const wxSize& size,
                           const std::string& applicationFolder) {
    return lesson_view::WebBrowser::create(parent, position, size, applicationFolder).release();
}

// The name and the type the program looks for.
static_assert(std::is_same_v<decltype(&tagwise_create_lesson_view), lesson_view::ModuleEntry>);
