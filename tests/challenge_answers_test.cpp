// Each lesson's challenge against a table of answers, in the real lesson
// view: every correct answer its lessons teach (the alternatives too)
// passes, and each mistake it warns against stays open with the message
// written for that mistake. The answers are data, one file per lesson in
// challenge_answers/, written as readAnswers below says.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <wx/uiaction.h>

#include "gui_support.h"
#include "lesson_view/web_browser.h"
#include "lesson_view/web_browser_test_hooks.h"
#include "view_on_screen.h"
#include "view_script.h"

namespace {

using tagwise_test::jsString;

std::string code(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

struct Answer {
    int line = 0;          // of its heading in the file
    bool passes = false;   // else it stays open
    std::string feedback;  // what the message says, in part
    std::string what;
    std::string code;
};

// A file of answers: lines starting with "#" before the first answer are
// comments; each answer is a heading line
//   @ passed: what it is
//   @ open "part of the message": what it is
// followed by its code, up to the next heading (blank lines at the end
// left out).
std::vector<Answer> readAnswers(const std::string& path) {
    std::ifstream file(path);
    EXPECT_TRUE(file) << "no answers in " << path;
    static const std::regex heading(R"(^@ (passed|open)(?: \"([^\"]+)\")?: (.+)$)");
    std::vector<Answer> answers;
    std::string text;
    for (int number = 1; std::getline(file, text); ++number) {
        std::smatch parts;
        if (text.rfind("@ ", 0) == 0) {
            if (!std::regex_match(text, parts, heading)) {
                ADD_FAILURE() << path << ":" << number << ": not a heading: " << text;
                continue;
            }
            Answer answer;
            answer.line = number;
            answer.passes = parts[1] == "passed";
            answer.feedback = answer.passes ? "Passed" : parts[2].str();
            answer.what = parts[3];
            if (!answer.passes && answer.feedback.empty())
                ADD_FAILURE() << path << ":" << number << ": an open answer names the message it gets";
            answers.push_back(answer);
        } else if (!answers.empty()) {
            answers.back().code += text + "\n";
        } else if (!text.empty() && text[0] != '#') {
            ADD_FAILURE() << path << ":" << number << ": code before the first heading";
        }
    }
    for (Answer& answer : answers) {
        while (!answer.code.empty() && (answer.code.back() == '\n' || answer.code.back() == ' '))
            answer.code.pop_back();
    }
    return answers;
}

class ChallengeAnswers : public ::testing::TestWithParam<int> {
protected:
    static void SetUpTestSuite() {
        screen = new tagwise_test::ViewOnScreen("challenges", TAGWISE_APP_DIR);
        browser = screen->browser.get();
        lesson_view::testHooks(*browser).onScriptError([](const std::string& message) { errors.push_back(message); });
        // The checks are tested here, not the watchdog: a stall of a busy
        // machine must not reload the page under a test.
        lesson_view::testHooks(*browser).setHangLimits(std::chrono::seconds(30), std::chrono::seconds(30));
    }
    static void TearDownTestSuite() { delete screen; }

    std::optional<std::string> eval(const std::string& script) { return tagwise_test::evalInView(*browser, script); }
    bool becomes(const std::string& condition, std::chrono::milliseconds timeout = std::chrono::seconds(15)) {
        return tagwise_test::becomesInView(*browser, condition, timeout);
    }

    // The page afresh, with the pointer beside the view: nothing of it is
    // reached for.
    void open(const std::string& file) {
        errors.clear();
        wxUIActionSimulator().MouseMove(browser->window()->GetScreenPosition() + wxPoint(600, 10));
        ASSERT_NO_FATAL_FAILURE(tagwise_test::openAfresh(*screen, TAGWISE_APP_DIR, file));
    }

    // Puts `text` in the challenge's code and runs it; true once the checks
    // of that run have spoken (their verdict is the last of
    // tagwiseVerdicts). The code goes into the example's textarea, which
    // the kit reads until the editor takes its place: the pointer and the
    // focus stay away, so the editor is never loaded here.
    bool runAnswer(const std::string& text) {
        const std::string box = "document.querySelector('[data-challenge] .tryit')";
        EXPECT_EQ(eval("!" + box + ".querySelector('.cm-editor')"), std::string("true"))
            << "the editor took the code's place";
        eval("(() => { const box = " + box + "; const area = box.querySelector('textarea');"
             " area.value = " + jsString(text) + ";"
             " area.dispatchEvent(new Event('input', {bubbles: true}));"
             " window.tagwiseHeard = window.tagwiseVerdicts.length;"
             " box.querySelector('.tryit-run').click();"
             " return true; })()");
        return becomes("window.tagwiseVerdicts.length > window.tagwiseHeard");
    }

    static inline tagwise_test::ViewOnScreen* screen = nullptr;
    static inline lesson_view::WebBrowser* browser = nullptr;
    static inline std::vector<std::string> errors;
};

TEST_P(ChallengeAnswers, passWhatTheLessonsTeachAndNameEachMistake) {
    const std::string page = code(GetParam()) + ".dat";
    const std::string file = std::string(TAGWISE_CHALLENGE_ANSWERS) + "/" + code(GetParam()) + ".txt";
    const std::vector<Answer> answers = readAnswers(file);
    ASSERT_FALSE(answers.empty()) << file;
    ASSERT_NO_FATAL_FAILURE(open(page));

    // Each verdict the challenge's result frame sends, with the state and
    // message it gave the challenge: heard after the kit's own listener,
    // which was added as the challenge was set up.
    const std::string challenge = "document.querySelector('[data-challenge]')";
    ASSERT_TRUE(becomes(challenge + " && " + challenge + ".querySelector('.challenge-feedback')"))
        << page << ": no challenge set up";
    eval("(() => { const challenge = " + challenge + ";"
         " window.tagwiseVerdicts = [];"
         " addEventListener('message', (event) => {"
         "   const frame = challenge.querySelector('.tryit-result iframe');"
         "   if (!frame || event.source !== frame.contentWindow || !event.data || !('tagwiseChecks' in event.data)) return;"
         "   window.tagwiseVerdicts.push({state: challenge.dataset.state,"
         "     feedback: challenge.querySelector('.challenge-feedback').textContent.replace(/\\s+/g, ' ').trim()});"
         " });"
         " return true; })()");
    // The starter's own result, drawn as the page came up or by this run,
    // is heard before the first answer's.
    ASSERT_TRUE(runAnswer("<p>warming up</p>")) << page << ": the checks never spoke";

    const std::string last = "window.tagwiseVerdicts.at(-1)";
    for (const Answer& answer : answers) {
        const std::string where = file + ":" + std::to_string(answer.line) + " (" + answer.what + ")";
        if (!runAnswer(answer.code)) {
            ADD_FAILURE() << where << ": the checks never spoke";
            continue;
        }
        const std::string state = answer.passes ? "passed" : "open";
        EXPECT_EQ(eval(last + ".state === '" + state + "' && " + last + ".feedback.includes(" +
                       jsString(answer.feedback) + ")"),
                  std::string("true"))
            << where << "\nexpected " << state << " with \"" << answer.feedback << "\"\ngot "
            << eval(last + ".state + ': ' + " + last + ".feedback").value_or("");
    }
    EXPECT_TRUE(errors.empty()) << page << ": " << errors.front();
}

INSTANTIATE_TEST_SUITE_P(Lessons, ChallengeAnswers, ::testing::Range(1, 15),
                         [](const auto& info) { return "page" + code(info.param); });

}  // namespace
