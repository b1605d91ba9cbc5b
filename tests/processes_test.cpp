// What /proc tells of a process: its stat line read whatever its name, and
// the processes a program started, found, told apart when they have ended,
// and ended.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "platform/process_times.h"
#include "platform/processes.h"

namespace {

using namespace std::chrono_literals;

// One row of the table below: a stat line and what parseStat must make of it. Rows with parsed
// false leave the later fields at their defaults, since the test stops before comparing them.
struct StatCase {
    const char* name;
    const char* line;
    bool parsed;
    char state = 0;
    std::int64_t parent = 0;
    std::uint64_t user = 0, system = 0;
};

// A real line's fields after the name: state, parent, then pgrp … cmajflt,
// then user and system time, then more.
#define TAGWISE_STAT_TAIL " S 41 7 7 0 -1 4194560 1234 0 5 0 250 31 0 0 20 0 9 0 812 1048576 300\n"

class ParseStat : public ::testing::TestWithParam<StatCase> {};

TEST_P(ParseStat, readsTheFieldsAfterTheNamesLastParenthesis) {
    const StatCase& c = GetParam();
    const std::optional<platform::ProcessStat> stat = platform::parseStat(c.line);
    ASSERT_EQ(stat.has_value(), c.parsed);
    // A refused line gives an empty optional, so there is nothing for the field checks below to
    // dereference.
    if (!c.parsed) return;
    EXPECT_EQ(stat->state, c.state);
    EXPECT_EQ(stat->parent, c.parent);
    EXPECT_EQ(stat->userTicks, c.user);
    EXPECT_EQ(stat->systemTicks, c.system);
}

// In the shared tail, nine numbers lie between parent 41 and user time 250, and system time 31
// follows at once. In "812 (a b) (c) d)" a reader that stopped at the first closing parenthesis
// would take "(c)" for the state. The row cutShort ends at 250, so system time is missing and the
// whole line is refused, not half filled. Row names become test names, so they hold no blanks or
// punctuation.
INSTANTIATE_TEST_SUITE_P(
    Lines, ParseStat,
    ::testing::Values(
        StatCase{"plain", "812 (WebKitWebProces)" TAGWISE_STAT_TAIL, true, 'S', 41, 250, 31},
        StatCase{"nameWithBlanksAndParentheses", "812 (a b) (c) d)" TAGWISE_STAT_TAIL, true, 'S', 41, 250, 31},
        StatCase{"nameWithALineBreak", "812 (two\nlines)" TAGWISE_STAT_TAIL, true, 'S', 41, 250, 31},
        StatCase{"zombie", "9 (x) Z 1 9 9 0 -1 4194564 0 0 0 0 3 4 0 0 20 0 1 0 5 0 0\n", true, 'Z', 1, 3, 4},
        StatCase{"noName", "812 WebKit S 41 7 7 0 -1 4194560 1234 0 5 0 250 31\n", false},
        StatCase{"cutShort", "812 (x) S 41 7 7 0 -1 4194560 1234 0 5 0 250", false},
        StatCase{"empty", "", false}),
    [](const auto& info) { return std::string(info.param.name); });

// A child of this test that sleeps until it is ended, or ends at once.
pid_t startChild(bool sleeps) {
    // The child goes on as a copy of this test, so it must not return from here, or it would run
    // the caller's checks a second time. A failed fork gives -1, which the caller has to check.
    const pid_t pid = fork();
    if (pid == 0) {
        if (sleeps) pause();
        // _exit skips the exit handlers and the buffered output copied from the parent, which exit
        // would run and write again.
        _exit(0);
    }
    return pid;
}

// Polls every 5 ms for up to 10 s. The call after the loop catches a condition that came true
// during the last sleep.
bool waitFor(const std::function<bool()>& done) {
    for (auto end = std::chrono::steady_clock::now() + 10s; std::chrono::steady_clock::now() < end;) {
        if (done()) return true;
        std::this_thread::sleep_for(5ms);
    }
    return done();
}

bool holds(const std::vector<std::int64_t>& ids, pid_t pid) {
    return std::find(ids.begin(), ids.end(), pid) != ids.end();
}

TEST(Processes, aChildIsFoundUntilWaitedForAndCountsAsRunningUntilItEnds) {
    const std::int64_t self = platform::currentProcess();
    const pid_t sleeper = startChild(true);
    const pid_t quitter = startChild(false);
    ASSERT_GT(sleeper, 0);
    ASSERT_GT(quitter, 0);

    // Ended but not waited for: still a child, no longer running.
    ASSERT_TRUE(waitFor([&] { return !platform::isRunning(quitter); })) << "the child that quits never ended";
    EXPECT_TRUE(holds(platform::childrenOf(self), quitter));
    EXPECT_EQ(platform::statOf(quitter)->state, 'Z');

    EXPECT_TRUE(platform::isRunning(sleeper));
    const std::vector<std::int64_t> tree = platform::processTree(self);
    ASSERT_FALSE(tree.empty());
    EXPECT_EQ(tree.front(), self);
    EXPECT_TRUE(holds(tree, sleeper) && holds(tree, quitter));
    EXPECT_EQ(platform::statOf(sleeper)->parent, self);
    // A fork without an exec keeps the parent's name and executable, so the sleeper's must equal
    // this test's.
    EXPECT_EQ(platform::commandName(sleeper), platform::commandName(self));
    EXPECT_EQ(platform::executableName(sleeper), platform::executableName(self));
    EXPECT_EQ(platform::executableName(self), "processes_test");

    EXPECT_TRUE(platform::killProcess(sleeper));
    EXPECT_TRUE(waitFor([&] { return !platform::isRunning(sleeper); })) << "the child killed still runs";
    // An ended child keeps its /proc entry until its parent collects it, so both waits must come
    // before the checks that nothing is left.
    waitpid(sleeper, nullptr, 0);
    waitpid(quitter, nullptr, 0);
    EXPECT_FALSE(holds(platform::childrenOf(self), sleeper));
    EXPECT_FALSE(holds(platform::childrenOf(self), quitter));
    EXPECT_FALSE(platform::statOf(sleeper));
    EXPECT_FALSE(platform::killProcess(sleeper)) << "a process waited for is gone";
}

TEST(Processes, aGrandchildIsInTheTree) {
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    if (child == 0) {
        const pid_t grandchild = startChild(true);
        (void)!write(ready[1], &grandchild, sizeof grandchild);
        // The child has to stay alive: if it ended, the grandchild would pass to another parent
        // and could drop out of this test's tree.
        pause();
        _exit(0);
    }
    pid_t grandchild = 0;
    // Blocks until the child has written the id, so the tree is read only once the grandchild
    // exists.
    ASSERT_EQ(read(ready[0], &grandchild, sizeof grandchild), ssize_t(sizeof grandchild));
    const std::vector<std::int64_t> tree = platform::processTree(platform::currentProcess());
    EXPECT_TRUE(holds(tree, child));
    EXPECT_TRUE(holds(tree, grandchild));
    EXPECT_TRUE(holds(platform::processTree(child), grandchild));
    EXPECT_FALSE(holds(platform::childrenOf(platform::currentProcess()), grandchild));
    platform::killProcess(grandchild);
    platform::killProcess(child);
    // Only the child can be collected here, because waitpid takes a process's own children and not
    // its grandchildren.
    waitpid(child, nullptr, 0);
    close(ready[0]);
    close(ready[1]);
}

TEST(Processes, nothingIsToldOfAProcessThatIsNot) {
    const std::int64_t none = 0x7FFFFFFC;  // above any id the system gives
    EXPECT_FALSE(platform::statOf(none));
    EXPECT_FALSE(platform::isRunning(none));
    EXPECT_TRUE(platform::childrenOf(none).empty());
    // An unknown id still heads its own tree, so a non-empty result does not prove that the
    // process exists.
    EXPECT_EQ(platform::processTree(none), std::vector<std::int64_t>{none});
    EXPECT_EQ(platform::commandName(none), "");
    EXPECT_EQ(platform::executableName(none), "");
    EXPECT_FALSE(platform::killProcess(none));
    EXPECT_FALSE(platform::killProcess(0)) << "0 would be the whole process group";
    EXPECT_FALSE(platform::killProcess(-1)) << "-1 would be every process this user may end";
}

}  // namespace
