// The web engine reads its settings from the program's environment, set
// before the toolkit starts (WebBrowser::prepareEngine). The programs the
// learner opens from the program, a mail program or a browser, must not
// inherit them: a browser told there is no session bus, or to run scripts
// without the JIT, is not the learner's browser. Each setting is made here,
// which keeps the value it replaced, and the link opener gives those back.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace platform {

// Sets the environment variable `name` to `value` for the engine.
void setForEngine(const std::string& name, const std::string& value);

// Each variable set for the engine, with the value the program was started
// with (none: it was unset then).
std::vector<std::pair<std::string, std::optional<std::string>>> learnersEnvironment();

}  // namespace platform
