// The shipped lesson pages in the real lesson view: they load without a
// script error, their live examples redraw after an edit, and the sample
// media reach a playable state through the lesson scheme.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/uiaction.h>

#include "gui_support.h"
#include "lesson_view/web_browser.h"
#include "lesson_view/web_browser_test_hooks.h"
#include "view_on_screen.h"
#include "view_script.h"

namespace {

using lesson_view::WebBrowser;
using tagwise_test::waitFor;

std::string code(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

class PageInView : public ::testing::TestWithParam<int> {
protected:
    static void SetUpTestSuite() {
        screen = new tagwise_test::ViewOnScreen("pages", TAGWISE_APP_DIR);
        browser = screen->browser.get();
        lesson_view::testHooks(*browser).onScriptError([](const std::string& message) { errors.push_back(message); });
        // The pages are tested here, not the watchdog (web_browser_test): on a
        // busy machine the web process can stall past the watchdog's 3 s, and
        // the stop would reload the page under a test. A page that really
        // hangs still fails the test that met it.
        lesson_view::testHooks(*browser).setHangLimits(std::chrono::seconds(30), std::chrono::seconds(30));
        lesson_view::testHooks(*browser).onEngineStopped([] { stops += 1; });
    }
    static void TearDownTestSuite() { delete screen; }

    void SetUp() override { stopsBefore = stops; }
    void TearDown() override {
        EXPECT_EQ(stops, stopsBefore) << "the engine was stopped during the test: a page hung, and every page was loaded again";
    }

    void open(const std::string& file) {
        errors.clear();
        const int before = screen->loads();
        browser->Navigate(std::string(TAGWISE_APP_DIR) + "/" + file);
        ASSERT_TRUE(waitFor([&] { return screen->loads() > before; })) << file << " never finished loading";
        ASSERT_EQ(screen->failed, 0) << file << " failed to load";
        // The view keeps a page as an earlier test left it: start afresh.
        eval("window.tagwiseStale = true; location.reload(); true");
        ASSERT_TRUE(becomes("!window.tagwiseStale && document.readyState === 'complete'")) << file << " never loaded again";
        ASSERT_EQ(screen->failed, 0) << file << " failed to load again";
    }

    // The JSON value of `script`, run in the page.
    std::optional<std::string> eval(const std::string& script) { return tagwise_test::evalInView(*browser, script); }

    // Polls `condition` (a script expression) until it is true.
    bool becomes(const std::string& condition, std::chrono::milliseconds timeout = std::chrono::seconds(15)) {
        return tagwise_test::becomesInView(*browser, condition, timeout);
    }

    // Live example `i` of the page shown, as a script expression.
    static std::string exampleBox(int i) {
        return "document.querySelectorAll('.tryit')[" + std::to_string(i) + "]";
    }

    // Live example `i` of `page` in a failure message, by place and label.
    std::string exampleName(const std::string& page, int i) {
        return page + " example " + std::to_string(i) + " (" +
               eval(exampleBox(i) + ".querySelector('label').textContent").value_or("") + ")";
    }

    // The live examples of the page whose own code, as the browser builds
    // it, holds an element matching `selector`: their places among the
    // page's examples.
    std::vector<int> examplesHolding(const std::string& selector) {
        const std::string list =
            eval("[...document.querySelectorAll('.tryit')].map((box, i) => new DOMParser()"
                 ".parseFromString(box.querySelector('textarea').defaultValue, 'text/html')"
                 ".querySelector(" + tagwise_test::jsString(selector) + ") ? i : -1).filter(i => i >= 0).join(' ')")
                .value_or("\"\"");
        std::vector<int> found;
        std::istringstream numbers(list.substr(1, list.size() - 2));
        for (int i; numbers >> i;) found.push_back(i);
        return found;
    }

    // Runs example `i` at once with `extra` after its own code. The page
    // keeps the latest message the result frame sends with `token` in
    // tagwiseReports, and in tagwiseLoads, for each load of the frame from
    // then on, how many frames the loaded document holds. The frame may be
    // made by the run itself: it is heard from the example's box.
    void runExampleWith(int i, const std::string& extra, int token) {
        eval("(() => { const box = " + exampleBox(i) + ";"
             " if (!window.tagwiseReports) {"
             "   window.tagwiseReports = {};"
             "   window.tagwiseBoxes = {};"
             "   addEventListener('message', (e) => { const box = e.data && window.tagwiseBoxes[e.data.tagwiseTest];"
             "     const f = box && box.querySelector('iframe');"
             "     if (f && e.source === f.contentWindow) window.tagwiseReports[e.data.tagwiseTest] = e.data; });"
             "   document.addEventListener('load', (e) => { const box = window.tagwiseLoadsOf;"
             "     if (e.target.localName === 'iframe' && box.contains(e.target))"
             "       window.tagwiseLoads.push(e.target.contentWindow.length); }, true);"
             " }"
             " window.tagwiseBoxes[" + std::to_string(token) + "] = box;"
             " window.tagwiseLoads = [];"
             " window.tagwiseLoadsOf = box;"
             " const area = box.querySelector('textarea');"
             " area.value = area.defaultValue + " + tagwise_test::jsString(extra) + ";"
             " box.querySelector('.tryit-run').click();"
             " return true; })()");
    }

    // A token no earlier example run of this process used.
    static int nextToken() {
        static int token = 0;
        return ++token;
    }

    static inline tagwise_test::ViewOnScreen* screen = nullptr;
    static inline WebBrowser* browser = nullptr;
    static inline int stops = 0;  // of the engine, since the suite began
    int stopsBefore = 0;
    static inline std::vector<std::string> errors;
};

TEST_P(PageInView, loadsWithoutScriptErrorsAndExamplesRedraw) {
    const std::string page = code(GetParam()) + ".dat";
    ASSERT_NO_FATAL_FAILURE(open(page));
    ASSERT_TRUE(becomes("document.readyState === 'complete'"));
    EXPECT_EQ(eval("document.title.startsWith('Tagwise')"), "true") << page;
    // Never wider than the view.
    EXPECT_EQ(eval("document.documentElement.scrollWidth <= 545"), "true") << page;

    const int examples = std::stoi(eval("document.querySelectorAll('.tryit').length").value_or("0"));
    for (int i = 0; i < examples; ++i) {
        const std::string box = exampleBox(i);
        ASSERT_TRUE(becomes(box + ".querySelector('.tryit-result')")) << page << " example " << i << " has no result";
        // Its frame, made by now or by the edit, is heard loading from the box.
        eval("(() => { const box = " + box + ";"
             "  window.tagwiseProbe = false;"
             "  box.addEventListener('load', (e) => { if (e.target.localName === 'iframe') window.tagwiseProbe = true; },"
             "    {capture: true, once: true});"
             "  const area = box.querySelector('textarea');"
             "  area.value = '<p>changed by the test</p>';"
             "  area.dispatchEvent(new Event('input', {bubbles: true}));"
             "  return true; })()");
        EXPECT_TRUE(becomes("window.tagwiseProbe && " + box +
                            ".querySelector('iframe').srcdoc.endsWith('<p>changed by the test</p>')"))
            << page << " example " << i << " did not redraw after an edit";
    }
    EXPECT_TRUE(errors.empty()) << page << ": " << errors.front();
}

// Before the editor takes its place, an example's code shows whole in its
// box wherever the view has room for it (the box stops at the height that
// keeps the top of the result in view, and scrolls past that), lines that
// wrap included, and the box is no taller than its code: as the editor
// that takes its place will be.
TEST_P(PageInView, exampleCodeFitsItsBoxBeforeTheEditor) {
    const std::string page = code(GetParam()) + ".dat";
    ASSERT_NO_FATAL_FAILURE(open(page));
    // The kit fits them in the first frame the page draws, and those it
    // sets up after that frame in the frame after them.
    ASSERT_TRUE(becomes("performance.getEntriesByType('paint').length > 0")) << page << " was never drawn";
    ASSERT_TRUE(becomes("[...document.querySelectorAll('.tryit')].every((box) => box.querySelector('.tryit-result'))"))
        << page << ": not every example was set up";
    eval("window.tagwiseFitted = false; requestAnimationFrame(() => requestAnimationFrame(() => {"
         " window.tagwiseFitted = true; })); true");
    ASSERT_TRUE(becomes("window.tagwiseFitted"));
    const std::string unfit = eval(
        "[...document.querySelectorAll('.tryit textarea')].filter((t) => {"
        "  const style = getComputedStyle(t);"
        "  t.style.minHeight = '0'; t.style.height = '0'; const code = t.scrollHeight;"
        "  t.style.minHeight = ''; t.style.height = '';"
        "  const capped = t.offsetHeight >= Math.floor(parseFloat(style.maxHeight));"
        "  const least = t.offsetHeight <= Math.ceil(parseFloat(style.minHeight));"
        "  t.dataset.fit = code + ' px of code in ' + t.clientHeight;"
        "  return (code > t.clientHeight && !capped) || (t.clientHeight - code >= parseFloat(style.lineHeight) && !least);"
        "}).map((t) => t.id + ' (' + t.dataset.fit + ')').join(', ')").value_or("(failed)");
    EXPECT_EQ(unfit, "\"\"") << page;
}

// Every challenge of every lesson, as a tool finds them: its starter code is
// open, its solution passes when the learner writes it, and Reset opens it
// again.
TEST_P(PageInView, challengesOpenPassWithTheirSolutionAndReopenOnReset) {
    const std::string page = code(GetParam()) + ".dat";
    ASSERT_NO_FATAL_FAILURE(open(page));
    const int challenges = std::stoi(eval("document.querySelectorAll('[data-challenge]').length").value_or("0"));
    for (int i = 0; i < challenges; ++i) {
        const std::string where = page + " challenge " + std::to_string(i);
        const std::string challenge = "document.querySelectorAll('[data-challenge]')[" + std::to_string(i) + "]";
        const auto press = [&](const std::string& text) {
            return eval("(() => { const b = [..." + challenge + ".querySelectorAll('button')]"
                        ".find(b => b.textContent.includes('" + text + "'));"
                        " if (!b) return false; b.click(); return true; })()");
        };
        EXPECT_EQ(eval(challenge + ".dataset.state"), "\"open\"") << where;
        // In the editor, as the learner has it.
        eval(challenge + ".querySelector('textarea').focus(); true");
        ASSERT_TRUE(becomes(challenge + ".querySelector('.cm-editor')")) << where;
        ASSERT_EQ(eval("!!" + challenge + ".querySelector('button.tryit-solution').textContent.includes('solution')"), "true")
            << where << " has no button saying solution";
        eval("(() => { const content = " + challenge + ".querySelector('.cm-content'); content.focus();"
             " document.execCommand('selectAll'); document.execCommand('insertText', false, " + challenge +
             ".querySelector('.solution textarea').defaultValue); return true; })()");
        EXPECT_TRUE(becomes(challenge + ".dataset.state === 'passed'")) << where << ": the solution does not pass";
        EXPECT_TRUE(becomes(challenge + ".querySelector('.challenge-feedback').textContent.startsWith('Passed')")) << where;
        ASSERT_EQ(press("Reset"), "true") << where << " has no Reset button";
        EXPECT_TRUE(becomes(challenge + ".dataset.state === 'open'")) << where << ": the starter code passes";
        EXPECT_TRUE(becomes(challenge + ".querySelector('.challenge-feedback').textContent.startsWith('Not yet')")) << where;
    }
    EXPECT_TRUE(errors.empty()) << page << ": " << errors.front();
}

// The view makes the lessons' media playable, and same-page links jump
// inside an example, by scripts it puts into every frame; those run in an
// example's result only where the result runs scripts. The two tests below
// take every example of every lesson whose code holds a player or a
// same-page link, and see it work in the view.

// Each player of the example reaches its metadata: a probe after the
// example's code reports every player's state out of the frame (the frame
// is of another origin than the lesson) as each loads or fails. A player
// told not to preload is played, as the learner would.
TEST_P(PageInView, examplePlayersBecomePlayable) {
    const std::string page = code(GetParam()) + ".dat";
    ASSERT_NO_FATAL_FAILURE(open(page));
    for (const int i : examplesHolding("audio, video")) {
        const std::string box = exampleBox(i);
        const std::string where = exampleName(page, i);
        const std::string players =
            eval("new DOMParser().parseFromString(" + box + ".querySelector('textarea').defaultValue, "
                 "'text/html').querySelectorAll('audio, video').length")
                .value_or("0");
        const int token = nextToken();
        const std::string probe = "<script>(() => {"
            " const players = [...document.querySelectorAll('audio, video')];"
            " const report = () => parent.postMessage({tagwiseTest: " + std::to_string(token) + ","
            "   players: players.map((p) => ({readyState: p.readyState, duration: p.duration,"
            "     src: p.currentSrc, error: p.error && p.error.code}))}, '*');"
            " for (const p of players) {"
            "   p.muted = true;"
            "   p.addEventListener('loadedmetadata', report);"
            "   p.addEventListener('error', report);"
            "   p.querySelectorAll('source').forEach((s) => s.addEventListener('error', report));"
            "   if (p.preload === 'none') p.play().catch(() => {});"
            " }"
            " report(); })();</script>";
        ASSERT_NO_FATAL_FAILURE(runExampleWith(i, "\n" + probe, token));
        const std::string report = "window.tagwiseReports[" + std::to_string(token) + "]";
        EXPECT_TRUE(becomes(report + " && " + report + ".players.length === " + players + " && " + report +
                            ".players.every((p) => p.readyState >= 1 && p.duration > 0)"))
            << where << ": "
            << eval("JSON.stringify(" + report + ") || 'no word from the frame: it runs no scripts'").value_or("");
    }
    EXPECT_TRUE(errors.empty()) << page << ": " << errors.front();
}

// A click on the example's first same-page link that shows in its result
// keeps the example's document: the frame loads no other document, the
// click reaches the link with its default (loading the lesson into the
// frame) prevented, and the link's target is the one matching :target. Where the link is, is learnt from a twin of the result
// of the lesson's origin, which the page can read.
TEST_P(PageInView, exampleSamePageLinksKeepTheExample) {
    const std::string page = code(GetParam()) + ".dat";
    ASSERT_NO_FATAL_FAILURE(open(page));
    for (const int i : examplesHolding("a[href^='#'], area[href^='#']")) {
        const std::string box = exampleBox(i);
        const std::string frame = box + ".querySelector('iframe')";
        const std::string where = exampleName(page, i);
        const int token = nextToken();
        // The reporter tells where a click went; the three empty frames after
        // it mark the example's document (no lesson holds three frames).
        const std::string reporter = "<script>addEventListener('click', (e) => {"
            " const link = e.target.closest && e.target.closest('a, area');"
            " parent.postMessage({tagwiseTest: " + std::to_string(token) + ","
            "   href: link && link.getAttribute('href'), kept: e.defaultPrevented, target: targetName()}, '*'); });"
            " function targetName() { const t = document.querySelector(':target'); return t ? t.id || t.name : null; }"
            "</script>"
            "<iframe hidden></iframe><iframe hidden></iframe><iframe hidden></iframe>";
        eval(box + ".querySelector('.tryit-result').scrollIntoView({block: 'center'}); true");
        ASSERT_NO_FATAL_FAILURE(runExampleWith(i, "\n" + reporter, token));
        ASSERT_TRUE(becomes("window.tagwiseLoads.at(-1) === 3")) << where << ": the example never drew";
        // The pointer on its way to the link brings the editor, which holds
        // the code run and may be taller than the textarea was; a
        // challenge's verdict comes under its buttons: where the link is, is
        // read once both have moved the result.
        eval(box + ".dispatchEvent(new PointerEvent('pointerover', {bubbles: true})); true");
        ASSERT_TRUE(becomes(box + ".querySelector('.cm-editor')")) << where << ": no editor";
        ASSERT_TRUE(becomes("!" + box + ".closest('[data-challenge]') || " + box +
                            ".closest('[data-challenge]').querySelector('.challenge-feedback').textContent !== ''"))
            << where << ": the challenge never gave its verdict";
        const std::string loadsBefore = eval("window.tagwiseLoads.length").value_or("");

        eval("(() => { window.tagwiseLink = null; const frame = " + frame + ";"
             " const twin = document.createElement('iframe');"
             " twin.setAttribute('sandbox', 'allow-same-origin');"
             " twin.style.cssText = 'position:fixed;left:0;top:0;border:0;visibility:hidden;width:' +"
             "   frame.clientWidth + 'px;height:' + frame.clientHeight + 'px';"
             " twin.addEventListener('load', () => {"
             "   const doc = twin.contentDocument;"
             "   for (const link of doc.querySelectorAll('a[href^=\"#\"], area[href^=\"#\"]')) {"
             "     let x, y;"
             "     if (link.localName === 'a') {"
             "       const r = link.getClientRects()[0]; if (!r) continue;"
             "       x = r.left + r.width / 2; y = r.top + r.height / 2;"
             "     } else {"
             "       const map = link.closest('map');"
             "       const img = map && doc.querySelector('img[usemap=\"#' + map.name + '\"]');"
             "       const c = link.coords.split(',').map(Number);"
             "       if (!img || c.length < 3) continue;"
             "       const r = img.getBoundingClientRect();"
             "       if (link.shape === 'circle') { x = c[0]; y = c[1]; }"
             "       else if (link.shape === 'rect') { x = (c[0] + c[2]) / 2; y = (c[1] + c[3]) / 2; }"
             "       else { x = c.filter((_, k) => k % 2 === 0).reduce((a, b) => a + b) / (c.length >> 1);"
             "              y = c.filter((_, k) => k % 2 === 1).reduce((a, b) => a + b) / (c.length >> 1); }"
             "       x += r.left; y += r.top;"
             "     }"
             "     x = Math.round(x); y = Math.round(y);"
             "     if (x < 0 || y < 0 || x >= doc.documentElement.clientWidth || y >= doc.documentElement.clientHeight) continue;"
             "     const hit = doc.elementFromPoint(x, y);"
             "     if (!hit || (hit.closest('a, area') !== link && !(link.localName === 'area' && hit.useMap === '#' + link.closest('map').name))) continue;"
             "     const f = frame.getBoundingClientRect();"
             "     const name = decodeURIComponent(link.getAttribute('href').slice(1));"
             "     const target = name ? doc.getElementById(name) ||"
             "       [...doc.getElementsByName(name)].find((a) => a.localName === 'a') : null;"
             "     window.tagwiseLink = {href: link.getAttribute('href'), target: target ? target.id || target.name : null,"
             "       x: Math.round(f.left + frame.clientLeft + x), y: Math.round(f.top + frame.clientTop + y)};"
             "     break;"
             "   }"
             "   if (!window.tagwiseLink) window.tagwiseLink = {href: null};"
             "   twin.remove();"
             " }, {once: true});"
             " twin.srcdoc = frame.srcdoc;"
             " document.body.append(twin);"
             " return true; })()");
        ASSERT_TRUE(becomes("window.tagwiseLink")) << where;
        ASSERT_EQ(eval("window.tagwiseLink.href !== null && document.elementFromPoint(tagwiseLink.x, tagwiseLink.y) === " +
                       frame),
                  "true")
            << where << ": no same-page link shows in the result to click";
        const std::string href = eval("tagwiseLink.href").value_or("");
        int x = 0, y = 0;
        ASSERT_EQ(std::sscanf(eval("[tagwiseLink.x, tagwiseLink.y]").value_or("").c_str(), "[%d,%d]", &x, &y), 2);

        tagwise_test::clickInView(*browser, {x, y});
        const std::string report = "window.tagwiseReports[" + std::to_string(token) + "]";
        // The engine tells the frame's element of a jump within its document
        // as of a load; a load of anything but the example is a fault.
        const std::string replaced = "window.tagwiseLoads.slice(" + loadsBefore + ").some((frames) => frames !== 3)";
        EXPECT_TRUE(becomes(report + " || " + replaced)) << where << ": the click on " << href << " went nowhere";
        EXPECT_EQ(eval(replaced), "false")
            << where << ": the click on " << href << " loaded another document (the lesson) into the example";
        EXPECT_EQ(eval(report + " && [" + report + ".href, " + report + ".kept]"), "[" + href + ",true]")
            << where << ": the click on " << href << " was not kept inside the example";
        const std::string target = eval("JSON.stringify(tagwiseLink.target)").value_or("");
        EXPECT_EQ(eval(report + " && JSON.stringify(" + report + ".target)"), target)
            << where << ": after the click on " << href << " the element matching :target is not the link's target";
    }
    EXPECT_TRUE(errors.empty()) << page << ": " << errors.front();
}

// The pages a lesson shows in frames of its own (a small site in a folder,
// say) look as authored in the view: each has its stylesheets (one that did
// not load has no rules to read) and pictures.
TEST_P(PageInView, framedPagesHaveTheirStylesheetsAndPictures) {
    const std::string page = code(GetParam()) + ".dat";
    ASSERT_NO_FATAL_FAILURE(open(page));
    const int frames = std::stoi(eval("document.querySelectorAll('iframe[src]').length").value_or("0"));
    for (int i = 0; i < frames; ++i) {
        const std::string frame = "document.querySelectorAll('iframe[src]')[" + std::to_string(i) + "]";
        const std::string where = page + " frame " + eval(frame + ".getAttribute('src')").value_or("");
        eval(frame + ".scrollIntoView(); true");
        ASSERT_TRUE(becomes(frame + ".contentDocument && " + frame + ".contentDocument.URL !== 'about:blank' && " +
                            frame + ".contentDocument.readyState === 'complete'"))
            << where << " never loaded";
        const std::string missing =
            "(() => { const doc = " + frame + ".contentDocument; return ["
            " ...[...doc.querySelectorAll('link[rel~=stylesheet]')].filter((l) => { try { return !l.sheet.cssRules.length; } catch (e) { return true; } })"
            "   .map((l) => l.href),"
            " ...[...doc.images].filter((i) => !i.complete || !i.naturalWidth).map((i) => i.src)].join(' '); })()";
        EXPECT_EQ(eval(missing), std::string("\"\"")) << where << " lacks these";
    }
    EXPECT_TRUE(errors.empty()) << page << ": " << errors.front();
}

// "On this page" by keyboard: each entry, given the focus and Enter, brings
// its heading to the top of the view (or the page to its end, for a part
// too short to reach the top), within the page: no load, the address's
// fragment is the entry's.
TEST_P(PageInView, onThisPageLeadsToEachPartByKeyboard) {
    const std::string page = code(GetParam()) + ".dat";
    ASSERT_NO_FATAL_FAILURE(open(page));
    const int entries = std::stoi(eval("document.querySelectorAll('nav.toc a').length").value_or("0"));
    ASSERT_GT(entries, 2) << page << " has no \"On this page\" list";
    // The keys go to the view once it has the focus: a click on the title.
    tagwise_test::clickInView(*browser, {200, 30});
    ASSERT_TRUE(tagwise_test::waitFor([&] { return lesson_view::testHooks(*browser).hasFocus(); }))
        << page << ": the view never had the focus";
    wxUIActionSimulator sim;
    const int loads = screen->loads();
    for (int i = 0; i < entries; ++i) {
        const std::string entry = "document.querySelectorAll('nav.toc a')[" + std::to_string(i) + "]";
        const std::string where = page + " entry " + eval(entry + ".getAttribute('href')").value_or("?");
        eval("scrollTo(0, 0); " + entry + ".focus(); true");  // it may scroll to the entry
        ASSERT_TRUE(becomes("document.activeElement === " + entry)) << where << " takes no focus";
        sim.Char(WXK_RETURN);
        const std::string target = "document.getElementById(" + entry + ".hash.slice(1))";
        // A part set up above it after the jump may push the heading up by a
        // few pixels, which cut nothing of its text.
        EXPECT_TRUE(becomes("location.hash === " + entry + ".hash && (((top) => top > -6 && top < 2)(" + target +
                            ".getBoundingClientRect().top) || Math.ceil(scrollY + innerHeight) >= "
                            "document.documentElement.scrollHeight)"))
            << where << ": Enter did not bring its heading to the top (hash "
            << eval("location.hash").value_or("?") << ", heading at "
            << eval(target + ".getBoundingClientRect().top").value_or("?") << ")";
    }
    EXPECT_EQ(screen->loads(), loads) << page << ": a jump within the page loaded it again";
    EXPECT_TRUE(errors.empty()) << page << ": " << errors.front();
}

INSTANTIATE_TEST_SUITE_P(Lessons, PageInView, ::testing::Range(1, 15),
                         [](const auto& info) { return "page" + code(info.param); });

// A lesson's framed site inside an example's result (sandboxed, of no
// origin the page can read) looks as authored as well: its header has the
// colour of its stylesheet and shows its logo, as the screen has them.
TEST_F(PageInView, framedSiteInsideAResultLooksAsAuthored) {
    ASSERT_NO_FATAL_FAILURE(open("14.dat"));
    eval(R"((() => {
        const frame = document.createElement('iframe');
        frame.sandbox = '';
        frame.style.cssText = 'position:fixed;left:0;top:0;width:500px;height:300px;z-index:99;border:0';
        frame.srcdoc = '<body style="margin:0"><iframe src="assets/images/s14/film-club/index.html"' +
            ' style="border:0;display:block" width="480" height="280"></iframe>';
        document.body.append(frame);
        return true; })())");
    const wxColour header(0x23, 0x3a, 0x5e), logo(0xf4, 0xc5, 0x42);
    const auto near = [](const wxImage& image, int x, int y, const wxColour& colour) {
        return std::abs(image.GetRed(x, y) - colour.Red()) + std::abs(image.GetGreen(x, y) - colour.Green()) +
                   std::abs(image.GetBlue(x, y) - colour.Blue()) < 24;
    };
    // The header's top band, and the logo within the header's first 60 x 40
    // pixels (above the gold mark of the current page in the menu).
    const auto hasHeader = [&](const wxImage& image) {
        return near(image, 300, 4, header) && near(image, 470, 4, header);
    };
    const auto hasLogo = [&](const wxImage& image) {
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 60; ++x)
                if (near(image, x, y, logo)) return true;
        return false;
    };
    wxImage image;
    EXPECT_TRUE(waitFor([&] {
        wxBitmap shot(480, 280, 24);
        {
            wxMemoryDC memory(shot);
            wxClientDC view(browser->window());
            memory.Blit(0, 0, 480, 280, &view, 0, 0);
        }
        image = shot.ConvertToImage();
        return hasHeader(image) && hasLogo(image);
    })) << "header coloured by the stylesheet: " << hasHeader(image) << ", logo: " << hasLogo(image);
    EXPECT_TRUE(errors.empty()) << errors.front();
}

// A quiz answers back: the verdict, the explanation as the lesson wrote it
// (markup and all), and the running score.
TEST_F(PageInView, quizAnswersWithTheExplanationAsWritten) {
    ASSERT_NO_FATAL_FAILURE(open("01.dat"));
    const std::string question = "[...document.querySelectorAll('fieldset.question')][1]";
    const std::string wrong = question + ".querySelector('.choice:not([data-correct]) .why code').closest('.choice')";
    ASSERT_EQ(eval("!!" + wrong), "true") << "the question this test answers has changed";
    eval(wrong + ".querySelector('input').click(); true");
    EXPECT_EQ(eval(question + ".querySelector('.feedback').className"), "\"feedback is-wrong\"");
    EXPECT_EQ(eval(question + ".querySelector('.feedback').textContent.replace(/\\s+/g, ' ')"),
              "\"Not quite. The end tag is </p>, with a slash before the element's name.\"");
    EXPECT_EQ(eval(question + ".querySelector('.feedback code') && " + question +
                   ".querySelector('.feedback code').textContent"),
              "\"</p>\"");
    EXPECT_EQ(eval(question + ".querySelector('.choice[data-correct] input').click(); " + question +
                   ".querySelector('.feedback').className"),
              "\"feedback is-right\"");
    const std::string questions = eval("document.querySelectorAll('fieldset.question').length").value_or("0");
    // The first answer is the one counted.
    EXPECT_EQ(eval("document.querySelector('.quiz-score').textContent"),
              "\"Answered 1 of " + questions + " questions, 0 correct. "
              "The first answer you chose for each question is the one counted.\"");
}

// The editor as a learner meets it: it takes the textarea's place when the
// pointer comes over the example, is named by the example's label, draws
// tags and attributes differently, matches tags, follows typing with the
// result, undoes, lets Tab move on, and Reset brings the example back.
TEST_F(PageInView, editorHighlightsTypesUndoesAndLetsTheFocusMoveOn) {
    ASSERT_NO_FATAL_FAILURE(open("05.dat"));
    const std::string box = "document.querySelector('.tryit')";
    const std::string text = "[..." + box + ".querySelectorAll('.cm-line')].map(l => l.textContent).join('\\n')";
    // As a script's string literal.
    const std::string original = eval(box + ".querySelector('textarea').defaultValue").value_or("");
    ASSERT_NE(original.find("<img src="), std::string::npos) << "the example this test edits has changed";
    eval(box + ".scrollIntoView(); true");
    ASSERT_TRUE(becomes(box + ".querySelector('iframe').srcdoc"));
    const auto screenPoint = [&](const std::string& element) {
        const std::string at = eval("(() => { const r = " + element + ".getBoundingClientRect();"
                                    " return [Math.round(r.left + r.width / 2), Math.round(r.top + r.height / 2)]; })()")
                                   .value_or("[0,0]");
        int x = 0, y = 0;
        std::sscanf(at.c_str(), "[%d,%d]", &x, &y);
        return browser->window()->GetScreenPosition() + wxPoint(x, y);
    };
    wxUIActionSimulator sim;
    sim.MouseMove(screenPoint(box + ".querySelector('textarea')"));
    ASSERT_TRUE(becomes(box + ".querySelector('.cm-editor')")) << "no editor when the pointer came over the example";
    EXPECT_EQ(eval(box + ".querySelector('textarea').hidden"), "true");
    EXPECT_EQ(eval(text), original) << "the editor does not hold the example's code";
    EXPECT_EQ(eval("document.getElementById(" + box + ".querySelector('.cm-content').getAttribute('aria-labelledby')).textContent"),
              "\"Try it: a picture and a missing picture\"");

    const auto colourOf = [&](const std::string& token) {
        return eval("(() => { const span = [..." + box + ".querySelectorAll('.cm-line span')].find(s => s.textContent === '" +
                    token + "'); return span ? getComputedStyle(span).color : 'none'; })()")
            .value_or("");
    };
    const std::string tag = colourOf("img"), attribute = colourOf("src"),
                      plain = eval("getComputedStyle(" + box + ".querySelector('.cm-line')).color").value_or("");
    EXPECT_NE(tag, "\"none\"");
    EXPECT_NE(attribute, "\"none\"");
    EXPECT_NE(tag, attribute) << "tag and attribute are drawn alike";
    EXPECT_NE(tag, plain);
    EXPECT_NE(attribute, plain);

    sim.MouseClick();
    ASSERT_TRUE(becomes("document.activeElement === " + box + ".querySelector('.cm-content')"));
    sim.Char(WXK_HOME, wxMOD_CONTROL);
    EXPECT_TRUE(becomes(box + ".querySelectorAll('.cm-matchingBracket').length === 2")) << "the p tags are not matched";

    sim.Char(WXK_END, wxMOD_CONTROL);
    sim.Text("Typed by hand");
    EXPECT_TRUE(becomes(box + ".querySelector('iframe').srcdoc.includes('Typed by hand')")) << eval(text).value_or("");
    sim.Char('Z', wxMOD_CONTROL);
    EXPECT_TRUE(becomes("!" + text + ".includes('Typed')")) << eval(text).value_or("");
    EXPECT_TRUE(becomes("!" + box + ".querySelector('iframe').srcdoc.includes('Typed')"));

    sim.Text("again");
    ASSERT_TRUE(becomes(text + ".includes('again')"));
    sim.Char(WXK_TAB);
    EXPECT_TRUE(becomes("document.activeElement === " + box + ".querySelector('.tryit-run')"))
        << "Tab did not move on to Run: " << eval("document.activeElement.outerHTML.slice(0, 80)").value_or("");
    EXPECT_TRUE(becomes(text + ".includes('again')")) << "Tab changed the code";
    sim.Char(WXK_TAB, wxMOD_SHIFT);
    ASSERT_TRUE(becomes("document.activeElement === " + box + ".querySelector('.cm-content')"));
    sim.Char(WXK_ESCAPE);
    sim.Char(WXK_TAB);
    EXPECT_TRUE(becomes("document.activeElement === " + box + ".querySelector('.tryit-run')")) << "Esc, Tab";
    sim.Char(WXK_SPACE);
    EXPECT_TRUE(becomes(box + ".querySelector('iframe').srcdoc.includes('again')"));
    eval(box + ".querySelector('.tryit-reset').click(); true");
    EXPECT_TRUE(becomes(text + " === " + original));
    EXPECT_TRUE(becomes(tagwise_test::learnersCodeIn(box + ".querySelector('iframe')") + " === " + original));
    EXPECT_TRUE(errors.empty()) << errors.front();
}

// Every example of every lesson, with code longer than the box shows and
// the learner typing in it: the code box and the top 120 px of its result
// are in the 449 px view together, the feedback of a challenge included.
TEST_P(PageInView, everyExampleFitsTheViewWithItsResultWhileTyping) {
    const std::string page = code(GetParam()) + ".dat";
    ASSERT_NO_FATAL_FAILURE(open(page));
    const int examples = std::stoi(eval("document.querySelectorAll('.tryit').length").value_or("0"));
    for (int i = 0; i < examples; ++i) {
        const std::string box = exampleBox(i);
        const std::string where = exampleName(page, i);
        ASSERT_TRUE(becomes(box + ".querySelector('.tryit-result')")) << where;
        // Forty long lines, then into the code as a learner tabbing there.
        eval("(() => { const box = " + box + "; const area = box.querySelector('textarea');"
             " area.value = Array.from({length: 40}, (_, n) => '<p>Line ' + n + ' of a long example, "
             "long enough to wrap in the narrow view.</p>').join('\\n');"
             " const challenge = box.closest('[data-challenge]');"
             " if (challenge) { const feedback = challenge.querySelector('.challenge-feedback');"
             "   feedback.textContent = [...challenge.querySelectorAll('.checks li')]"
             "     .map(li => 'Not yet: ' + li.textContent).sort((a, b) => b.length - a.length)[0]; }"
             " area.focus(); return true; })()");
        ASSERT_TRUE(becomes(box + ".querySelector('.cm-editor') && document.activeElement.closest('.cm-editor')"))
            << where << ": no editor with the focus";
        const std::string measure =
            "(() => { const box = " + box + ";"
            " const code = box.querySelector('.tryit-code').getBoundingClientRect();"
            " const result = box.querySelector('.tryit-result').getBoundingClientRect();"
            " return [Math.round(code.top), Math.round(result.top + Math.min(120, result.height)),"
            "   document.documentElement.clientHeight]; })()";
        // The page scrolls to show both as the learner types (the focus
        // arriving scrolls nothing: the page would move under the pointer).
        eval("document.execCommand('insertText', false, ' '); true");
        EXPECT_TRUE(becomes("(([top, bottom, view]) => top >= 0 && bottom <= view)(" + measure + ")",
                            std::chrono::seconds(3)))
            << where << ": code top, result top + 120, view height " << eval(measure).value_or("");
    }
}

// A wrong answer stays open and the feedback names what is still wrong;
// code that breaks the page's structure still gets a verdict.
TEST_F(PageInView, challengeFeedbackNamesWhatIsStillWrong) {
    struct Case {
        const char* page;
        const char* code;
        const char* state;
        const char* feedback;
    };
    const Case cases[] = {
        {"05.dat", "<h3><img src=\"assets/images/s05/sun-icon.svg\" alt=\"\"> Our walk</h3>\n"
                   "<p><img src=\"assets/images/s05/hills-240.png\" alt=\"\"></p>",
         "open", "The picture of the hills carries information"},
        {"05.dat", "<h3><img src=\"assets/images/s05/sun-icon.svg\" alt=\"\"> Our walk</h3>\n"
                   "<p><img src=\"assets/images/s05/hills-240.png\" alt=\"Picture of hills\"></p>",
         "open", "Leave out"},
        {"05.dat", "<h3><img src=\"assets/images/s05/sun-icon.svg\" alt=\"\"> Our walk</h3>", "open",
         "Keep both pictures"},
        // An unclosed comment hides the pictures; the checks still answer.
        {"05.dat", "<!-- <h3><img src=\"assets/images/s05/sun-icon.svg\" alt=\"\"></h3>", "open",
         "Keep both pictures"},
        // A whole document with a doctype passes as well as a fragment.
        {"05.dat", "<!DOCTYPE html>\n<html lang=\"en\"><head><title>Walk</title></head><body>"
                   "<h3><img src=\"assets/images/s05/sun-icon.svg\" alt=\"\"> Our walk</h3>"
                   "<p><img src=\"assets/images/s05/hills-240.png\" alt=\"Hills\"></p></body></html>",
         "passed", "Passed"},
        {"07.dat", "<ul>\n  <li>Fruit</li>\n  <li><ul><li>Apples</li><li>Pears</li></ul></li>\n"
                   "  <li>Vegetables</li>\n</ul>",
         "open", "The outer list should keep exactly two items"},
        {"07.dat", "<ul>\n  <li><ul><li>Apples</li><li>Pears</li></ul>Fruit</li>\n  <li>Vegetables</li>\n</ul>",
         "open", "The first item should still start with its own text"},
    };
    for (const Case& c : cases) {
        ASSERT_NO_FATAL_FAILURE(open(c.page));
        const std::string challenge = "document.querySelector('[data-challenge]')";
        eval("(() => { const area = " + challenge + ".querySelector('textarea');"
             " area.value = " + tagwise_test::jsString(c.code) + ";"
             " area.dispatchEvent(new Event('input', {bubbles: true})); return true; })()");
        const std::string feedback = challenge + ".querySelector('.challenge-feedback').textContent.replace(/\\s+/g, ' ')";
        EXPECT_TRUE(becomes(feedback + ".includes(" + tagwise_test::jsString(c.feedback) + ")"))
            << c.page << " " << c.code << ": "
            << eval(feedback).value_or("");
        EXPECT_EQ(eval(challenge + ".dataset.state"), std::string("\"") + c.state + "\"") << c.code;
    }
}

// Moving through a question's choices with the arrow keys is exploring: no
// verdict until the learner chooses with Space, Enter or a click.
TEST_F(PageInView, quizGradesAnExplicitChoiceNeverAnArrowKey) {
    ASSERT_NO_FATAL_FAILURE(open("07.dat"));
    const std::string question = "document.querySelector('fieldset.question')";
    const std::string radios = "[..." + question + ".querySelectorAll('input[type=radio]')]";
    const std::string feedback = question + ".querySelector('.feedback')";
    const std::string verdict = "(" + feedback + ".textContent.split('.')[0] + ' ' + " + question +
                                ".querySelectorAll('.choice.is-right, .choice.is-wrong').length)";
    const auto checked = [&](int i) { return radios + "[" + std::to_string(i) + "].checked"; };
    const auto verdictFor = [&](int i) {
        return eval("(" + radios + "[" + std::to_string(i) + "].closest('.choice').hasAttribute('data-correct')"
                    " ? 'Correct' : 'Not quite') + ' 1'").value_or("");
    };
    ASSERT_EQ(eval(radios + ".length >= 3"), "true") << "the question this test answers has changed";
    eval(question + ".scrollIntoView({block: 'center'}); " + radios + "[0].focus(); true");
    browser->window()->SetFocus();
    ASSERT_TRUE(tagwise_test::waitFor([&] { return lesson_view::testHooks(*browser).hasFocus(); }))
        << "the view never had the focus";
    wxUIActionSimulator sim;

    ASSERT_TRUE(tagwise_test::pressInView(*browser, WXK_DOWN, "ArrowDown") && becomes(checked(1)))
        << "the arrow key did not reach the quiz";
    EXPECT_EQ(eval(verdict), "\" 0\"") << "an arrow key gave a verdict";
    sim.Char(WXK_SPACE);
    EXPECT_TRUE(becomes(verdict + " === " + verdictFor(1))) << eval(verdict).value_or("");

    ASSERT_TRUE(tagwise_test::pressInView(*browser, WXK_DOWN, "ArrowDown") && becomes(checked(2)));
    EXPECT_EQ(eval(verdict), "\" 0\"") << "the verdict for another choice stayed";
    // What counts is the first answer chosen, still.
    EXPECT_EQ(eval("document.querySelector('.quiz-score').textContent.startsWith('Answered 1 of')"), "true");
    sim.Char(WXK_RETURN);
    EXPECT_TRUE(becomes(verdict + " === " + verdictFor(2))) << eval(verdict).value_or("");

    const std::string box = eval("(() => { const r = " + radios + "[0].closest('label').getBoundingClientRect();"
                                 " return [Math.round(r.left + 40), Math.round(r.top + r.height / 2)]; })()")
                                .value_or("[0,0]");
    int x = 0, y = 0;
    ASSERT_EQ(std::sscanf(box.c_str(), "[%d,%d]", &x, &y), 2) << box;
    tagwise_test::clickInView(*browser, {x, y});
    EXPECT_TRUE(becomes(checked(0) + " && " + verdict + " === " + verdictFor(0))) << eval(verdict).value_or("");
    EXPECT_EQ(eval("document.querySelector('.quiz-score').textContent.startsWith('Answered 1 of')"), "true");
}

TEST_F(PageInView, sampleMediaBecomePlayableWithCaptions) {
    ASSERT_NO_FATAL_FAILURE(open("11.dat"));
    // Media elements of our own, so the check does not depend on how a
    // lesson happens to use them.
    eval(R"((() => {
        const audio = document.createElement('audio');
        audio.id = 'probe-audio';
        audio.preload = 'auto';
        audio.muted = true;
        audio.src = 'assets/media/sound_sample.ogg';
        const video = document.createElement('video');
        video.id = 'probe-video';
        video.preload = 'auto';
        video.muted = true;
        const source = document.createElement('source');
        source.src = 'assets/media/video_sample.webm';
        source.type = 'video/webm; codecs="vp9, opus"';
        const track = document.createElement('track');
        track.kind = 'captions';
        track.srclang = 'en';
        track.label = 'English';
        track.default = true;
        track.src = 'assets/media/video_sample.vtt';
        video.append(source, track);
        document.body.append(audio, video);
        // What a learner does in the controls' captions menu.
        track.track.mode = 'showing';
        return true; })())");
    EXPECT_TRUE(becomes("document.getElementById('probe-audio').readyState >= 2"))
        << eval("document.getElementById('probe-audio').error && document.getElementById('probe-audio').error.code").value_or("");
    EXPECT_TRUE(becomes("document.getElementById('probe-video').readyState >= 2"));
    EXPECT_TRUE(becomes("document.querySelector('#probe-video track').readyState === 2"))
        << eval("(() => { const t = document.querySelector('#probe-video track');"
                " return [t.readyState, t.track.mode, t.src, document.getElementById('probe-video').currentSrc]; })()")
               .value_or("");
    EXPECT_TRUE(becomes("document.querySelector('#probe-video track').track.cues.length > 0"));
    // Seeking, in the page and in an example that runs scripts.
    eval(R"((() => {
        window.exampleSeeked = false;
        addEventListener('message', (e) => { if (e.data === 'seeked') window.exampleSeeked = true; });
        const frame = document.createElement('iframe');
        frame.sandbox = 'allow-scripts';
        frame.srcdoc = '<video preload=auto muted src="assets/media/video_sample.webm"></video><script>' +
            'const v = document.querySelector("video");' +
            'v.addEventListener("seeked", () => parent.postMessage("seeked", "*"), {once: true});' +
            'v.addEventListener("loadeddata", () => { v.currentTime = 1.5; }, {once: true});<\/script>';
        document.body.append(frame);
        document.getElementById('probe-video').currentTime = 1.5;
        return true; })())");
    EXPECT_TRUE(becomes("!document.getElementById('probe-video').seeking && "
                        "document.getElementById('probe-video').currentTime === 1.5"));
    EXPECT_TRUE(becomes("window.exampleSeeked")) << "the example's video never seeked";
    // The lessons' own players, written in the page with source elements,
    // load their files (all but those told not to preload).
    const std::string ownPlayers =
        "[...document.querySelectorAll('audio, video')].filter(m => !m.id.startsWith('probe-') && "
        "m.preload !== 'none')";
    EXPECT_TRUE(becomes(ownPlayers + ".every(m => m.readyState >= 1)"));
    ASSERT_NO_FATAL_FAILURE(open("12.dat"));
    EXPECT_EQ(eval(ownPlayers + ".length > 0"), "true");
    EXPECT_TRUE(becomes(ownPlayers + ".every(m => m.readyState >= 1)"))
        << eval(ownPlayers + ".map(m => m.readyState + ' ' + m.currentSrc).join()").value_or("");
}

// Of a player's sources the view reads only the file the player will use,
// chosen as the HTML rules say: in order, passing over a type or media the
// player rules out, and on to the next when it fails on one. A file read
// becomes its source's data: URL; a source left alone keeps its address.
// The pattern has + for each source read, - for each left alone.
TEST_F(PageInView, playerSourcesOnlyTheUsedOneIsRead) {
    struct Case {
        const char* what;
        const char* sources;
        const char* read;
    };
    const Case cases[] = {
        {"a type the player cannot play is passed over; nothing after the one it plays is read",
         R"H(<source src="assets/media/video_sample.mp4" type="video/x-tagwise-none">)H"
         R"H(<source src="assets/media/video_sample.webm" type='video/webm; codecs="vp9, opus"'>)H"
         R"H(<source src="assets/media/video_sample_poster.png">)H",
         "-+-"},
        {"a media query that does not hold is passed over",
         R"H(<source src="assets/media/video_sample.mp4" media="(max-width: 1px)">)H"
         R"H(<source src="assets/media/video_sample.webm">)H",
         "-+"},
        {"a file the player cannot play leads to the next",
         R"H(<source src="assets/lesson.css" type="video/webm">)H"
         R"H(<source src="assets/media/video_sample.webm">)H"
         R"H(<source src="assets/media/video_sample.mp4">)H",
         "++-"},
        {"a missing file leads to the next",
         R"H(<source src="assets/media/no_such_video.webm" type="video/webm">)H"
         R"H(<source src="assets/media/video_sample.webm">)H"
         R"H(<source src="assets/media/video_sample.mp4">)H",
         "-+-"},
    };
    ASSERT_NO_FATAL_FAILURE(open("01.dat"));
    const std::string player = "document.getElementById('probe-player')";
    for (const Case& c : cases) {
        eval("(() => { document.getElementById('probe-player')?.remove();"
             " const player = document.createElement('video');"
             " player.id = 'probe-player'; player.muted = true; player.preload = 'auto';"
             " player.innerHTML = " + tagwise_test::jsString(c.sources) + ";"
             " document.body.append(player); return true; })()");
        const std::string sources = "[..." + player + ".querySelectorAll('source')]";
        const std::string read = sources + ".map((s) => s.getAttribute('src').startsWith('data:') ? '+' : '-').join('')";
        EXPECT_TRUE(becomes(player + ".readyState >= 1 && " + player + ".duration > 0"))
            << c.what << ": the player never played; read " << eval(read).value_or("");
        EXPECT_EQ(eval(read), tagwise_test::jsString(c.read)) << c.what;
        // The one it plays is the last one read.
        EXPECT_EQ(eval(sources + ".findLastIndex((s) => s.src === " + player + ".currentSrc)"),
                  std::to_string(std::string(c.read).rfind('+')))
            << c.what << ": " << eval(player + ".currentSrc").value_or("");
    }
    // An empty src names no file (a URL of nothing resolves to the page
    // itself): it is left as it is, while a player beside it gets its file.
    eval("(() => { document.getElementById('probe-player')?.remove();"
         " document.body.insertAdjacentHTML('beforeend', '<div id=\"probe-player\"><video src=\"\"></video>"
         "<video src=\"assets/media/video_sample.webm\"></video></div>'); return true; })()");
    const std::string players = "document.querySelectorAll('#probe-player video')";
    ASSERT_TRUE(becomes(players + "[1].getAttribute('src').startsWith('data:')"));
    EXPECT_EQ(eval(players + "[0].getAttribute('src')"), std::string("\"\""));
    EXPECT_TRUE(errors.empty()) << errors.front();
}

// A same-page link inside an example behaves as on a page of its own: a
// click jumps to its target, which then matches :target, and hashchange
// fires, all in the example's first and only document (the frame's name
// counts the documents its scripts ran in). HTML and SVG links and an
// imagemap's area alike, each filling the top of the frame.
TEST_F(PageInView, sameDocumentLinksStayInsideAnExample) {
    ASSERT_NO_FATAL_FAILURE(open("01.dat"));
    const char* const links[] = {
        R"(<a href="#end" style="display:block;height:150px">go</a>)",
        R"(<svg viewBox="0 0 300 150" width="300" height="150"><a href="#end"><rect width="300" height="150"/></a></svg>)",
        R"(<img src="data:image/gif;base64,R0lGODlhAQABAAAAACw=" width="300" height="150" usemap="#m" alt="">)"
        R"(<map name="m"><area shape="default" href="#end" alt="go"></map>)",
    };
    for (const char* link : links) {
        eval(R"((() => {
            window.frameReport = null;
            window.frameLoaded = false;
            if (!window.frameListening) addEventListener('message', (e) => { if (e.data && e.data.jumped) window.frameReport = e.data; });
            window.frameListening = true;
            document.querySelectorAll('iframe.probe').forEach((f) => f.remove());
            const frame = document.createElement('iframe');
            frame.className = 'probe';
            frame.sandbox = 'allow-scripts';
            frame.style.cssText = 'position:fixed;left:0;top:0;width:300px;height:150px;z-index:99;border:0';
            frame.srcdoc = '<body style="margin:0"><style>:target { color: red } img, svg { display: block }</style>' +
                )" + tagwise_test::jsString(link) + R"( +
                '<div style="height:2000px"></div><p id="end">end</p><script>' +
                'window.name = String(Number(window.name || 0) + 1); let clicks = 0;' +
                'addEventListener("click", () => { clicks += 1; });' +
                'addEventListener("hashchange", () => { const t = document.querySelector(":target");' +
                '  parent.postMessage({jumped: true, documents: window.name, clicks, url: location.href,' +
                '    scrolled: scrollY > 1000, target: t && t.id}, "*"); });<\/script>';
            frame.addEventListener('load', () => { window.frameLoaded = true; }, {once: true});
            document.body.append(frame);
            return true; })())");
        ASSERT_TRUE(becomes("window.frameLoaded")) << link;
        tagwise_test::clickInView(*browser, {100, 60});
        EXPECT_TRUE(becomes("window.frameReport")) << link << ": the link did not jump inside the example";
        EXPECT_EQ(eval("JSON.stringify(window.frameReport)"),
                  tagwise_test::jsString(R"({"jumped":true,"documents":"1","clicks":1,"url":"about:srcdoc#end",)"
                                         R"("scrolled":true,"target":"end"})"))
            << link;
    }
    EXPECT_TRUE(errors.empty()) << errors.front();
}


// An example counts as running, for the learner's work kept across a stopped
// engine, until 2 s after its result has loaded. The engine tells the
// frame's element of a jump within its document (a same-page link) as of a
// load; that is no load of the example, and starts no new 2 s. The result
// follows its link 1 s after its load and says so again at 2.6 s: the kit
// must report the example done in between.
TEST_F(PageInView, aJumpWithinAResultIsNoNewLoadOfIt) {
    ASSERT_NO_FATAL_FAILURE(open("07.dat"));
    const std::string box = exampleBox(0);
    const std::string code =
        "<a href=\"#end\">to the end</a><div style=\"height:900px\"></div><p id=\"end\">end</p>\n"
        "<script>addEventListener('load', () => {\n"
        "  setTimeout(() => { document.querySelector('a').click(); parent.postMessage({tagwiseTest: 'jumped'}, '*'); }, 1000);\n"
        "  setTimeout(() => parent.postMessage({tagwiseTest: 'late'}, '*'), 2600);\n"
        "});</script>";
    // Its frame comes as it nears the view; a load of the document it had
    // before the run is none of the run's.
    eval(box + ".querySelector('.tryit-result').scrollIntoView({block: 'center'}); true");
    ASSERT_TRUE(becomes(box + ".querySelector('iframe')"));
    eval("(() => { const box = " + box + "; const frame = box.querySelector('iframe');"
         " window.tagwiseSaid = []; window.tagwiseJumps = 0; let loaded = false;"
         " frame.addEventListener('load', () => { if (!frame.srcdoc.includes('tagwiseTest')) return;"
         "   if (loaded) window.tagwiseJumps += 1; loaded = true; });"
         " addEventListener('message', (e) => { if (e.source === frame.contentWindow && e.data && e.data.tagwiseTest)"
         "   tagwiseSaid.push(e.data.tagwiseTest); });"
         " document.addEventListener('tagwise-work', (e) => {"
         "   const running = JSON.parse(e.detail).running.length > 0;"
         "   if (tagwiseSaid.at(-1) !== (running ? 'running' : 'done')) tagwiseSaid.push(running ? 'running' : 'done'); });"
         " box.querySelector('.tryit-result').scrollIntoView({block: 'center'});"
         " box.querySelector('textarea').value = " + tagwise_test::jsString(code) + ";"
         " box.querySelector('.tryit-run').click(); return true; })()");
    const std::string since = "tagwiseSaid.slice(Math.max(0, tagwiseSaid.indexOf('running')))";
    ASSERT_TRUE(becomes("tagwiseSaid.includes('running') && " + since + ".includes('done') && tagwiseSaid.includes('late')"))
        << eval("tagwiseSaid.join()").value_or("");
    EXPECT_EQ(eval("tagwiseJumps"), "1") << "the engine no longer tells of the jump as of a load";
    EXPECT_EQ(eval(since + ".join()"), "\"running,jumped,done,late\"");
    EXPECT_TRUE(errors.empty()) << errors.front();
}


// An example whose script writes what a form would send, used as its
// lesson says (fields filled in, the button pressed), shows every line of
// it within the result: a line running past the frame's edge hides its end
// behind a scroll bar the learner has no reason to look for.
TEST_F(PageInView, examplesWritingAFormsDataKeepItWithinTheResult) {
    struct Case {
        const char* page;
        const char* example;  // its code box's id
        const char* use;      // script run in the result, after the example's own
    };
    const Case cases[] = {
        {"10.dat", "try-validate",
         "document.getElementById('nick').value = 'Adalovelaces';"
         "document.getElementById('mail').value = 'ada.lovelace@example.com';"
         "document.getElementById('age').value = '36';"
         "document.querySelector('[name=rules]').checked = true;"
         "document.getElementById('go').click();"},
        {"10.dat", "try-disabled", "document.getElementById('show').click();"},
    };
    for (const Case& c : cases) {
        const std::string where = std::string(c.page) + " " + c.example;
        ASSERT_NO_FATAL_FAILURE(open(c.page));
        const int i = std::stoi(eval("[...document.querySelectorAll('.tryit')].indexOf(document.getElementById(" +
                                     tagwise_test::jsString(c.example) + ").closest('.tryit'))")
                                    .value_or("-1"));
        ASSERT_GE(i, 0) << where << ": no such example";
        eval(exampleBox(i) + ".scrollIntoView(); true");
        const int token = nextToken();
        const std::string probe = "<script>addEventListener('load', () => {" + std::string(c.use) +
            " const out = [...document.querySelectorAll('pre, output, ul')].map((e) => e.textContent).join('');"
            " parent.postMessage({tagwiseTest: " + std::to_string(token) + ", out,"
            "  wide: document.documentElement.scrollWidth - document.documentElement.clientWidth}, '*'); });</script>";
        ASSERT_NO_FATAL_FAILURE(runExampleWith(i, "\n" + probe, token));
        const std::string report = "window.tagwiseReports[" + std::to_string(token) + "]";
        ASSERT_TRUE(becomes(report)) << where << ": no word from the result";
        EXPECT_EQ(eval(report + ".out.trim() !== ''"), "true") << where << ": the example wrote nothing";
        EXPECT_EQ(eval(report + ".wide"), "0")
            << where << ": the result runs this many pixels past its right edge after: "
            << eval(report + ".out").value_or("");
    }
    EXPECT_TRUE(errors.empty()) << errors.front();
}


// Lesson 13's practice box for e-mail and telephone links says what a
// reader's programs would get from each link the learner writes, the
// mistakes its lesson names included: an address without its scheme is a
// file a browser would look for, not an error in the box's own script.
TEST_F(PageInView, mailtoPracticeBoxTellsWhatEachLinkWouldDo) {
    struct Case {
        const char* href;  // the first link's, as the learner writes it
        const char* said;  // a pattern the box's message then matches
    };
    const Case cases[] = {
        {"mailto:orders@example.com?subject=Order%2013&cc=sam@example.com",
         "e-mail program opens.*To: orders@example\\.com.*subject: Order 13.*cc: sam@example\\.com"},
        {"tel:+441632960123", "phone dials \\+441632960123"},
        {"orders@example.com", "no mailto: or tel:.*file called orders@example\\.com$"},
        {"orders@example.com?subject=Order%2012", "no mailto: or tel:.*file called orders@example\\.com$"},
    };
    ASSERT_NO_FATAL_FAILURE(open("13.dat"));
    const int i = std::stoi(
        eval("[...document.querySelectorAll('.tryit')].indexOf(document.getElementById('try-mailto').closest('.tryit'))")
            .value_or("-1"));
    ASSERT_GE(i, 0);
    eval(exampleBox(i) + ".scrollIntoView(); true");
    for (const Case& c : cases) {
        const int token = nextToken();
        const std::string probe = "<script>addEventListener('load', () => {"
            " const link = document.querySelector('a[href]');"
            " link.setAttribute('href', " + tagwise_test::jsString(c.href) + "); link.click();"
            " parent.postMessage({tagwiseTest: " + std::to_string(token) + ","
            "  said: document.getElementById('message').innerText}, '*'); });</script>";
        ASSERT_NO_FATAL_FAILURE(runExampleWith(i, "\n" + probe, token));
        const std::string report = "window.tagwiseReports[" + std::to_string(token) + "]";
        ASSERT_TRUE(becomes(report)) << c.href << ": no word from the result";
        EXPECT_EQ(eval("new RegExp(" + tagwise_test::jsString(c.said) + ", 'is').test(" + report + ".said)"), "true")
            << c.href << ": the box says " << eval(report + ".said").value_or("");
        EXPECT_EQ(eval("(" + exampleBox(i) + ".querySelector('.tryit-error') || {}).textContent || ''"), "\"\"")
            << c.href;
    }
    EXPECT_TRUE(errors.empty()) << errors.front();
}

}  // namespace
