// What the web engine reads from the environment, set before the toolkit
// (or the engine) starts, each through setForEngine (engine_environment.h).
// Shared by the view itself and the program's loader of it.
#pragma once

namespace lesson_view {

void setEngineSettings();

}  // namespace lesson_view
