// What the view does with the page on screen when the web process ends:
// load it again, say why it was stopped, or stop starting an engine that
// cannot run, told by a table of the engine's lives.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lesson_view/restart_policy.h"

namespace {

using lesson_view::AfterEngineEnd;
using lesson_view::RestartPolicy;

// Each step: r a load committed (the engine ran), a another section chosen,
// s the same section chosen again; an end of the web process with L a
// lesson on screen, W our page saying why it was stopped, B no lesson (the
// view made ready).
struct Case {
    const char* name;
    std::string steps;
    std::vector<AfterEngineEnd> ends;  // what each end brings, in order
};

TEST(RestartPolicy, reloadsOnceThenSaysWhyAndGivesUpOnAnEngineThatCannotRun) {
    using enum AfterEngineEnd;
    const std::vector<Case> cases = {
        {"a hang on screen: loaded again, then told", "rLrL", {reload, showWhyStopped}},
        {"told, then the engine ends again", "rLrLrW", {reload, showWhyStopped, giveUp}},
        {"told, then ended from outside before it committed",
         "rLrLW",
         {reload, showWhyStopped, giveUp}},
        {"another section between two stops starts afresh", "rLarL", {reload, reload}},
        {"a hang told, another section, the hang chosen again",
         "rLrLraarLrL",
         {reload, showWhyStopped, reload, showWhyStopped}},
        {"the same section again keeps it suspect", "rLsrL", {reload, showWhyStopped}},
        {"an engine that cannot start", "LL", {reload, giveUp}},
        {"one more try each time a section is chosen", "LLsLaL", {reload, giveUp, giveUp, giveUp}},
        {"an engine that runs again after giving up", "LLarL", {reload, giveUp, reload}},
        {"no lesson on screen", "rBL", {nothing, reload}},
        {"a process that ran nothing after a blank end", "rBLL", {nothing, reload, giveUp}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RestartPolicy policy;
        std::vector<AfterEngineEnd> ends;
        for (char step : c.steps) {
            switch (step) {
                case 'r':
                    policy.engineRan();
                    break;
                case 'a':
                    policy.sectionChosen(true);
                    break;
                case 's':
                    policy.sectionChosen(false);
                    break;
                case 'L':
                    ends.push_back(policy.engineEnded(true, false));
                    break;
                case 'W':
                    ends.push_back(policy.engineEnded(true, true));
                    break;
                case 'B':
                    ends.push_back(policy.engineEnded(false, false));
                    break;
            }
        }
        EXPECT_EQ(ends, c.ends);
    }
}

TEST(RestartPolicy, saysItGaveUpUntilTheEngineRunsAgain) {
    RestartPolicy policy;
    policy.engineEnded(true, false);
    EXPECT_FALSE(policy.gaveUp());
    policy.engineEnded(true, false);
    EXPECT_TRUE(policy.gaveUp());
    policy.sectionChosen(true);
    EXPECT_TRUE(policy.gaveUp());
    policy.engineRan();
    EXPECT_FALSE(policy.gaveUp());
}

}  // namespace
