// The lesson scheme served to WebKitGTK: the application folder's files
// through lesson_scheme's rules, with the headers every answer carries.
#pragma once

#include <string>

#include <webkit2/webkit2.h>

namespace lesson_view {

// Registers the scheme on `context`, serving files from inside
// `applicationFolder` only, never the program's own files.
void registerLessonScheme(WebKitWebContext* context, const std::string& applicationFolder);

}  // namespace lesson_view
