// What the web engine reads from the environment, set before the toolkit
// (or the engine) starts, each through setForEngine (engine_environment.h).
// Shared by the view itself and the program's loader of it.
#pragma once

namespace lesson_view {

void setEngineSettings();

// Whether the program was started with libraries preloaded (LD_PRELOAD,
// /etc/ld.so.preload): an allocator or a tool, which must come first for
// every library, whatever the engine's settings add.
bool startedWithPreload();

}  // namespace lesson_view
