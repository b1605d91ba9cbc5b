// The learner's work kept for a page: given back once, to the load that
// follows a stop of its engine page, and to no other.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lesson_view/work_store.h"

namespace {

using lesson_view::WorkStore;

// Each step: t the kit tells its work ("w1", "w2", … in turn), T it tells
// more than the bound, S the engine stopped with the page on screen, H the
// page's view was put to rest out of sight (or the engine stopped while it
// was), F its file changed, ? the kit asks (and what it gets is noted).
struct Case {
    const char* name;
    std::string steps;
    std::vector<std::string> answers;  // the work each ask got, "" for none
};

TEST(WorkStore, givesTheWorkBackOnlyAfterAStop) {
    const std::vector<Case> cases = {
        {"a first load", "?", {""}},
        {"a reload of its own", "t?", {""}},
        {"after a stop", "tS?", {"w1"}},
        {"once only", "tS??", {"w1", ""}},
        {"the latest account", "ttS?", {"w2"}},
        {"put to rest out of sight", "tH?", {"w1"}},
        {"a new edition after the stop", "tSF?", {""}},
        {"a new edition, then a stop", "tFtS?", {"w2"}},
        {"too much to keep", "tTS?", {""}},
        {"told again after a stop, before it was asked", "tSt?", {"w2"}},
        {"two stops in a row", "tSS?", {"w1"}},
        // The kit tells its work again as soon as it has it back.
        {"stopped out of sight twice", "tH?tH?", {"w1", "w2"}},
        {"stopped again before the kit told it again", "tH?H?", {"w1", "w1"}},
        {"its own reload, then a stop out of sight", "t?tH?", {"", "w2"}},
        {"a new edition while kept, then a stop out of sight", "tF?tH?", {"", "w2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WorkStore store;
        int told = 0;
        std::vector<std::string> answers;
        for (char step : c.steps) {
            switch (step) {
                case 't':
                    store.told("w" + std::to_string(++told));
                    break;
                case 'T':
                    ++told;
                    store.told(std::string(WorkStore::kMostBytes + 1, 'x'));
                    break;
                case 'S':
                    store.pageStopped(true);
                    break;
                case 'H':
                    store.pageStopped(false);
                    break;
                case 'F':
                    store.fileChanged();
                    break;
                case '?':
                    answers.emplace_back(store.asked().work);
                    break;
            }
        }
        EXPECT_EQ(answers, c.answers);
    }
}

// The kit hears whether its page was on screen when it was stopped: there,
// an example that was being built is the suspect and waits for Run.
TEST(WorkStore, tellsWhetherThePageWasOnScreenWhenStopped) {
    WorkStore store;
    store.told("w");
    store.pageStopped(true);
    EXPECT_TRUE(store.asked().stoppedOnScreen);
    store.pageStopped(false);
    EXPECT_FALSE(store.asked().stoppedOnScreen);
}

// As much as the bound is kept whole.
TEST(WorkStore, keepsWorkUpToTheBound) {
    WorkStore store;
    const std::string most(WorkStore::kMostBytes, 'x');
    store.told(most);
    store.pageStopped(false);
    EXPECT_EQ(store.asked().work, most);
}

}  // namespace
