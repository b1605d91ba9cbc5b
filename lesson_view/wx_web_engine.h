// What making the lesson view's wxWebView depends on its engine: which
// backend, when the lesson scheme's handler is registered (wx's classic
// Windows control registers it with the session its Create makes; WebKit
// and Edge want it before Create), the settings the engine needs, and
// whether it can run the lessons' scripts. One file per engine, chosen by
// CMake (wx_web_engine_ie.cpp on Windows).
#pragma once

#include <wx/sharedptr.h>
#include <wx/webview.h>

namespace lesson_view::wx_engine {

// A view of `size` at `position` on `parent`, blank, serving `lessons`'s
// scheme; nothing when the engine cannot be had.
wxWebView* make(wxWindow* parent, const wxPoint& position, const wxSize& size,
                wxSharedPtr<wxWebViewHandler> lessons);

// Whether the engine runs the lessons' scripts (the editor, the live
// examples, their checks). One that does not is served the pages without
// them (classic_engine_page.h).
bool runsLessonScripts();

}  // namespace lesson_view::wx_engine
