// What the lesson view keeps pages from doing on the learner's machine that
// the rest of the view's boundary (the scheme, its policy header, the
// navigation decisions) does not already see.
#pragma once

#include <webkit2/webkit2.h>

namespace lesson_view {

// No download ever starts from `context`: not a page's own link with a
// download attribute, not a response the view cannot show.
void refuseDownloads(WebKitWebContext* context);

}  // namespace lesson_view
