// The program's own files, which it never hands out as lesson files though
// they lie in the application folder.
#pragma once

#include <string>
#include <vector>

namespace platform {

// The running executable and the file this code was linked into, where
// that is another one (the lesson view's module, when the program loads
// the view from one); real paths, UTF-8. A file the system cannot name is
// left out.
std::vector<std::string> programFiles();

}  // namespace platform
