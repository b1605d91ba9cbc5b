// The live examples' editor as a learner meets it in the real lesson view:
// what a lesson tells the learner to type, typed key by key, gives exactly
// that code, and the checks agree with the lesson's words; the pointer
// reaching for the code and clicking into it moves nothing, and the caret
// lands on the character clicked; and each result says in one line what
// went wrong.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <wx/uiaction.h>

#include "gui_support.h"
#include "lesson_view/web_browser.h"
#include "lesson_view/web_browser_test_hooks.h"
#include "view_on_screen.h"
#include "view_script.h"

namespace {

using lesson_view::WebBrowser;
using tagwise_test::jsString;
using tagwise_test::waitFor;

// What the learner does at the keyboard: text typed as it stands (a line
// break as Enter), or a key pressed `times` times with `modifiers`.
struct Step {
    std::string text;
    int key = 0;
    int modifiers = wxMOD_NONE;
    int times = 1;
};
Step type(std::string text) { return {std::move(text)}; }
Step press(int key, int times = 1) { return {"", key, wxMOD_NONE, times}; }
Step ctrl(int key) { return {"", key, wxMOD_CONTROL, 1}; }

class LessonKitEditing : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        screen = new tagwise_test::ViewOnScreen("editing", TAGWISE_APP_DIR);
        browser = screen->browser.get();
        lesson_view::testHooks(*browser).onScriptError([](const std::string& message) { errors.push_back(message); });
        // These tests are of the lesson kit, not the watchdog: a busy
        // machine's stall must not reload the page under a test.
        lesson_view::testHooks(*browser).setHangLimits(std::chrono::seconds(30), std::chrono::seconds(30));
    }
    static void TearDownTestSuite() { delete screen; }

    // The page afresh, with the pointer beside the view: nothing of it is
    // reached for until the test moves there.
    void open(const std::string& file) {
        errors.clear();
        wxUIActionSimulator().MouseMove(browser->window()->GetScreenPosition() + wxPoint(600, 10));
        ASSERT_NO_FATAL_FAILURE(tagwise_test::openAfresh(*screen, TAGWISE_APP_DIR, file));
    }

    std::optional<std::string> eval(const std::string& script) { return tagwise_test::evalInView(*browser, script); }

    bool becomes(const std::string& condition, std::chrono::milliseconds timeout = std::chrono::seconds(15)) {
        return tagwise_test::becomesInView(*browser, condition, timeout);
    }

    // The example whose code box has `id`, as a script expression.
    static std::string exampleWith(const std::string& id) {
        return "document.getElementById(" + jsString(id) + ").closest('.tryit')";
    }

    // The code in the example's editor, as the learner sees it.
    static std::string editorText(const std::string& box) {
        return "[..." + box + ".querySelectorAll('.cm-line')].map((l) => l.textContent).join('\\n')";
    }

    // The keyboard in the editor of `box`, as after a click into it.
    void focusEditor(const std::string& box) {
        eval(box + ".scrollIntoView({block: 'center'}); " + box + ".querySelector('textarea').focus(); true");
        ASSERT_TRUE(becomes("document.activeElement === " + box + ".querySelector('.cm-content')"))
            << "no editor with the focus";
        browser->window()->SetFocus();
        ASSERT_TRUE(waitFor([] { return lesson_view::testHooks(*browser).hasFocus(); }))
            << "the view never had the focus";
    }

    void perform(const std::vector<Step>& steps) {
        wxUIActionSimulator sim;
        for (const Step& step : steps) {
            if (step.key) {
                for (int i = 0; i < step.times; ++i) sim.Char(step.key, step.modifiers);
                continue;
            }
            std::string::size_type from = 0;
            for (;;) {
                const auto end = step.text.find('\n', from);
                sim.Text(step.text.substr(from, end - from).c_str());
                if (end == std::string::npos) break;
                sim.Char(WXK_RETURN);
                from = end + 1;
            }
        }
    }

    // The place in the view's pixels of the character at `index` of the
    // code shown in `box`, in the page's textarea or in the editor:
    // [left, top, width, height], or null when it shows in neither.
    std::string characterPlace(const std::string& box, int index) {
        return eval("(() => { const box = " + box + "; const index = " + std::to_string(index) + ";"
                    " const lines = [...box.querySelectorAll('.cm-line')];"
                    " if (box.querySelector('.cm-editor')) {"
                    "   let at = index;"
                    "   for (const line of lines) {"
                    "     if (at <= line.textContent.length) {"
                    "       const walker = document.createTreeWalker(line, NodeFilter.SHOW_TEXT);"
                    "       for (let node; (node = walker.nextNode());) {"
                    "         if (at < node.length) { const r = document.createRange(); r.setStart(node, at); r.setEnd(node, at + 1);"
                    "           const b = r.getBoundingClientRect(); return [b.left, b.top, b.width, b.height]; }"
                    "         at -= node.length; }"
                    "       return null; }"
                    "     at -= line.textContent.length + 1; }"
                    "   return null; }"
                    " const area = box.querySelector('textarea'); const style = getComputedStyle(area);"
                    " const mirror = document.createElement('div');"
                    " for (const p of ['boxSizing', 'width', 'height', 'paddingTop', 'paddingRight', 'paddingBottom', 'paddingLeft',"
                    "   'borderTopWidth', 'borderRightWidth', 'borderBottomWidth', 'borderLeftWidth', 'borderStyle',"
                    "   'fontFamily', 'fontSize', 'fontWeight', 'letterSpacing', 'lineHeight', 'tabSize', 'wordSpacing'])"
                    "   mirror.style[p] = style[p];"
                    " const r = area.getBoundingClientRect();"
                    " Object.assign(mirror.style, {whiteSpace: 'pre-wrap', overflowWrap: 'break-word', position: 'fixed',"
                    "   left: r.left + 'px', top: (r.top - area.scrollTop) + 'px', visibility: 'hidden', overflow: 'hidden',"
                    "   width: area.clientWidth + parseFloat(style.borderLeftWidth) + parseFloat(style.borderRightWidth) + 'px'});"
                    " const span = document.createElement('span'); span.textContent = area.value[index];"
                    " mirror.append(area.value.slice(0, index), span, area.value.slice(index + 1));"
                    " document.body.append(mirror); const b = span.getBoundingClientRect(); mirror.remove();"
                    " return [b.left, b.top, b.width, b.height]; })()")
            .value_or("null");
    }

    static inline tagwise_test::ViewOnScreen* screen = nullptr;
    static inline WebBrowser* browser = nullptr;
    static inline std::vector<std::string> errors;
};

// Each row follows a lesson's own words, typed as a learner types them
// into the lesson's example, from the code the example held when the row
// was written (the test starts from it, so that the row keeps its sense if
// the lesson's code changes): the code that results is what was typed and
// nothing more (no end tag, quotation mark or indentation the learner did
// not type), Ctrl+Enter runs it as it stands, and a challenge's checks read
// it as the lesson meant.
struct Typing {
    const char* name;
    const char* words;  // what the lesson says
    const char* page;
    const char* example;  // its code box's id
    const char* from;     // the code typed into
    std::vector<Step> steps;
    const char* code;      // what the editor then holds
    const char* feedback;  // what the challenge then says, if one
};

// A row is named in the test's name; its fields would print as pointers.
void PrintTo(const Typing& row, std::ostream* out) { *out << row.name; }

const std::vector<Typing>& typings() {
    const char* const elements =
        "<h1>Hello!</h1>\n<p>This is my first paragraph.</p>\n<p>This word is <strong>important</strong>,\n"
        "and this one is <em>stressed</em>.</p>\n";
    const char* const sentences = "<h1>My first page</h1>\nTagwise teaches HTML.\nI will never forget my first tag.\n";
    const char* const skeleton =
        "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n  <meta charset=\"utf-8\">\n  <meta name=\"viewport\"\n"
        "        content=\"width=device-width, initial-scale=1\">\n  <title>Bread and butter recipes</title>\n</head>\n"
        "<body>\n  <h1>Bread and butter recipes</h1>\n  <p>Simple food, well made.</p>\n</body>\n</html>";
    static const std::vector<Typing> cases = {
        {"ownParagraph", "01: try adding another paragraph of your own, starting it with <p> and ending it with </p>", "01.dat",
         "try-elements", elements, {ctrl(WXK_END), type("<p>My own paragraph.</p>")},
         "<h1>Hello!</h1>\n<p>This is my first paragraph.</p>\n<p>This word is <strong>important</strong>,\n"
         "and this one is <em>stressed</em>.</p>\n<p>My own paragraph.</p>",
         nullptr},
        {"stressedWord", "01: a paragraph of your own with a stressed word, End to go on after it", "01.dat", "try-elements", elements,
         {ctrl(WXK_END), type("<p>Some <em>stressed"), press(WXK_END), type("</em> words.</p>")},
         "<h1>Hello!</h1>\n<p>This is my first paragraph.</p>\n<p>This word is <strong>important</strong>,\n"
         "and this one is <em>stressed</em>.</p>\n<p>Some <em>stressed</em> words.</p>",
         nullptr},
        {"firstChallengeOneSentence", "01 challenge: put <p> before a sentence and </p> after it", "01.dat", "challenge-first", sentences,
         {ctrl(WXK_HOME), press(WXK_DOWN), type("<p>"), press(WXK_END), type("</p>")},
         "<h1>My first page</h1>\n<p>Tagwise teaches HTML.</p>\nI will never forget my first tag.\n",
         "second sentence"},
        {"firstChallengeBothSentences", "01 challenge: both sentences, and put <em> just before never and </em> just after it", "01.dat",
         "challenge-first", sentences,
         {ctrl(WXK_HOME), press(WXK_DOWN), type("<p>"), press(WXK_END), type("</p>"), press(WXK_DOWN),
          press(WXK_HOME), type("<p>"), press(WXK_RIGHT, 7), type("<em>"), press(WXK_RIGHT, 5), type("</em>"),
          press(WXK_END), type("</p>")},
         "<h1>My first page</h1>\n<p>Tagwise teaches HTML.</p>\n<p>I will <em>never</em> forget my first tag.</p>\n",
         "Passed"},
        {"skeleton", "02: you will type these lines at the top of every page you ever make", "02.dat", "try-skeleton", "",
         {type(skeleton)}, skeleton, nullptr},
        {"documentChallenge", "02 challenge: add lang=\"en\" to its start tag; after the meta lines, add a title element", "02.dat",
         "challenge-document",
         "<!DOCTYPE html>\n<html>\n<head>\n  <meta charset=\"utf-8\">\n  <meta name=\"viewport\"\n"
         "        content=\"width=device-width, initial-scale=1\">\n</head>\n<body>\n  <h1>Bread recipes</h1>\n"
         "  <h3>White loaf</h3>\n  <p>Flour, water, yeast &amp; salt.</p>\n</body>\n</html>\n",
         {ctrl(WXK_HOME), press(WXK_DOWN), press(WXK_END), press(WXK_LEFT), type(" lang=\"en\""),
          // Up from the end to </head>: the viewport line wraps in the editor.
          ctrl(WXK_END), press(WXK_UP, 7), press(WXK_HOME), type("  <title>Bread recipes</title>\n")},
         "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n  <meta charset=\"utf-8\">\n  <meta name=\"viewport\"\n"
         "        content=\"width=device-width, initial-scale=1\">\n  <title>Bread recipes</title>\n"
         "</head>\n<body>\n  <h1>Bread recipes</h1>\n  <h3>White loaf</h3>\n  <p>Flour, water, yeast &amp; salt.</p>\n"
         "</body>\n</html>\n",
         "outline skips a level"},
        {"fourthItem", "07: add a fourth item: a new li between the others", "07.dat", "try-ul",
         "<h3>To buy</h3>\n<ul>\n  <li>Bread</li>\n  <li>Apples</li>\n  <li>Milk & honey</li>\n</ul>\n",
         {ctrl(WXK_HOME), press(WXK_DOWN, 2), press(WXK_END), type("\n  <li>Pears</li>")},
         "<h3>To buy</h3>\n<ul>\n  <li>Bread</li>\n  <li>Pears</li>\n  <li>Apples</li>\n  <li>Milk & honey</li>\n"
         "</ul>\n",
         nullptr},
        {"limeRow", "08: try adding a third row for a lime", "08.dat", "try-rows",
         "<style>\n  th, td { border: 1px solid #999; padding: 4px 8px; }\n</style>\n<table>\n  <tr>\n"
         "    <th>Fruit</th>\n    <th>Colour</th>\n  </tr>\n  <tr><td>Banana</td><td>Yellow</td></tr>\n"
         "  <tr><td>Plum</td><td>Purple</td></tr>\n</table>\n",
         {ctrl(WXK_END), press(WXK_UP, 2), press(WXK_END), type("\n  <tr><td>Lime</td><td>Green</td></tr>")},
         "<style>\n  th, td { border: 1px solid #999; padding: 4px 8px; }\n</style>\n<table>\n  <tr>\n"
         "    <th>Fruit</th>\n    <th>Colour</th>\n  </tr>\n  <tr><td>Banana</td><td>Yellow</td></tr>\n"
         "  <tr><td>Plum</td><td>Purple</td></tr>\n  <tr><td>Lime</td><td>Green</td></tr>\n</table>\n",
         nullptr},
    };
    return cases;
}

class TypingWhatALessonSays : public LessonKitEditing, public ::testing::WithParamInterface<Typing> {};

TEST_P(TypingWhatALessonSays, givesExactlyThatCode) {
    const Typing& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(open(c.page));
    const std::string box = exampleWith(c.example);
    eval(box + ".querySelector('textarea').value = " + jsString(c.from) + "; true");
    ASSERT_NO_FATAL_FAILURE(focusEditor(box)) << c.words;
    perform(c.steps);
    const std::string expected = jsString(c.code);
    // The page takes the keys in its own time, on a busy machine seconds
    // after the last was sent: the code shown is waited for until it is
    // what was typed, or until the page has taken no key for 5 s.
    std::string shown = eval(editorText(box)).value_or("");
    auto lastKey = std::chrono::steady_clock::now();
    waitFor(
        [&] {
            const std::string now = eval(editorText(box)).value_or("");
            if (now != shown) {
                shown = now;
                lastKey = std::chrono::steady_clock::now();
            }
            return eval(editorText(box) + " === " + expected) == "true" ||
                   std::chrono::steady_clock::now() - lastKey > std::chrono::seconds(5);
        },
        std::chrono::minutes(2));
    EXPECT_EQ(eval(editorText(box) + " === " + expected), "true")
        << c.words << "\n  typed gives:\n" << eval(editorText(box)).value_or("") << "\n  instead of:\n" << c.code;
    // Ctrl+Enter runs it, with nothing typed by the keys: the result the
    // typing drew is wiped, and comes back. A challenge's result has its
    // checker before the code.
    const std::string frame = box + ".querySelector('iframe')";
    const std::string ran = frame + " && " + tagwise_test::learnersCodeIn(frame);
    EXPECT_TRUE(becomes(ran + " === " + expected)) << c.words << ": the result never showed the code as typed";
    eval(frame + ".srcdoc = '<p>wiped by the test</p>'; true");
    perform({ctrl(WXK_RETURN)});
    EXPECT_TRUE(becomes(ran + " === " + expected)) << c.words << ": Ctrl+Enter did not run the code";
    EXPECT_EQ(eval(editorText(box) + " === " + expected), "true") << c.words << ": Ctrl+Enter changed the code";
    if (c.feedback) {
        const std::string feedback = box + ".closest('[data-challenge]').querySelector('.challenge-feedback').textContent";
        EXPECT_TRUE(becomes(feedback + ".includes(" + jsString(c.feedback) + ")"))
            << c.words << ": the challenge says " << eval(feedback).value_or("");
    }
    EXPECT_TRUE(errors.empty()) << c.words << ": " << errors.front();
}

// One row a test: each is typed on a display of its own, side by side.
INSTANTIATE_TEST_SUITE_P(Rows, TypingWhatALessonSays, ::testing::ValuesIn(typings()),
                         [](const auto& info) { return std::string(info.param.name); });

// The learner reads down to an example whose code has just come into view
// at the bottom, points at a word and clicks it. In each kind of example,
// with the editor not yet loaded and loaded for another example: the page
// does not scroll as the pointer arrives or clicks, the code stays where it
// was drawn (the editor takes the page's textarea's place with the code in
// the same place, the buttons under it too), and the caret lands before
// the character clicked.
TEST_F(LessonKitEditing, clickingIntoAnExampleMovesNothingAndPutsTheCaretWhereClicked) {
    struct Case {
        const char* what;
        const char* page;
        const char* example;  // its code box's id
        const char* word;     // the first character of its first occurrence is clicked
        const char* before;   // an example reached first, so the editor is loaded, or none
    };
    const Case cases[] = {
        {"the first example of a lesson", "01.dat", "try-elements", "first paragraph", nullptr},
        {"an example after another was reached", "01.dat", "try-attributes", "Bonjour", "try-elements"},
        {"a challenge", "01.dat", "challenge-first", "never", nullptr},
        {"a long example that runs scripts, its code scrolled inside", "10.dat", "try-validate", "required", nullptr},
    };
    wxUIActionSimulator sim;
    const auto toView = [&](double x, double y) {
        return browser->window()->GetScreenPosition() + wxPoint(static_cast<int>(x), static_cast<int>(y));
    };
    for (const Case& c : cases) {
        ASSERT_NO_FATAL_FAILURE(open(c.page));
        const std::string box = exampleWith(c.example);
        if (c.before) {
            const std::string other = exampleWith(c.before);
            eval(other + ".scrollIntoView({block: 'center'}); true");
            sim.MouseMove(toView(200, 224));
            ASSERT_TRUE(becomes(other + ".querySelector('.cm-editor')")) << c.what;
            sim.MouseMove(toView(600, 10));
        }
        // The code's top at 60 % of the view: its result below the view.
        eval("(() => { const area = document.getElementById(" + jsString(c.example) + ");"
             " scrollBy(0, area.getBoundingClientRect().top - 0.6 * innerHeight); return true; })()");
        ASSERT_TRUE(tagwise_test::framesDrawn(*browser));
        const std::string index = eval(box + ".querySelector('textarea').value.indexOf(" + jsString(c.word) + ")").value_or("-1");
        ASSERT_NE(index, "-1") << c.what << ": the word is not in the example any more";
        const std::string drawn = characterPlace(box, std::stoi(index));
        double x = 0, y = 0, width = 0, height = 0;
        ASSERT_EQ(std::sscanf(drawn.c_str(), "[%lf,%lf,%lf,%lf]", &x, &y, &width, &height), 4) << c.what << ": " << drawn;
        ASSERT_TRUE(y > 0 && y + height < 449) << c.what << ": the word is not in the view: " << drawn;
        const std::string scrolled = eval("scrollY").value_or("");
        const std::string buttons = box + ".querySelector('.tryit-bar').getBoundingClientRect().top";
        const std::string buttonsAt = eval(buttons).value_or("");

        sim.MouseMove(toView(x + width / 4, y + height / 2));
        ASSERT_TRUE(becomes(box + ".querySelector('.cm-editor')")) << c.what << ": no editor came";
        // Two frames, for the editor's own measuring and anything it moves.
        ASSERT_TRUE(tagwise_test::framesDrawn(*browser));
        EXPECT_EQ(eval("scrollY"), scrolled) << c.what << ": the page scrolled as the pointer came";
        EXPECT_EQ(characterPlace(box, std::stoi(index)), drawn) << c.what << ": the code moved as the editor came";
        EXPECT_EQ(eval(buttons), buttonsAt) << c.what << ": the buttons under the code moved as the editor came";

        // The pointer came some frames ago: nothing to rest for before the click.
        sim.MouseClick();
        ASSERT_TRUE(becomes("document.activeElement === " + box + ".querySelector('.cm-content')")) << c.what;
        ASSERT_TRUE(tagwise_test::framesDrawn(*browser));
        EXPECT_EQ(eval("scrollY"), scrolled) << c.what << ": the page scrolled as the code was clicked";
        // The caret, as the editor has it: a character typed goes there.
        browser->window()->SetFocus();
        sim.Char('Q', wxMOD_SHIFT);
        const std::string typed = "[..." + box + ".querySelectorAll('.cm-line')].map((l) => l.textContent).join('\\n')";
        ASSERT_TRUE(becomes(typed + ".includes('Q')")) << c.what;
        EXPECT_EQ(eval(typed + ".indexOf('Q')"), index)
            << c.what << ": the caret was not put before \"" << c.word << "\": "
            << eval(typed + ".slice(" + index + " - 10, " + index + " + 10)").value_or("");
    }
    EXPECT_TRUE(errors.empty()) << errors.front();
}

// A learner who double-clicks a word as soon as the pointer is on it (the
// editor may take the textarea's place between the two clicks, or after
// them) has that word selected: typing replaces it.
TEST_F(LessonKitEditing, doubleClickingAWordSelectsItAsTheEditorComes) {
    struct Case {
        const char* page;
        const char* example;
        const char* word;
    };
    const Case cases[] = {
        {"01.dat", "try-elements", "paragraph"},
        {"10.dat", "try-validate", "required"},
    };
    wxUIActionSimulator sim;
    for (const Case& c : cases) {
        ASSERT_NO_FATAL_FAILURE(open(c.page));
        const std::string box = exampleWith(c.example);
        eval("(() => { const area = document.getElementById(" + jsString(c.example) + ");"
             " scrollBy(0, area.getBoundingClientRect().top - 0.6 * innerHeight); return true; })()");
        ASSERT_TRUE(tagwise_test::framesDrawn(*browser));
        const std::string original = box + ".querySelector('textarea').value";
        const int index = std::stoi(eval(original + ".indexOf(" + jsString(c.word) + ")").value_or("-1"));
        ASSERT_GE(index, 0) << c.word;
        const std::string drawn = characterPlace(box, index + 2);
        double x = 0, y = 0, width = 0, height = 0;
        ASSERT_EQ(std::sscanf(drawn.c_str(), "[%lf,%lf,%lf,%lf]", &x, &y, &width, &height), 4) << drawn;
        const std::string expected = eval(original + ".slice(0, " + std::to_string(index) + ") + 'X' + " + original +
                                          ".slice(" + std::to_string(index + std::string(c.word).size()) + ")")
                                         .value_or("");
        sim.MouseMove(browser->window()->GetScreenPosition() + wxPoint(static_cast<int>(x + width / 2), static_cast<int>(y + height / 2)));
        tagwise_test::restAfterPointerMove();
        sim.MouseDblClick();
        ASSERT_TRUE(becomes("document.activeElement === " + box + ".querySelector('.cm-content')")) << c.word;
        browser->window()->SetFocus();
        sim.Char('X', wxMOD_SHIFT);
        // Up to a little past the word: the editor draws only the lines in
        // view of a long example.
        EXPECT_TRUE(becomes(editorText(box) + ".startsWith(" + expected + ".slice(0, " + std::to_string(index + 20) + "))",
                            std::chrono::seconds(5)))
            << c.word << ": " << eval(editorText(box) + ".slice(" + std::to_string(index) + " - 10, " +
                                      std::to_string(index) + " + 20)").value_or("");
    }
    EXPECT_TRUE(errors.empty()) << errors.front();
}

// Each result says in one line what went wrong: the first error of the
// learner's scripts with its line in the code as written (the guard's
// rewriting of loops and the scripts the kit puts first, after a doctype
// too, taken back out), a <script>, <style> or comment left open, and
// scripts where the example runs none. Mended, the line is empty again.
TEST_F(LessonKitEditing, eachResultSaysWhatWentWrong) {
    struct Case {
        const char* what;
        const char* page;
        const char* example;  // its code box's id
        const char* code;
        const char* said;  // the start of the error line
    };
    const Case cases[] = {
        {"a script error where loops are guarded", "10.dat", "try-validate",
         "<p>Hi</p>\n<script>\nfor (let i = 0; i < 2; i++) {}\nnoSuchFunction();\n</script>",
         "Line 4: ReferenceError: Can't find variable: noSuchFunction"},
        {"a script error in a challenge after a doctype", "01.dat", "challenge-first",
         "<!DOCTYPE html>\n<h1>My first page</h1>\n<script>\nwhile (false) {}\n\nnoSuchFunction();\n</script>",
         "Line 6: ReferenceError: Can't find variable: noSuchFunction"},
        {"a script error in a module", "10.dat", "try-validate",
         "<p>Hi</p>\n<script type=\"module\">\n\nnoSuchFunction();\n</script>",
         "Line 4: ReferenceError: Can't find variable: noSuchFunction"},
        {"a script that does not parse", "10.dat", "try-validate", "<p>Hi</p>\n<script>\nlet x = ;\n</script>",
         "Line 3: SyntaxError"},
        {"an error in an event handler attribute", "10.dat", "try-validate",
         "<p>Hi</p>\n<img src=\"assets/no-such-picture.png\" alt=\"\"\n  onerror=\"noSuchFunction()\">",
         "Line 3: ReferenceError: Can't find variable: noSuchFunction"},
        {"a script left open", "10.dat", "try-validate", "<p>Hi</p>\n<script>\nlet x = 1;\n<p>More</p>",
         "Line 2: <script> is never closed: add </script> after its code."},
        {"a style left open", "01.dat", "try-elements", "<h1>Hi</h1>\n\n<style>\np { color: red; }\n<p>Text</p>",
         "Line 3: <style> is never closed: add </style> after its rules."},
        {"a comment left open", "01.dat", "try-elements", "<p>One</p>\n<!-- a note\n<p>Two</p>",
         "Line 2: a comment <!-- is never closed: add --> where it ends."},
        {"a script where the example runs none", "01.dat", "try-elements", "<p>Hi</p>\n<script>alert(1)</script>",
         "Scripts do not run in this example, so its script does nothing."},
        {"an event handler where the example runs none", "01.dat", "try-elements",
         "<button onclick=\"alert(1)\">Hi</button>", "Scripts do not run in this example, so its script does nothing."},
    };
    const std::string mended = "<p>All is well.</p><script>document.body.append('ran');</script>";
    for (const Case& c : cases) {
        ASSERT_NO_FATAL_FAILURE(open(c.page));
        const std::string box = exampleWith(c.example);
        const std::string said = box + ".querySelector('.tryit-error').textContent";
        const auto run = [&](const std::string& code) {
            eval("(() => { const box = " + box + "; box.scrollIntoView({block: 'center'});"
                 " const area = box.querySelector('textarea'); area.value = " + jsString(code) + ";"
                 " box.querySelector('.tryit-run').click(); return true; })()");
        };
        run(c.code);
        EXPECT_TRUE(becomes(said + ".startsWith(" + jsString(c.said) + ")"))
            << c.what << ": the line says \"" << eval(said).value_or("") << "\"";
        // In sight: the result's label holds it on its one line.
        EXPECT_EQ(eval("(() => { const label = " + box + ".querySelector('.tryit-result-label');"
                       " return label.getClientRects().length === 1 && label.offsetHeight < 30; })()"),
                  "true")
            << c.what;
        run(mended);
        EXPECT_TRUE(becomes(box + ".querySelector('iframe').srcdoc.includes('All is well')")) << c.what;
        EXPECT_TRUE(becomes(said + " === '' || " + said + ".startsWith('Scripts do not run')")) << c.what << ": "
            << eval(said).value_or("");
    }
    EXPECT_TRUE(errors.empty()) << errors.front();
}

// A loop the kit stops a moment after the run is said beside the result's
// label, which does not move the result under the pointer.
TEST_F(LessonKitEditing, aStoppedLoopMovesNothing) {
    ASSERT_NO_FATAL_FAILURE(open("10.dat"));
    const std::string box = exampleWith("try-validate");
    const std::string result = box + ".querySelector('.tryit-result').getBoundingClientRect().top + scrollY";
    eval(box + ".scrollIntoView({block: 'center'}); true");
    ASSERT_TRUE(becomes(box + ".querySelector('iframe')"));
    const std::string before = eval(result).value_or("");
    eval("(() => { const box = " + box + "; box.querySelector('textarea').value ="
         " '<p>Counting</p>\\n<script>\\nwhile (true) {}\\n</' + 'script>';"
         " box.querySelector('.tryit-run').click(); return true; })()");
    EXPECT_TRUE(becomes(box + ".querySelector('.tryit-stopped').textContent.startsWith('This example never finished')"))
        << eval(box + ".querySelector('.tryit-stopped').textContent").value_or("");
    EXPECT_EQ(eval(result), before) << "the result moved as the loop was said to be stopped";
    EXPECT_TRUE(errors.empty()) << errors.front();
}

class EachLesson : public LessonKitEditing, public ::testing::WithParamInterface<int> {};

// The lessons' own examples, as written, run without a mistake to tell:
// each example's error line stays empty once its result is built (where
// its scripts run, once a script after its own has run), but for an
// example that shows a script where scripts do not run, which says so.
// Examples with players are left to the media tests: on a busy machine
// their playing, one after another, held up the web process past the
// test's waits (lesson 12's on main before the error line, too).
TEST_P(EachLesson, ownExamplesSayNothingWentWrong) {
    const std::string page = std::string(GetParam() < 10 ? "0" : "") + std::to_string(GetParam()) + ".dat";
    ASSERT_NO_FATAL_FAILURE(open(page));
    eval("window.tagwiseHeard = []; addEventListener('message', (e) => {"
         " if (e.data && e.data.tagwiseTest) window.tagwiseHeard.push(e.data.tagwiseTest); }); true");
    const int examples = std::stoi(eval("document.querySelectorAll('.tryit').length").value_or("0"));
    for (int i = 0; i < examples; ++i) {
        const std::string box = "document.querySelectorAll('.tryit')[" + std::to_string(i) + "]";
        const std::string where = page + " example " + std::to_string(i + 1);
        const std::string own = box + ".querySelector('textarea').defaultValue";
        if (eval("!!new DOMParser().parseFromString(" + own + ", 'text/html').querySelector('audio, video')") == "true")
            continue;
        eval(box + ".scrollIntoView({block: 'center'}); true");
        ASSERT_TRUE(becomes(box + ".querySelector('iframe')")) << where << ": no result";
        const std::string said = "(" + box + ".querySelector('.tryit-error') || {}).textContent";
        const bool holdsAScript =
            eval("!!new DOMParser().parseFromString(" + own + ", 'text/html').querySelector('script')") == "true";
        const bool runsScripts = eval(box + ".querySelector('iframe').sandbox.contains('allow-scripts')") == "true";
        if (holdsAScript && runsScripts) {
            const std::string token = std::to_string(i + 1);
            eval("(() => { const box = " + box + "; const area = box.querySelector('textarea');"
                 " area.value = area.defaultValue + '<script>parent.postMessage({tagwiseTest: " + token +
                 "}, \"*\")</' + 'script>'; box.querySelector('.tryit-run').click(); return true; })()");
            EXPECT_TRUE(becomes("window.tagwiseHeard.includes(" + token + ")"))
                << where << ": a script after the example's own never ran; the line says " << eval(said).value_or("");
            EXPECT_EQ(eval(said), "\"\"") << where;
            continue;
        }
        // Built from its code, which a challenge's checks come before
        // (after a doctype).
        ASSERT_TRUE(becomes(box + ".querySelector('iframe').srcdoc.endsWith(" + own +
                            ".replace(/^(\\s*(?:<!--[\\s\\S]*?-->\\s*)*<!doctype[^>]*>)?/i, ''))"))
            << where;
        EXPECT_EQ(eval(said), holdsAScript ? "\"Scripts do not run in this example, so its script does nothing.\"" : "\"\"")
            << where;
    }
    EXPECT_TRUE(errors.empty()) << errors.front();
}

// What a question or a challenge says as the learner answers moves
// nothing after it: in each lesson, each choice of each question answered
// in turn leaves the next question (or the score, after the last) where it
// was before any answer; the starter code changed, then the solution typed
// in, leave a challenge's result where it was before it said anything.
TEST_P(EachLesson, feedbackMovesNothingAfterIt) {
    const std::string top = "((element) => element.getBoundingClientRect().top + scrollY)";
    const std::string page = std::string(GetParam() < 10 ? "0" : "") + std::to_string(GetParam()) + ".dat";
    ASSERT_NO_FATAL_FAILURE(open(page));
    eval("document.querySelector('.quiz').scrollIntoView(); true");
    ASSERT_TRUE(becomes("document.querySelector('.quiz .quiz-score')")) << page << ": the quiz was never set up";
    const int questions = std::stoi(eval("document.querySelectorAll('fieldset.question').length").value_or("0"));
    for (int q = 0; q < questions; ++q) {
        const std::string question = "document.querySelectorAll('fieldset.question')[" + std::to_string(q) + "]";
        // The score shows with the first answer: it may move nothing but
        // the end of the page.
        const std::string next = q + 1 < questions
            ? "document.querySelectorAll('fieldset.question')[" + std::to_string(q + 1) + "].querySelector('input')"
            : question + ".nextElementSibling || " + question + ".parentElement.lastElementChild";
        const std::string before = eval(top + "(" + next + ")").value_or("");
        const int choices = std::stoi(eval(question + ".querySelectorAll('input').length").value_or("0"));
        for (int c = 0; c < choices; ++c) {
            const std::string where = page + " question " + std::to_string(q + 1) + " choice " + std::to_string(c + 1);
            eval(question + ".querySelectorAll('input')[" + std::to_string(c) + "].click(); true");
            EXPECT_EQ(eval(question + ".querySelector('.feedback').textContent.length > 0"), "true") << where;
            EXPECT_EQ(eval(top + "(" + next + ")"), before) << where << ": what follows the question moved";
        }
    }
    const int challenges = std::stoi(eval("document.querySelectorAll('[data-challenge]').length").value_or("0"));
    for (int i = 0; i < challenges; ++i) {
        const std::string where = page + " challenge " + std::to_string(i + 1);
        const std::string challenge = "document.querySelectorAll('[data-challenge]')[" + std::to_string(i) + "]";
        const std::string feedback = challenge + ".querySelector('.challenge-feedback').textContent";
        const std::string result = challenge + ".querySelector('.tryit-result')";
        ASSERT_TRUE(becomes(result)) << where;
        const std::string before = eval(top + "(" + result + ")").value_or("");
        const auto edit = [&](const std::string& code) {
            eval("(() => { const area = " + challenge + ".querySelector('textarea'); area.value = " + code + ";"
                 " area.dispatchEvent(new Event('input', {bubbles: true})); return true; })()");
        };
        const std::string area = challenge + ".querySelector('textarea')";
        edit(area + ".defaultValue + ' '");
        EXPECT_TRUE(becomes(feedback + ".startsWith('Not yet')")) << where << ": " << eval(feedback).value_or("");
        EXPECT_EQ(eval(top + "(" + result + ")"), before) << where << ": the result moved as the challenge spoke";
        edit(challenge + ".querySelector('.solution textarea').defaultValue");
        EXPECT_TRUE(becomes(feedback + ".startsWith('Passed')")) << where << ": " << eval(feedback).value_or("");
        EXPECT_EQ(eval(top + "(" + result + ")"), before) << where << ": the result moved as the challenge passed";
    }
    EXPECT_TRUE(errors.empty()) << errors.front();
}

INSTANTIATE_TEST_SUITE_P(Lessons, EachLesson, ::testing::Range(1, 15), [](const auto& info) {
    return "page" + std::string(info.param < 10 ? "0" : "") + std::to_string(info.param);
});

}  // namespace
