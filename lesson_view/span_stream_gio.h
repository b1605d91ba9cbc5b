// A stretch of a file as a GIO stream that ends where the stretch does, so
// that the engine reads a byte range from the file as it sends it on and
// never more than was asked for.
#pragma once

#include <cstdint>

#include <gio/gio.h>

namespace lesson_view {

// The `length` bytes of `file` from `start`; nothing, with `error` set, when
// the file cannot be opened or that far into it. The caller owns the stream.
GInputStream* openFileSpan(GFile* file, std::uint64_t start, std::uint64_t length, GError** error);

}  // namespace lesson_view
