// The scripts the lesson view injects into pages, kept as .js files in
// lesson_view/scripts/ and embedded at build time.
#pragma once

#include <string_view>

namespace lesson_view {

// The text of the script file `name` ("media_as_blobs.js"); empty for a
// name that is not embedded.
const char* injectedScript(std::string_view name);

}  // namespace lesson_view
