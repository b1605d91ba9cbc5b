// What the lesson view shows in its own place when the web engine cannot
// run at all: words in a plain GTK label, which need no engine to be drawn
// or read by a screen reader.
#pragma once

#include <gtk/gtk.h>

namespace lesson_view {

// A new, shown label that says the lesson view could not start and what the
// learner can try, on a page-white ground like a lesson's.
GtkWidget* newEngineGoneNotice();

}  // namespace lesson_view
