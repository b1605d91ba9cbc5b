// Which view takes a page the learner chooses, and what becomes of the view
// made ready for the next new page when its time comes.
#include <gtest/gtest.h>

#include <vector>

#include "lesson_view/view_choice.h"

namespace {

using lesson_view::ReadyView;
using lesson_view::readyViewWhenDue;
using lesson_view::TakesPage;
using lesson_view::viewFor;

TEST(ViewChoice, aPageKeepsItsViewAndANewOneTakesTheBlankFirstThenTheReadyView) {
    struct Case {
        const char* name;
        bool kept;
        bool blankOnScreen;
        bool readyView;
        TakesPage takes;
    };
    const std::vector<Case> cases = {
        {"chosen before, a view ready", true, false, true, TakesPage::itsOwn},
        {"chosen before, none ready", true, false, false, TakesPage::itsOwn},
        {"the first page", false, true, false, TakesPage::blankFirst},
        {"the first page, a view ready all the same", false, true, true, TakesPage::blankFirst},
        // One whose engine page went with a stopped process too: its load gives it one.
        {"a new page, a view ready", false, false, true, TakesPage::madeReady},
        {"a new page chosen before the ready view was made", false, false, false,
         TakesPage::newView},
    };
    for (const Case& c : cases)
        EXPECT_EQ(viewFor(c.kept, c.blankOnScreen, c.readyView), c.takes) << c.name;
}

TEST(ViewChoice, aReadyViewThatLostItsEnginePageIsReplaced) {
    struct Case {
        const char* name;
        bool exists;
        bool lostItsEnginePage;
        ReadyView then;
    };
    const std::vector<Case> cases = {
        {"none yet", false, false, ReadyView::make},
        {"one stands ready", true, false, ReadyView::keep},
        {"one made before the web process was stopped", true, true, ReadyView::replace},
    };
    for (const Case& c : cases)
        EXPECT_EQ(readyViewWhenDue(c.exists, c.lostItsEnginePage), c.then) << c.name;
}

}  // namespace
