// A lesson page as served to an engine that cannot run the lessons' scripts
// (Windows' classic browser control, which is Internet Explorer 11's): the
// page without its scripts, so that nothing half runs and no script error
// is raised, and with one note of what a current engine would add. The
// text, the pictures and the examples' code (their text areas) stay as
// they are and read as plain text.
#pragma once

#include <string>
#include <string_view>

namespace lesson_view {

// The note, as the learner reads it.
extern const std::string_view kClassicEngineNote;

std::string pageForClassicEngine(std::string_view page);

}  // namespace lesson_view
