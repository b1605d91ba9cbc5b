// The lesson view's context menu: what edits, copies and plays, and nothing
// that leaves the page.
#pragma once

#include <webkit2/webkit2.h>

namespace lesson_view {

// From now on, `view`'s menu keeps only its editing, copying and media items.
void trimContextMenu(WebKitWebView* view);

}  // namespace lesson_view
