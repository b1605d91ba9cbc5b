// What the lesson view keeps pages from doing on the learner's machine that
// the rest of the view's boundary (the scheme, its policy header, the
// navigation decisions) does not already see.
#pragma once

#include <webkit2/webkit2.h>

namespace lesson_view {

// No download ever starts from `context`: not a page's own link with a
// download attribute, not a response the view cannot show.
void refuseDownloads(WebKitWebContext* context);

// Off in a view's settings, by name rather than by the engine's defaults:
// what the lessons never use and a page could reach the machine with
// (cameras and microphones, peer connections, the script clipboard).
void switchOffUnused(WebKitSettings* settings);

// Every permission a page of `view` asks for is refused.
void refusePermissions(WebKitWebView* view);

// Whether an alert or question holds more text than GTK lays out in a
// moment (its message, or a question's default answer, past 10,000
// characters): the view answers it at once instead, as if dismissed.
bool tooLongToShow(WebKitScriptDialog* dialog);

}  // namespace lesson_view
