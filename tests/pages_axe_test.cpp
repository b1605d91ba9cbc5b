// Every lesson page as the view shows it, checked by axe (tests/axe/axe.js,
// from tools/page-scripts): once its parts are set up, again with an
// editor in every example's place, as a learner who has reached for them
// has it, and once more with the quizzes answered and the solutions shown.
// Each violation is named with its rule, impact, the elements it
// found and what to do.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "axe_in_view.h"
#include "gui_support.h"
#include "lesson_view/web_browser.h"
#include "lesson_view/web_browser_test_hooks.h"
#include "view_on_screen.h"
#include "view_script.h"

namespace {

std::string code(int n) {
    return (n < 10 ? "0" : "") + std::to_string(n);
}

class PageAxe : public ::testing::TestWithParam<int> {
protected:
    static void SetUpTestSuite() {
        screen = new tagwise_test::ViewOnScreen("axe", TAGWISE_APP_DIR);
        // A busy machine's stall is no hang here (web_browser_test has the watchdog).
        lesson_view::testHooks(*screen->browser)
            .setHangLimits(std::chrono::seconds(60), std::chrono::seconds(60));
    }
    static void TearDownTestSuite() { delete screen; }

    std::optional<std::string> eval(const std::string& script) {
        return tagwise_test::evalInView(*screen->browser, script);
    }
    bool becomes(const std::string& condition,
                 std::chrono::milliseconds timeout = std::chrono::seconds(15)) {
        return tagwise_test::becomesInView(*screen->browser, condition, timeout);
    }

    std::string violations() { return tagwise_test::axeViolations(*screen->browser); }

    static inline tagwise_test::ViewOnScreen* screen = nullptr;
};

TEST_P(PageAxe, hasNoViolationsAsSetUpEditedAndAnswered) {
    const std::string page = code(GetParam()) + ".dat";
    ASSERT_NO_FATAL_FAILURE(tagwise_test::openAfresh(*screen, TAGWISE_APP_DIR, page));
    // Every part set up, and a result drawn (a result's frame comes as the
    // example nears the view).
    eval("document.querySelector('.tryit')?.scrollIntoView(); true");
    const std::string unready = R"js([
        ...[...document.querySelectorAll(".tryit:not(:has(.tryit-result))")].map((box) =>
            "example " + box.querySelector("label").textContent),
        ...[...document.querySelectorAll(".quiz:not(:has(.quiz-score))")].map(() => "the quiz"),
        ...(document.querySelector(".tryit") && !document.querySelector(".tryit iframe") ? ["the first result"] : []),
    ].join(", "))js";
    if (!becomes("!(" + unready + ")"))
        FAIL() << page << " was never set up: " << eval(unready).value_or("");
    eval("scrollTo(0, 0); true");
    EXPECT_EQ(violations(), "") << page << " as set up";

    // The learner reaches for every example: the editor takes its place.
    eval(
        "document.querySelectorAll('.tryit').forEach((box) =>"
        " box.dispatchEvent(new PointerEvent('pointerover', {bubbles: true}))); true");
    ASSERT_TRUE(becomes(
        "[...document.querySelectorAll('.tryit')].every((box) => box.querySelector('.cm-editor'))"))
        << page << ": not every example got its editor";
    EXPECT_EQ(violations(), "") << page << " with the editors";

    // And with what the kit says back: every question answered (wrongly
    // where the first choice is wrong, so both kinds of feedback show)
    // and every challenge's solution shown.
    eval(
        "document.querySelectorAll('.question').forEach((q) => q.querySelector('input').click());"
        " document.querySelectorAll('[data-challenge]').forEach((c) => {"
        "   c.scrollIntoView(); c.querySelector('.tryit-solution').click(); }); true");
    ASSERT_TRUE(
        becomes("[...document.querySelectorAll('[data-challenge]')].every((c) =>"
                " c.dataset.state === 'solution-shown' && "
                "c.querySelector('.challenge-feedback:not(:empty)'))"
                " && [...document.querySelectorAll('.question')].every((q) => "
                "q.querySelector('.feedback:not(:empty)'))"))
        << page << ": the kit did not answer back";
    EXPECT_EQ(violations(), "") << page << " answered, solutions shown";
}

INSTANTIATE_TEST_SUITE_P(Lessons, PageAxe, ::testing::Range(1, 15),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "lesson" + code(info.param);
                         });

}  // namespace
