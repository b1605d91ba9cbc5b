// What passes between the program and a view's scripts: the lesson kit's
// account of the learner's work, and a script run in the page for the
// tests.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include <webkit2/webkit2.h>

#include "work_store.h"

namespace lesson_view {

// The lesson kit's messages in `content` (through keep_work.js, in our
// script world: neither the page's scripts nor its examples reach them): a
// string is the learner's work as it now stands, kept in `store`; anything
// else asks for it back, and hears whether its page was on screen when it
// was stopped.
void keepWorkIn(WebKitUserContentManager* content, WorkStore* store);

// Runs `script` in the page of `view`; `done` gets its value as JSON
// ("undefined" for none), or nothing if it failed.
void runInPage(WebKitWebView* view, const std::string& script,
               std::function<void(std::optional<std::string>)> done);

}  // namespace lesson_view
