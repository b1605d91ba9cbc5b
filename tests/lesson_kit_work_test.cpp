// The learner's work in the lessons' live parts, in the real lesson view:
// a solution shown is no challenge passed, a quiz counts the first answer
// chosen, the editor and the result take the room the view has, and Copy
// puts an example's code on the clipboard.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/uiaction.h>

#include "gui_support.h"
#include "lesson_view/web_browser.h"
#include "lesson_view/web_browser_test_hooks.h"
#include "view_on_screen.h"
#include "view_script.h"

namespace {

using tagwise_test::jsString;
using tagwise_test::waitFor;

class LessonKitWork : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        screen = new tagwise_test::ViewOnScreen("lesson kit", TAGWISE_APP_DIR);
        lesson_view::testHooks(*screen->browser).onScriptError([](const std::string& message) {
            errors.push_back(message);
        });
        // A busy machine may stall the web process past the watchdog's limit;
        // the watchdog is web_browser_test's.
        lesson_view::testHooks(*screen->browser).setHangLimits(std::chrono::seconds(30), std::chrono::seconds(30));
    }
    static void TearDownTestSuite() { delete screen; }

    lesson_view::WebBrowser& view() { return *screen->browser; }

    void open(const std::string& file) {
        errors.clear();
        const int before = screen->loads();
        view().Navigate(std::string(TAGWISE_APP_DIR) + "/" + file);
        ASSERT_TRUE(waitFor([&] { return screen->loads() > before; })) << file << " never finished loading";
        ASSERT_EQ(screen->failed, 0) << file << " failed to load";
        ASSERT_TRUE(becomes("document.readyState === 'complete'"));
    }

    std::optional<std::string> eval(const std::string& script) { return tagwise_test::evalInView(view(), script); }
    std::string text(const std::string& script) { return eval(script).value_or("(no answer)"); }

    bool becomes(const std::string& condition, std::chrono::milliseconds timeout = std::chrono::seconds(15)) {
        return tagwise_test::becomesInView(view(), condition, timeout);
    }

    // Where `element` (a script expression) is on the screen: its middle.
    wxPoint screenPoint(const std::string& element) {
        const std::string at = text("(() => { const r = " + element + ".getBoundingClientRect();"
                                    " return [Math.round(r.left + r.width / 2), Math.round(r.top + r.height / 2)]; })()");
        int x = 0, y = 0;
        EXPECT_EQ(std::sscanf(at.c_str(), "[%d,%d]", &x, &y), 2) << at;
        return view().window()->GetScreenPosition() + wxPoint(x, y);
    }

    // A click of the pointer on `element`, brought into the view first (the
    // page scrolls no smoother than at once).
    void click(const std::string& element) {
        eval(element + ".scrollIntoView({block: 'nearest'}); true");
        EXPECT_TRUE(tagwise_test::clickOnElement(view(), element))
            << element << " never had the click";
    }

    static inline tagwise_test::ViewOnScreen* screen = nullptr;
    static inline std::vector<std::string> errors;
};

// The code an example holds as the learner sees it: the editor's lines
// once it has taken over, the textarea before.
std::string codeOf(const std::string& box) {
    return "(" + box + ".querySelector('.cm-editor') ? [..." + box +
           ".querySelectorAll('.cm-line')].map(l => l.textContent).join('\\n') : " + box +
           ".querySelector('textarea').value)";
}

// Lesson 1's challenge, step by step as a learner goes: what the learner
// does, and the challenge's state and the start of its feedback after it.
// A solution looked at leaves the learner's code as it was, is shown
// under it, and is no pass; the learner's own code passing afterwards is.
TEST_F(LessonKitWork, aSolutionShownIsNotAPassAndTheLearnersCodeStays) {
    const std::string challenge = "document.querySelector('[data-challenge]')";
    const std::string box = challenge + ".querySelector('.tryit')";
    const std::string feedback = challenge + ".querySelector('.challenge-feedback').textContent.replace(/\\s+/g, ' ')";
    const std::string panel = box + ".querySelector('.tryit-solution-shown')";
    const std::string solutionButton = box + ".querySelector('.tryit-solution')";
    const std::string attempt = "<h1>My first page</h1>\n<p>Tagwise teaches HTML.</p>\nI will never forget my first tag.";
    const std::string own = "<h1>My first page</h1>\n<p>Tagwise teaches HTML.</p>\n"
                            "<p>I will <em>never</em> forget my first tag.</p>";
    enum Action { kType, kShowSolution, kHideSolution, kReset };
    struct Step {
        const char* what;
        Action action;
        std::string code;
        const char* state;
        const char* feedback;
    };
    const std::vector<std::vector<Step>> walks = {
        // Passed on the learner's own.
        {{"the learner's own code passes", kType, own, "passed", "Passed"}},
        {{"an attempt", kType, attempt, "open", "Not yet"},
         {"the solution shown", kShowSolution, "", "solution-shown", "Solution shown"},
         {"the solution hidden again", kHideSolution, "", "solution-shown", "Solution shown"},
         {"another attempt after it", kType, attempt + "\n<p>more</p>", "solution-shown", "Solution shown"},
         {"the learner's own code passes after it", kType, own, "passed", "Passed"},
         // The starting code back: no longer the learner's own kept as it was.
         {"Reset after the solution was shown", kReset, "", "solution-shown",
          "Solution shown: it does not count as passing. Reset put the starting code back"},
         {"the solution shown again after Reset", kShowSolution, "", "solution-shown",
          "Solution shown: it does not count as passing. Your own code is kept as it was."}},
        // Before the learner has done anything.
        {{"the solution shown at once", kShowSolution, "", "solution-shown", "Solution shown"}},
    };
    for (const auto& walk : walks) {
        ASSERT_NO_FATAL_FAILURE(open("01.dat"));
        const std::string starter = text(box + ".querySelector('textarea').defaultValue");
        // The learner works in the editor, which takes the code's place as the pointer comes.
        eval(box + ".scrollIntoView(); true");
        ASSERT_TRUE(becomes(box + ".querySelector('iframe')")) << "the challenge's result was never drawn";
        wxUIActionSimulator().MouseMove(screenPoint(box + ".querySelector('textarea')"));
        ASSERT_TRUE(becomes(box + ".querySelector('.cm-editor')")) << "no editor";
        // As a script's literal.
        std::string kept = starter;
        for (const Step& step : walk) {
            switch (step.action) {
                case kType:
                    // Into the editor as a paste: the learner's own code, whatever the editor adds while typing.
                    eval("(() => { const content = " + box + ".querySelector('.cm-content'); content.focus();"
                         " document.execCommand('selectAll');"
                         " document.execCommand('insertText', false, " + jsString(step.code) + "); return true; })()");
                    ASSERT_TRUE(becomes(codeOf(box) + " === " + jsString(step.code))) << step.what << ": " << text(codeOf(box));
                    kept = jsString(step.code);
                    break;
                case kShowSolution:
                    if (text(panel + ".hidden") == "false") click(solutionButton);
                    EXPECT_EQ(text(panel + ".hidden"), "true") << step.what;
                    click(solutionButton);
                    break;
                case kHideSolution:
                    click(solutionButton);
                    EXPECT_TRUE(becomes(panel + ".hidden")) << step.what;
                    break;
                case kReset:
                    click(box + ".querySelector('.tryit-reset')");
                    kept = starter;
                    break;
            }
            EXPECT_TRUE(becomes(challenge + ".dataset.state === '" + step.state + "' && " + feedback + ".startsWith('" +
                                step.feedback + "')"))
                << step.what << ": " << text(challenge + ".dataset.state") << ", " << text(feedback);
            EXPECT_EQ(text(codeOf(box) + " === " + kept), "true")
                << step.what << ": the learner's code changed to " << text(codeOf(box));
            if (step.action == kShowSolution) {
                const std::string solution = text(challenge + ".querySelector('.solution textarea').defaultValue.trim()");
                EXPECT_EQ(text(panel + ".textContent.includes(" + solution + ")"), "true") << step.what;
                // Under the learner's code, seen with it.
                EXPECT_EQ(text("(() => { const p = " + panel + ".getBoundingClientRect(), c = " + box +
                               ".querySelector('.cm-editor').getBoundingClientRect();"
                               " return !" + panel + ".hidden && p.top >= c.bottom && p.top < innerHeight; })()"),
                          "true")
                    << step.what << ": the solution is not shown under the code";
                EXPECT_EQ(text(solutionButton + ".getAttribute('aria-expanded')"), "\"true\"");
            }
        }
    }
    EXPECT_TRUE(errors.empty()) << errors.front();
}

// A question counts the first answer chosen, by pointer or by keyboard:
// wrong then right is wrong, and the quiz says which answer counted. An
// arrow key explores without changing what counted.
TEST_F(LessonKitWork, aQuizCountsTheFirstAnswerChosen) {
    ASSERT_NO_FATAL_FAILURE(open("01.dat"));
    const auto question = [](int i) {
        return "document.querySelectorAll('fieldset.question')[" + std::to_string(i) + "]";
    };
    const auto choice = [&](int i, bool right) {
        return question(i) + ".querySelector('.choice" + (right ? "[data-correct]" : ":not([data-correct])") + " input')";
    };
    const std::string score = "document.querySelector('.quiz-score').textContent";
    const std::string count = text("document.querySelectorAll('fieldset.question').length");
    ASSERT_EQ(text("document.querySelectorAll('fieldset.question').length >= 2"), "true");

    // By pointer: wrong, then right.
    click(choice(0, false));
    EXPECT_TRUE(becomes(question(0) + ".dataset.answer === 'wrong'"));
    click(choice(0, true));
    EXPECT_TRUE(becomes(question(0) + ".querySelector('.feedback').className === 'feedback is-right'"))
        << "the right answer chosen later gets no explanation";
    EXPECT_EQ(text(question(0) + ".dataset.answer"), "\"wrong\"");
    EXPECT_EQ(text(question(0) + ".querySelector('.feedback').textContent.includes("
                   "'Only your first answer counts, and it was not right.')"),
              "true")
        << text(question(0) + ".querySelector('.feedback').textContent");
    EXPECT_EQ(text(score + ".startsWith('Answered 1 of " + count + " questions, 0 correct.')"), "true") << text(score);
    EXPECT_EQ(text(score + ".includes('first answer')"), "true") << text(score);

    // By keyboard: right with Space, then wrong with Enter; an arrow key in between.
    eval(choice(1, true) + ".scrollIntoView({block: 'center'}); " + choice(1, true) + ".focus(); true");
    view().window()->SetFocus();
    ASSERT_TRUE(waitFor([&] { return lesson_view::testHooks(view()).hasFocus(); }))
        << "the view never had the focus";
    wxUIActionSimulator sim;
    sim.Char(WXK_SPACE);
    EXPECT_TRUE(becomes(question(1) + ".dataset.answer === 'right'")) << "Space gave no answer";
    ASSERT_TRUE(tagwise_test::pressInView(view(), WXK_DOWN, "ArrowDown"))
        << "the arrow key did not reach the quiz";
    EXPECT_EQ(text(question(1) + ".dataset.answer"), "\"right\"") << "an arrow key undid the answer counted";
    EXPECT_TRUE(becomes(score + ".startsWith('Answered 2 of " + count + " questions, 1 correct.')")) << text(score);
    eval(choice(1, false) + ".focus(); true");
    sim.Char(WXK_RETURN);
    EXPECT_TRUE(becomes(question(1) + ".querySelector('.feedback').className === 'feedback is-wrong'"));
    EXPECT_EQ(text(question(1) + ".dataset.answer"), "\"right\"");
    EXPECT_EQ(text(question(1) + ".querySelector('.feedback').textContent.includes("
                   "'Only your first answer counts, and it was correct.')"),
              "true");
    EXPECT_TRUE(becomes(score + ".startsWith('Answered 2 of " + count + " questions, 1 correct.')")) << text(score);
    EXPECT_TRUE(errors.empty()) << errors.front();
}

// The longest examples of the lessons (10: 26 and 49 lines), edited: the
// editor grows with the code until the editor and the top 120 px of its
// result just fit in the view together, and scrolls inside beyond that;
// the result grows to its document up to the view's height.
TEST_F(LessonKitWork, longExamplesGetTheRoomTheViewHas) {
    ASSERT_NO_FATAL_FAILURE(open("10.dat"));
    const std::string lines = "(box) => box.querySelector('textarea').defaultValue.replace(/\\n$/, '').split('\\n').length";
    for (const int length : {26, 49}) {
        const std::string where = "the " + std::to_string(length) + "-line example";
        const std::string box = "[...document.querySelectorAll('.tryit')].find((box) => (" + lines + ")(box) === " +
                                std::to_string(length) + ")";
        ASSERT_EQ(text("!!" + box), "true") << "lesson 10 has no " << where;
        eval(box + ".scrollIntoView(); " + box + ".querySelector('textarea').focus(); true");
        ASSERT_TRUE(becomes(box + ".querySelector('.cm-editor') && document.activeElement.closest('.cm-editor')"))
            << where << ": no editor with the focus";
        // The learner types (a space at the end): the page shows the code and its result.
        eval("document.execCommand('insertText', false, ' '); true");
        // Code top, editor height, its code's height, the gap down to the
        // result, the result's top plus 120, the view's height.
        const std::string measure =
            "(() => { const box = " + box + "; const editor = box.querySelector('.cm-editor').getBoundingClientRect();"
            " const result = box.querySelector('.tryit-result').getBoundingClientRect();"
            " const scroller = box.querySelector('.cm-scroller');"
            " return [Math.round(editor.top), Math.round(editor.height), scroller.scrollHeight,"
            "   Math.round(result.top - editor.bottom), Math.round(result.top + Math.min(120, result.height)),"
            "   document.documentElement.clientHeight]; })()";
        EXPECT_TRUE(becomes("(([top, height, code, gap, bottom, view]) => top >= 0 && bottom <= view &&"
                            " height >= Math.min(code, view - 120 - gap) - 8)(" + measure + ")",
                            std::chrono::seconds(5)))
            << where << ": editor top, height, code height, gap to the result, result top + 120, view: "
            << text(measure);

        // The result's document measured in a frame of the test's own, as
        // wide as the result's and as the learner's code builds it.
        ASSERT_TRUE(becomes(box + ".querySelector('iframe')"));
        eval("(() => { const frame = " + box + ".querySelector('iframe'); const twin = document.createElement('iframe');"
             " twin.style.cssText = 'position:absolute; left:0; top:0; border:0; visibility:hidden; width:' +"
             " frame.clientWidth + 'px; height:' + frame.clientHeight + 'px';"
             " twin.srcdoc = " + tagwise_test::learnersCodeIn("frame") + ";"
             " window.tagwiseTwin = twin; document.body.append(twin); return true; })()");
        ASSERT_TRUE(becomes("tagwiseTwin.contentDocument && tagwiseTwin.contentDocument.readyState === 'complete'"));
        const std::string sizes =
            "(() => { const holder = " + box + ".querySelector('.tryit-result'); const root = tagwiseTwin.contentDocument.documentElement;"
            " const content = Math.max(root.scrollHeight, Math.ceil(root.getBoundingClientRect().height));"
            " const given = parseInt(" + box + ".dataset.height || '160', 10);"
            " return [holder.clientHeight, holder.offsetHeight, content, given, document.documentElement.clientHeight]; })()";
        EXPECT_TRUE(becomes("(([inner, outer, content, given, view]) => outer <= view &&"
                            " Math.abs(inner - Math.max(given, Math.min(content, view - (outer - inner)))) <= 3)(" + sizes + ")",
                            std::chrono::seconds(5)))
            << where << ": result inside, outside, its document's height, the lesson's height, the view: " << text(sizes);
        eval("tagwiseTwin.remove(); true");
    }
    EXPECT_TRUE(errors.empty()) << errors.front();
}

// A result that runs no scripts grows with the lines the learner adds, and
// still runs none of the learner's: neither a script nor an event handler.
TEST_F(LessonKitWork, aResultWithoutScriptsGrowsAndStillRunsNone) {
    ASSERT_NO_FATAL_FAILURE(open("01.dat"));
    const std::string box = "[...document.querySelectorAll('.tryit')].find((box) => !box.closest('[data-challenge]') &&"
                            " !(box.dataset.sandbox || '').includes('allow-scripts'))";
    ASSERT_EQ(text("!!" + box), "true");
    eval(box + ".scrollIntoView(); true");
    ASSERT_TRUE(becomes(box + ".querySelector('iframe')"));
    const std::string before = text(box + ".querySelector('.tryit-result').clientHeight");
    // The learner's lines, and what would tell the lesson page if their scripts ran.
    eval("(() => { window.tagwiseRan = []; addEventListener('message', (e) => {"
         " if (e.data && e.data.learnerRan) tagwiseRan.push(e.data.learnerRan); });"
         " const area = " + box + ".querySelector('textarea');"
         " area.value = Array.from({length: 30}, (_, n) => '<p>Line ' + n + '</p>').join('\\n') +"
         " '<script>parent.postMessage({learnerRan: \"script\"}, \"*\")</' + 'script>' +"
         " '<img src=\"missing.png\" alt=\"\" onerror=\"parent.postMessage({learnerRan: \\x27handler\\x27}, \\x27*\\x27)\">';"
         " area.dispatchEvent(new Event('input', {bubbles: true})); return true; })()");
    EXPECT_TRUE(becomes(box + ".querySelector('.tryit-result').clientHeight > " + before + " + 100"))
        << "the result stayed " << text(box + ".querySelector('.tryit-result').clientHeight") << " px high";
    EXPECT_TRUE(becomes(box + ".querySelector('.tryit-result').offsetHeight <= document.documentElement.clientHeight"));
    // Its document has loaded, the missing picture failed: anything of the learner's that ran has said so.
    ASSERT_TRUE(becomes(box + ".querySelector('iframe').srcdoc.includes('Line 29')"));
    eval("(() => { const frame = " + box + ".querySelector('iframe'); window.tagwiseFrameLoaded = false;"
         " frame.addEventListener('load', () => { window.tagwiseFrameLoaded = true; }, {once: true});"
         " frame.srcdoc = frame.srcdoc; return true; })()");
    ASSERT_TRUE(becomes("tagwiseFrameLoaded"));
    EXPECT_EQ(text("tagwiseRan.join(' ')"), "\"\"") << "the learner's code ran where the example runs no scripts";
    EXPECT_EQ(text(box + ".querySelector('iframe').getAttribute('sandbox').includes('allow-same-origin')"), "false");
}

// Copy puts the example's code, as the learner has it, on the clipboard.
TEST_F(LessonKitWork, copyPutsTheCodeOnTheClipboard) {
    ASSERT_NO_FATAL_FAILURE(open("01.dat"));
    const std::string box = "document.querySelector('.tryit')";
    ASSERT_TRUE(wxTheClipboard->Open());
    wxTheClipboard->SetData(new wxTextDataObject("before the copy"));
    wxTheClipboard->Flush();
    wxTheClipboard->Close();
    const std::string code = "<p>Mine, to take away.</p>\n<p>Second line &amp; more.</p>";
    eval("(() => { const area = " + box + ".querySelector('textarea'); area.value = " + jsString(code) + ";"
         " area.dispatchEvent(new Event('input', {bubbles: true})); return true; })()");
    ASSERT_EQ(text("!!" + box + ".querySelector('.tryit-copy')"), "true") << "no Copy button";
    EXPECT_EQ(text(box + ".querySelector('.tryit-copy').previousElementSibling === " + box + ".querySelector('.tryit-run')"),
              "true")
        << "Copy is not beside Run";
    click(box + ".querySelector('.tryit-copy')");
    const auto clipboard = [] {
        std::string held;
        if (wxTheClipboard->Open()) {
            wxTextDataObject data;
            if (wxTheClipboard->IsSupported(wxDF_UNICODETEXT) && wxTheClipboard->GetData(data))
                held = data.GetText().utf8_string();
            wxTheClipboard->Close();
        }
        return held;
    };
    std::string held;
    EXPECT_TRUE(waitFor([&] { return (held = clipboard()) == code; })) << "the clipboard holds: " << held;
    EXPECT_TRUE(becomes(box + ".querySelector('.tryit-copy').textContent === 'Copied'"));
    EXPECT_TRUE(becomes("document.activeElement === " + box + ".querySelector('.tryit-copy')"))
        << "the focus left the button";
    EXPECT_TRUE(errors.empty()) << errors.front();
}

// The view's scroll bar takes its room, so that it shows, whenever the
// page is longer than the view (no scroll bar that shows only while the
// page scrolls).
TEST_F(LessonKitWork, theScrollBarShowsOnAPageLongerThanTheView) {
    ASSERT_NO_FATAL_FAILURE(open("01.dat"));
    ASSERT_EQ(text("document.documentElement.scrollHeight > innerHeight"), "true");
    EXPECT_EQ(text("innerWidth - document.documentElement.clientWidth > 0"), "true")
        << "view " << text("innerWidth") << " px wide, page " << text("document.documentElement.clientWidth");
}

// A challenge's task, worded above its code, is read again under the code
// while the learner works there, where the code grown to the view has
// pushed the task out of sight; the code and the page stay as they were.
TEST_F(LessonKitWork, aChallengesTaskIsReadUnderTheCode) {
    ASSERT_NO_FATAL_FAILURE(open("01.dat"));
    const std::string challenge = "document.querySelector('[data-challenge]')";
    const std::string box = challenge + ".querySelector('.tryit')";
    const std::string panel = box + ".querySelector('.tryit-task-shown')";
    const std::string taskButton = box + ".querySelector('.tryit-task')";
    const std::string firstWords = challenge + ".querySelector('h2 + p').textContent.replace(/\\s+/g, ' ').trim()";
    eval(box + ".scrollIntoView(); true");
    wxUIActionSimulator().MouseMove(screenPoint(box + ".querySelector('textarea')"));
    ASSERT_TRUE(becomes(box + ".querySelector('.cm-editor')")) << "no editor";
    const std::string code = "<h1>My first page</h1>\n<p>Mine</p>";
    eval("(() => { const content = " + box + ".querySelector('.cm-content'); content.focus();"
         " document.execCommand('selectAll'); document.execCommand('insertText', false, " + jsString(code) +
         "); return true; })()");
    ASSERT_TRUE(becomes(codeOf(box) + " === " + jsString(code)));
    ASSERT_EQ(text("!!" + taskButton), "true") << "no Task button";
    EXPECT_EQ(text(taskButton + ".getAttribute('aria-expanded')"), "\"false\"");
    const std::string codeTop = "Math.round(" + box + ".querySelector('.cm-editor').getBoundingClientRect().top)";
    const std::string before = text(codeTop);
    click(taskButton);
    EXPECT_TRUE(becomes("!" + panel + ".hidden")) << "the task was not shown";
    EXPECT_EQ(text(panel + ".textContent.replace(/\\s+/g, ' ').includes(" + firstWords + ")"), "true")
        << text(panel + ".textContent");
    EXPECT_EQ(text("(() => { const p = " + panel + ".getBoundingClientRect(), c = " + box +
                   ".querySelector('.cm-editor').getBoundingClientRect(); return p.top >= c.bottom && p.top < innerHeight; })()"),
              "true")
        << "the task is not under the code, in the view";
    EXPECT_EQ(text(codeTop), before) << "the code moved";
    EXPECT_EQ(text(codeOf(box) + " === " + jsString(code)), "true") << "the code changed";
    EXPECT_EQ(text(taskButton + ".getAttribute('aria-expanded')"), "\"true\"");
    EXPECT_EQ(text(panel + ".querySelectorAll('.tryit-task-words [id]').length"), "0") << "the copy repeats the page's ids";
    click(taskButton);
    EXPECT_TRUE(becomes(panel + ".hidden")) << "the task stayed";
    EXPECT_TRUE(errors.empty()) << errors.front();
}

// Every challenge's buttons that show and hide a panel (its task, its
// solution) keep their place and size whatever they say: a second click
// where the first was hides the panel again, as a learner clicks twice.
TEST_F(LessonKitWork, aChallengesPanelButtonsStayUnderThePointer) {
    const char* const kButtons[] = {".tryit-task", ".tryit-solution"};
    int seen = 0;
    for (int lesson = 1; lesson <= 14; ++lesson) {
        char file[16];
        std::snprintf(file, sizeof file, "%02d.dat", lesson);
        ASSERT_NO_FATAL_FAILURE(open(file));
        const int challenges = std::stoi(text("document.querySelectorAll('[data-challenge] .tryit-bar').length"));
        for (int i = 0; i < challenges; ++i) {
            const std::string bar =
                "document.querySelectorAll('[data-challenge] .tryit-bar')[" + std::to_string(i) + "]";
            for (const char* which : kButtons) {
                const std::string button = bar + ".querySelector('" + which + "')";
                const std::string what = std::string(file) + " challenge " + std::to_string(i + 1) + " " + which;
                if (text("!!" + button) != "true") continue;
                ++seen;
                const std::string rect = "(() => { const r = " + button +
                                         ".getBoundingClientRect(); return [r.left, r.top, r.width, r.height]"
                                         ".map(Math.round).join(','); })()";
                eval(button + ".scrollIntoView({block: 'center'}); true");
                tagwise_test::settle();
                const std::string before = text(rect);
                const wxPoint at = screenPoint(button);
                wxUIActionSimulator sim;
                sim.MouseMove(at);
                tagwise_test::settle(std::chrono::milliseconds(50));
                sim.MouseClick();
                EXPECT_TRUE(becomes(button + ".getAttribute('aria-expanded') === 'true'")) << what << ": not shown";
                EXPECT_EQ(text(rect), before) << what << " moved as it was clicked, now "
                                              << text(button + ".getAttribute('aria-label')");
                // The pointer where it was.
                sim.MouseClick();
                EXPECT_TRUE(becomes(button + ".getAttribute('aria-expanded') === 'false'"))
                    << what << ": a second click in the same place missed it";
                EXPECT_EQ(text(rect), before) << what << " moved as it was clicked again";
            }
        }
    }
    EXPECT_GT(seen, 0) << "no challenge's buttons found";
    EXPECT_TRUE(errors.empty()) << errors.front();
}

}  // namespace
