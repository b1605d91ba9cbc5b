// A learner's endless loop in a live example that runs scripts: the lesson
// kit's loop guard stops it inside the result frame and says so, the
// lesson page stays as it is (the program's watchdog has nothing to stop),
// the learner's code stays in the editor, and the next run is an ordinary
// one. A hang without a loop is left to the watchdog, which still stops it.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>

#include "gui_support.h"
#include "lesson_view/web_browser.h"
#include "lesson_view/web_browser_test_hooks.h"
#include "view_on_screen.h"
#include "view_script.h"

namespace {

using lesson_view::WebBrowser;
using tagwise_test::jsString;
using tagwise_test::waitFor;

constexpr const char* kStopped = "This example never finished \u2014 check your loop";

class ExampleLoops : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        screen = new tagwise_test::ViewOnScreen("loops", TAGWISE_APP_DIR);
        browser = screen->browser.get();
    }
    static void TearDownTestSuite() { delete screen; }

    // The forms lesson afresh, with a mark that a load of the page would wipe.
    void SetUp() override {
        const int before = screen->loads();
        browser->Navigate(std::string(TAGWISE_APP_DIR) + "/10.dat");
        ASSERT_TRUE(waitFor([&] { return screen->loads() > before; })) << "10.dat never finished loading";
        eval("window.tagwiseStale = true; location.reload(); true");
        ASSERT_TRUE(becomes("!window.tagwiseStale && document.readyState === 'complete'"));
        ASSERT_EQ(screen->failed, 0);
        eval("window.tagwiseSamePage = true; true");
    }

    std::optional<std::string> eval(const std::string& script) { return tagwise_test::evalInView(*browser, script); }

    bool becomes(const std::string& condition, std::chrono::milliseconds timeout = std::chrono::seconds(15)) {
        return tagwise_test::becomesInView(*browser, condition, timeout);
    }

    // The first example of the page that asks to run scripts, as a script
    // expression.
    static std::string box() { return "document.querySelector('.tryit[data-sandbox~=\"allow-scripts\"]')"; }

    // The code of that example as the learner sees it in the editor.
    static std::string editorText() {
        return "[..." + box() + ".querySelectorAll('.cm-line')].map((l) => l.textContent).join('\\n')";
    }

    // Replaces the example's code in the editor with `code` (a script
    // expression), as the learner's typing or pasting would, and runs it. The page then keeps in tagwiseReports
    // what the result frame's reporter (see reporter()) sent for `token`,
    // and in tagwiseStoppedAfter how long after the run the notice came.
    void editAndRun(const std::string& code) {
        ASSERT_TRUE(becomes(box())) << "the lesson has no example that asks to run scripts";
        eval(box() + ".scrollIntoView(); " + box() + ".querySelector('textarea').focus(); true");
        ASSERT_TRUE(becomes(box() + ".querySelector('.cm-editor')")) << "no editor";
        const std::string content = box() + ".querySelector('.cm-content')";
        eval(content + ".focus(); true");
        ASSERT_TRUE(becomes("document.activeElement === " + content));
        // The whole code selected, and seen so by the editor, then replaced.
        eval("(() => { const range = document.createRange(); range.selectNodeContents(" + content + ");"
             " getSelection().removeAllRanges(); getSelection().addRange(range); return true; })()");
        ASSERT_TRUE(becomes("getSelection().toString().length > 0"));
        ASSERT_TRUE(tagwise_test::framesDrawn(*browser)) << "the page drew nothing since";
        eval("document.execCommand('insertText', false, " + code + "); true");
        ASSERT_TRUE(becomes(editorText() + " === " + code))
            << "the editor holds " << eval(editorText()).value_or("");
        eval("(() => { const box = " + box() + "; const notice = box.querySelector('.tryit-stopped');"
             " if (!window.tagwiseReports) { window.tagwiseReports = {};"
             "   addEventListener('message', (e) => { if (e.data && e.data.tagwiseTest) window.tagwiseReports[e.data.tagwiseTest] = e.data; }); }"
             " const started = performance.now(); window.tagwiseStoppedAfter = null;"
             " new MutationObserver((changes, observer) => { if (notice.textContent) {"
             "   window.tagwiseStoppedAfter = performance.now() - started; observer.disconnect(); } })"
             "   .observe(notice, {childList: true, characterData: true, subtree: true});"
             " box.querySelector('.tryit-run').click(); return true; })()");
    }

    // A script that tells the page, with `token`, the paragraphs of the
    // example's document built by the time it ran.
    static std::string reporter(int token) {
        return "<script>parent.postMessage({tagwiseTest: " + std::to_string(token) +
               ", text: [...document.querySelectorAll('p')].map((p) => p.textContent).join(' ')}, '*');</script>";
    }

    // The guard's bundle in the lesson page itself, for its functions.
    void loadGuard() {
        eval("(() => { const script = document.createElement('script'); script.src = 'assets/loop-guard.js';"
             " document.head.append(script); return true; })()");
        ASSERT_TRUE(becomes("window.TagwiseLoopGuard"));
    }

    static std::string notice() { return box() + ".querySelector('.tryit-stopped').textContent"; }

    static inline tagwise_test::ViewOnScreen* screen = nullptr;
    static inline WebBrowser* browser = nullptr;
};

// Each kind of loop, endless, stopped by the guard in the result frame: the
// notice comes well before the watchdog would have acted, the page is the
// same page (not loaded again), the rest of the example is still built and
// shown, and the editor holds the learner's code as typed. Then a finite
// loop in its place runs as an ordinary example, with no notice.
TEST_F(ExampleLoops, anEndlessLoopIsStoppedAndTheExampleGoesOn) {
    struct Case {
        const char* kind;
        const char* code;  // between a paragraph and the reporter
    };
    const Case cases[] = {
        {"while", "<script>\n  while (true) {}\n</script>"},
        {"for, counting the wrong way", "<script>\n  for (let i = 0; i < 10; i--) {}\n</script>"},
        {"for without a body", "<script>\n  let n = 0;\n  for (;;) n++;\n</script>"},
        {"do while", "<script>\n  let n = 1;\n  do {\n    n = n + 1;\n  } while (n > 0);\n</script>"},
        {"for in, around an endless for", "<script>\n  for (const key in {a: 1}) {\n    for (;;) {}\n  }\n</script>"},
        {"for of an endless generator",
         "<script>\n  function* numbers() {\n    let n = 0;\n    while (true) yield n++;\n  }\n"
         "  for (const n of numbers()) {}\n</script>"},
        {"a module's while", "<script type=\"module\">\n  while (1) {}\n</script>"},
        {"awaiting in an endless loop", "<script>\n  (async () => {\n    while (true) await null;\n  })();\n</script>"},
        {"a timer's loop", "<script>\n  setTimeout(() => {\n    while (true) {}\n  }, 20);\n</script>"},
        {"an event handler attribute",
         "<img src=\"assets/images/s06/garden.svg\" width=\"36\" height=\"22\" alt=\"Garden\"\n"
         "  onload=\"let s = &quot;go&quot;; while (s) {}\">"},
    };
    int token = 0;
    for (const Case& c : cases) {
        ++token;
        const std::string code = "<p>Before</p>\n" + std::string(c.code) + "\n<p>After</p>\n" + reporter(token);
        const int loadsBefore = screen->loads();
        ASSERT_NO_FATAL_FAILURE(editAndRun(jsString(code))) << c.kind;
        EXPECT_TRUE(becomes(notice() + " === " + jsString(kStopped))) << c.kind << ": " << eval(notice()).value_or("");
        EXPECT_EQ(eval("window.tagwiseStoppedAfter < 3000"), "true")
            << c.kind << ": the notice came after " << eval("window.tagwiseStoppedAfter").value_or("") << " ms";
        EXPECT_TRUE(becomes("window.tagwiseReports[" + std::to_string(token) + "]"))
            << c.kind << ": the rest of the example never ran";
        EXPECT_EQ(eval("window.tagwiseReports[" + std::to_string(token) + "] && window.tagwiseReports[" +
                       std::to_string(token) + "].text"),
                  "\"Before After\"")
            << c.kind;
        EXPECT_EQ(eval("window.tagwiseSamePage === true"), "true") << c.kind << ": the page was loaded again";
        EXPECT_EQ(screen->loads(), loadsBefore) << c.kind << ": the page was loaded again";
        EXPECT_EQ(eval(editorText() + " === " + jsString(code)), "true")
            << c.kind << ": the editor holds " << eval(editorText()).value_or("");

        ++token;
        const std::string finite = "<p>Before</p>\n<script>\n  let total = 0;\n"
                                   "  for (let i = 0; i < 3; i++) total += i;\n"
                                   "  document.write('<p>Total ' + total + '</p>');\n</script>\n" +
                                   reporter(token);
        ASSERT_NO_FATAL_FAILURE(editAndRun(jsString(finite))) << c.kind;
        EXPECT_TRUE(becomes("window.tagwiseReports[" + std::to_string(token) + "]")) << c.kind << ": no next run";
        EXPECT_EQ(eval("window.tagwiseReports[" + std::to_string(token) + "].text"), "\"Before Total 3\"") << c.kind;
        EXPECT_EQ(eval(notice()), "\"\"") << c.kind << ": the notice stayed";
    }
    EXPECT_EQ(eval("window.tagwiseSamePage === true"), "true");
}

// A loop that starts again and again (a timer's) is stopped once by the
// bound, and at once each time after that, so it cannot take the page a
// second at a time until the learner runs the example again.
TEST_F(ExampleLoops, aStoppedExampleStopsItsLaterLoopsAtOnce) {
    ASSERT_NO_FATAL_FAILURE(editAndRun(jsString(
        "<p>Ticks</p>\n<script>\n  let ticks = 0;\n  setInterval(() => {\n    const start = performance.now();\n"
        "    try {\n      while (true) {}\n    } finally {\n      ticks += 1;\n"
        "      parent.postMessage({tagwiseTest: ticks, took: performance.now() - start}, '*');\n    }\n"
        "  }, 50);\n</script>")));
    ASSERT_TRUE(becomes("window.tagwiseReports[4]")) << "the timer stopped";
    EXPECT_EQ(eval(notice()), jsString(kStopped));
    const std::string took = "[1, 2, 3, 4].map((n) => Math.round(window.tagwiseReports[n].took))";
    EXPECT_EQ(eval(took + "[0] >= 1000 && " + took + ".slice(1).every((ms) => ms < 100)"), "true")
        << "each turn took (ms) " << eval(took).value_or("");
    EXPECT_EQ(eval("window.tagwiseSamePage === true"), "true");
}

// The lesson's own example, whose script has a loop, works as written
// with its loop guarded: a click on its button lists what the form sends.
TEST_F(ExampleLoops, theLessonsOwnLoopRunsGuarded) {
    const std::string original = box() + ".querySelector('textarea').defaultValue";
    ASSERT_EQ(eval(original + ".includes('for (const [name, value] of new FormData(order))')"), "true")
        << "the example this test runs has changed";
    ASSERT_NO_FATAL_FAILURE(editAndRun(original + " + " + jsString(
        "<script>document.getElementById('show').click();"
        " parent.postMessage({tagwiseTest: 1, text: document.getElementById('sent').textContent}, '*');</script>")));
    EXPECT_TRUE(becomes("window.tagwiseReports[1]")) << "the example never ran";
    EXPECT_EQ(eval("window.tagwiseReports[1] && window.tagwiseReports[1].text"), "\"order = A-1042\\nqty = 1\"");
    EXPECT_EQ(eval(box() + ".querySelector('iframe').srcdoc.includes('__tagwiseLoopCheck();')"), "true")
        << "the loop ran unguarded";
    EXPECT_EQ(eval(box() + ".querySelector('iframe').getAttribute('sandbox')"), "\"allow-scripts\"");
    EXPECT_EQ(eval(notice()), "\"\"");
}

// What the guard rewrites in an example's code, as the kit hands it over:
// each loop of what certainly runs as a script, and nothing else; the
// rest of the text stays as written.
TEST_F(ExampleLoops, theGuardRewritesTheLoopsOfScriptsOnly) {
    ASSERT_NO_FATAL_FAILURE(loadGuard());
    struct Case {
        const char* what;
        const char* html;
        const char* guarded;  // nullptr: left as it is
    };
    const Case cases[] = {
        {"a script", "<p>a</p><script>while (x) {}</script>", "<p>a</p><script>while (x) {G();}</script>"},
        {"a body that is no block", "<script>for (;;) n++\nok()</script>", "<script>for (;;) {G();n++}\nok()</script>"},
        {"each of two scripts", "<script>do x(); while (y)</script>b<SCRIPT type=\"text/javascript\">for (k in o);</SCRIPT>",
         "<script>do {G();x();} while (y)</script>b<SCRIPT type=\"text/javascript\">for (k in o){G();;}</SCRIPT>"},
        {"a module", "<script type=module>for await (const x of y) {}</script>",
         "<script type=module>for await (const x of y) {G();}</script>"},
        {"a script in a template", "<template><script>while (1) {}</script></template>",
         "<template><script>while (1) {G();}</script></template>"},
        {"a tag with > in an attribute", "<p title=\"a > b\"><script>while (1) {}</script>",
         "<p title=\"a > b\"><script>while (1) {G();}</script>"},
        {"a handler with character references", "<p onclick=\"while (s &amp;&amp; s != &quot;&quot;) s = s.slice(1)\">",
         "<p onclick=\"while (s &amp;&amp; s != &quot;&quot;) {G();s = s.slice(1)}\">"},
        {"an unquoted handler", "<body onload=for(;;){}>", "<body onload=\"for(;;){G();}\">"},
        {"a handler that returns", "<a href=\"#x\" onclick='for (;;) return false'>x</a>",
         "<a href=\"#x\" onclick=\"for (;;) {G();return false}\">x</a>"},
        {"only the script that parses", "<script>for (;;) {</script><script>while (1) {}</script>",
         "<script>for (;;) {</script><script>while (1) {G();}</script>"},
        {"no loop", "<script>const words = 'for while do';</script>", nullptr},
        {"a script that does not parse", "<script>while (1 {}</script>", nullptr},
        {"a script from a file", "<script src=\"x.js\">while (1) {}</script>", nullptr},
        {"a script of another type", "<script type=\"text/plain\">while (1) {}</script>", nullptr},
        {"a script in a comment", "<!-- <script>while (1) {}</script> -->", nullptr},
        {"a script shown in a text area", "<textarea><script>while (1) {}</script></textarea>", nullptr},
        {"a script shown as a title", "<title><script>while (1) {}</script></title><p>x</p>", nullptr},
        {"an attribute that only starts like a handler", "<p data-onclick=\"while (1) {}\">", nullptr},
        // Its text holds "&lt;", which the browser reads as "<" there.
        {"a script in SVG", "<svg><script>for (let i = 0; i &lt; 3; i++) {}</script></svg>", nullptr},
        {"a handler with a reference it does not know", "<p onclick=\"while (s &notin; t) {}\">", nullptr},
    };
    for (const Case& c : cases) {
        const std::string expected = c.guarded ? jsString(c.guarded) : "null";
        EXPECT_EQ(eval("(() => { const got = TagwiseLoopGuard.guardScripts(" + jsString(c.html) + ", 'G');"
                       " return got === " + expected + " ? 'as expected' : String(got); })()"),
                  "\"as expected\"")
            << c.what << ": " << c.html;
    }
}

// Guarded code computes what it computed before, with the check called on
// each turn: the bodies made blocks keep their meaning.
TEST_F(ExampleLoops, guardedCodeComputesWhatItDidBefore) {
    ASSERT_NO_FATAL_FAILURE(loadGuard());
    const char* codes[] = {
        "let s = 0; for (let i = 0; i < 5; i++) s += i; s",
        "let s = 0, i = 0; if (s) while (i < 3) i++; else while (i < 4) i++; i",
        "let i = 0, j = 0\nwhile (i < 3) i++\nj = i * 2\nj",
        "let n = 0; outer: for (let i = 0; i < 3; i++) for (let j = 0; j < 3; j++) { if (j > i) continue outer; n++; } n",
        "let k = ''; for (const key in {a: 1, b: 2}) for (const c of key + key) k += c; k",
        "let n = 0; do n += 2; while (n < 7) n",
        "[1, 2, 3].map((x) => { let y = 0; while (y < x) y++; return y; }).join()",
        "let s = ''; for (const w of ['a', 'b']) label: { if (w === 'a') break label; s += w; } s",
        "`${(() => { let t = 0; for (;;) { if (++t > 2) return t; } })()}`",
    };
    for (const char* code : codes) {
        const std::string result =
            eval("(() => { let turns = 0; window.G = () => { turns += 1; };"
                 " const guarded = TagwiseLoopGuard.guardCode(" + jsString(code) + ", 'G');"
                 " const [before, after] = [(0, eval)(" + jsString(code) + "), guarded && (0, eval)(guarded)];"
                 " return JSON.stringify(before) === JSON.stringify(after) && turns > 0 ? 'same' :"
                 "   [guarded, before, after, turns].join(' | '); })()")
                .value_or("(failed)");
        EXPECT_EQ(result, "\"same\"") << code;
    }
}

// A hang with no loop in it (a call that takes forever by recursion) is
// beyond the guard: the watchdog stops the web process and the lesson is
// loaded again, as for any hung page.
TEST_F(ExampleLoops, aHangWithoutALoopIsLeftToTheWatchdog) {
    const int loadsBefore = screen->loads();
    ASSERT_NO_FATAL_FAILURE(editAndRun(jsString(
        "<p>Before</p>\n<script>\n  function grow(n) {\n    return n === 0 ? 1 : grow(n - 1) + grow(n - 1);\n  }\n"
        "  grow(60);\n  for (;;) {}\n</script>")));
    EXPECT_TRUE(waitFor([&] { return screen->loads() > loadsBefore; }, std::chrono::seconds(20)))
        << "the watchdog never stopped the example";
    EXPECT_TRUE(becomes("document.readyState === 'complete' && !window.tagwiseSamePage"));
}

}  // namespace
