#include <cstdlib>

#include "engine_environment.h"

namespace platform {

namespace {
// Set only before the toolkit starts, on the one thread there is then.
std::vector<std::pair<std::string, std::optional<std::string>>>& replaced() {
    static std::vector<std::pair<std::string, std::optional<std::string>>> values;
    return values;
}
}  // namespace

void setForEngine(const std::string& name, const std::string& value) {
    bool known = false;
    for (const auto& entry : replaced()) known = known || entry.first == name;
    // Set twice, the learner's value is still the first one.
    if (!known) {
        const char* before = std::getenv(name.c_str());
        replaced().emplace_back(name, before ? std::optional<std::string>(before) : std::nullopt);
    }
    setenv(name.c_str(), value.c_str(), 1);
}

std::vector<std::pair<std::string, std::optional<std::string>>> learnersEnvironment() {
    return replaced();
}

}  // namespace platform
