#include "learner_texts.h"

namespace lesson_view {

namespace {

const char* why(StopCause cause) {
    switch (cause) {
        case StopCause::memory:
            return "This page asked for more memory than Tagwise lets a page have, so Tagwise "
                   "stopped it. "
                   "A script in the page, or in one of its examples, may keep adding to a list "
                   "that never ends.";
        case StopCause::hung:
            return "This page never finished: a script in the page, or in one of its examples, "
                   "kept running "
                   "without end &mdash; check for a loop that never stops. Tagwise stopped it so "
                   "that the rest "
                   "of the program keeps working.";
        case StopCause::keptLeaving:
            return "This page kept leaving itself: a script in it sends the view somewhere else "
                   "each time the page loads, so Tagwise stopped loading it.";
        case StopCause::other:
            break;
    }
    return "This page stopped unexpectedly.";
}

}  // namespace

std::string stoppedPage(StopCause cause) {
    return std::string(
               "<!doctype html><html lang=en><meta charset=utf-8><title>Stopped</title>"
               "<body style='font:16px sans-serif;margin:2em;line-height:1.4'><h1 "
               "style='font-size:1.3em'>"
               "This page was stopped</h1><p>") +
           why(cause) +
           "<p>The other sections still work. Choose this section again to load the page afresh.";
}

}  // namespace lesson_view
