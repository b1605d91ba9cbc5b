// The lesson view as a module of its own, on Linux: what the module gives
// the program that loads it (web_browser_loader_linux.cpp).
#pragma once

#include <string>

#include <wx/window.h>

#include "web_browser.h"

namespace lesson_view {

// WebBrowser::create, by a name that dlsym finds.
inline constexpr const char* kModuleEntry = "tagwise_create_lesson_view";
using ModuleEntry = WebBrowser* (*)(wxWindow* parent, const wxPoint& position, const wxSize& size,
                                    const std::string& applicationFolder);

}  // namespace lesson_view
