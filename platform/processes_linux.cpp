/*
 * Reads what /proc tells of a process, opening its files anew on each call, so two calls may see
 * different states. The stat line is the base for state, parent and processor time; the per-thread
 * children lists are the base for the tree. A process that is gone shows up as an empty read,
 * which becomes nothing, false or an empty string.
 */
#include <signal.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <system_error>

#include "processes.h"

namespace platform {

namespace {
std::string procPath(std::int64_t process, const char* entry) {
    return "/proc/" + std::to_string(process) + "/" + entry;
}
}  // namespace

std::optional<ProcessStat> parseStat(std::string_view line) {
    // The name, in parentheses, may hold spaces and parentheses of its own:
    // the fields that follow are counted from its last one.
    const std::size_t nameEnd = line.rfind(')');
    // In "7 (a) b) S 1" the last parenthesis is the one before S, so S becomes the state and 1 the
    // parent. An empty line, as read for a process that is gone, stops here.
    if (nameEnd == std::string_view::npos) return std::nullopt;
    std::istringstream fields(std::string(line.substr(nameEnd + 1)));
    ProcessStat stat;
    if (!(fields >> stat.state >> stat.parent)) return std::nullopt;
    std::string skipped;
    for (int field = 5; field <= 13; ++field) fields >> skipped;  // pgrp … cmajflt
    if (!(fields >> stat.userTicks >> stat.systemTicks)) return std::nullopt;  // fields 14 and 15
    return stat;
}

std::optional<ProcessStat> statOf(std::int64_t process) {
    // The whole file: a name may hold a line break.
    std::ifstream file(procPath(process, "stat"));
    const std::string line((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    return parseStat(line);
}

std::vector<std::int64_t> childrenOf(std::int64_t process) {
    std::vector<std::int64_t> children;
    std::error_code ec;
    // With the error code, a folder that cannot be opened gives an empty loop instead of an
    // exception.
    for (const auto& task : std::filesystem::directory_iterator(procPath(process, "task"), ec)) {
        std::ifstream list(task.path() / "children");
        for (std::int64_t child; list >> child;) children.push_back(child);
    }
    return children;
}

std::vector<std::int64_t> processTree(std::int64_t root) {
    std::vector<std::int64_t> tree{root};
    // Walks by index because push_back may move the elements; the list is its own queue, so
    // children come after their parent.
    for (std::size_t i = 0; i < tree.size(); ++i)
        for (std::int64_t child : childrenOf(tree[i])) tree.push_back(child);
    return tree;
}

bool isRunning(std::int64_t process) {
    const std::optional<ProcessStat> stat = statOf(process);
    return stat && stat->state != 'Z';
}

std::string commandName(std::int64_t process) {
    std::ifstream file(procPath(process, "comm"));
    std::string name;
    std::getline(file, name);
    return name;
}

std::string executableName(std::int64_t process) {
    std::error_code ec;
    return std::filesystem::read_symlink(procPath(process, "exe"), ec).filename().string();
}

bool killProcess(std::int64_t process) {
    // kill takes 0 and negative ids as process groups, so they are refused first.
    return process > 0 && kill(static_cast<pid_t>(process), SIGKILL) == 0;
}

}  // namespace platform
