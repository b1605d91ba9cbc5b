// The page shown in place of a stopped lesson: each cause in its own words,
// with what the learner can do, on a page the view and its tests know by
// its title.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lesson_view/learner_texts.h"

namespace {

using lesson_view::StopCause;
using lesson_view::stoppedPage;

TEST(StoppedPage, saysWhyInWordsForABeginner) {
    struct Case {
        StopCause cause;
        const char* says;
        const char* notSaid;
    };
    const std::vector<Case> cases = {
        {StopCause::memory, "asked for more memory than Tagwise lets a page have",
         "never finished"},
        {StopCause::hung, "never finished", "memory"},
        {StopCause::keptLeaving, "kept leaving itself", "never finished"},
        {StopCause::other, "stopped unexpectedly", "never finished"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.says);
        const std::string page = stoppedPage(c.cause);
        EXPECT_NE(page.find(c.says), std::string::npos) << page;
        EXPECT_EQ(page.find(c.notSaid), std::string::npos) << page;
        EXPECT_NE(page.find("<title>Stopped</title>"), std::string::npos);
        EXPECT_NE(page.find("<html lang=en>"), std::string::npos);
        EXPECT_NE(page.find("Choose this section again to load the page afresh."),
                  std::string::npos);
    }
}

}  // namespace
