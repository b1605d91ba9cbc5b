// What the lesson view tells the learner in its own words, in place of a
// lesson it had to stop.
#pragma once

#include <string>

namespace lesson_view {

enum class StopCause {
    memory,       // past the memory bound
    hung,         // left the watchdog's probe unanswered too long
    keptLeaving,  // left itself again as soon as it was loaded again
    other,        // ended by itself (a crash)
};

// The page shown in place of a stopped lesson: why, in words for a
// beginner, and what to do.
std::string stoppedPage(StopCause cause);

}  // namespace lesson_view
