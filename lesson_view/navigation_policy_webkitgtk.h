// The one place that decides what may load inside the lesson view's views.
#pragma once

#include <string>

#include <webkit2/webkit2.h>

namespace lesson_view {

// Whether `uri` is the lesson file at `path` (a jump within it changes
// nothing); never for an empty path.
bool addressesPage(const char* uri, const std::string& path);

// Our own lesson files and what pages build in memory (srcdoc frames, data:
// and blob: URLs) load in a view whose lesson is at `path` (empty: the view
// made ready, which holds none); no new windows. And a view shows its own
// page and nothing else: a link, form, refresh, history step or dropped URI
// that would take it elsewhere is refused once its answer arrives, before
// anything changes on screen (the request tells nothing of its frame, the
// answer does), and `leaving` is set. Whether it decided, as decide-policy
// wants.
gboolean decideNavigation(WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                          const std::string& path, bool& leaving);

}  // namespace lesson_view
