// The lessons' sound and video as a learner meets them in the real view:
// a player's controls show its time while it plays, captions are as large
// as the lesson's text, and a `default` caption track is on, in the lesson
// and in an example's result alike. What the controls and captions look
// like is measured on screen; the player's state, from the page.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <optional>
#include <string>
#include <utility>

#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/uiaction.h>

#include "gui_support.h"
#include "lesson_view/web_browser.h"
#include "lesson_view/web_browser_test_hooks.h"
#include "view_on_screen.h"
#include "view_script.h"

namespace {

using tagwise_test::waitFor;

class LessonMedia : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        screen = new tagwise_test::ViewOnScreen("media", TAGWISE_APP_DIR);
        browser = screen->browser.get();
        lesson_view::testHooks(*browser).onScriptError(
            [](const std::string& message) { errors.push_back(message); });
        // A busy machine's stall is no hang here (web_browser_test has the watchdog).
        lesson_view::testHooks(*browser).setHangLimits(std::chrono::seconds(30),
                                                       std::chrono::seconds(30));
    }
    static void TearDownTestSuite() { delete screen; }

    void open(const std::string& file) {
        errors.clear();
        const int before = screen->loads();
        browser->Navigate(std::string(TAGWISE_APP_DIR) + "/" + file);
        ASSERT_TRUE(waitFor([&] { return screen->loads() > before; }))
            << file << " never finished loading";
        ASSERT_EQ(screen->failed, 0) << file;
        // The view keeps a page as an earlier test left it: start afresh.
        eval("window.tagwiseStale = true; location.reload(); true");
        ASSERT_TRUE(becomes("!window.tagwiseStale && document.readyState === 'complete'")) << file;
    }

    std::optional<std::string> eval(const std::string& script) {
        return tagwise_test::evalInView(*browser, script);
    }
    bool becomes(const std::string& condition,
                 std::chrono::milliseconds timeout = std::chrono::seconds(15)) {
        return tagwise_test::becomesInView(*browser, condition, timeout);
    }

    // The view as drawn, `width` x `height` from its top left corner.
    wxImage shot(int width, int height) {
        wxBitmap bitmap(width, height, 24);
        {
            wxMemoryDC memory(bitmap);
            wxClientDC view(browser->window());
            memory.Blit(0, 0, width, height, &view, 0, 0);
        }
        return bitmap.ConvertToImage();
    }

    // The rows of `a` and `b` (shots of the same place) that differ.
    static int rowsThatDiffer(const wxImage& a, const wxImage& b) {
        int rows = 0;
        for (int y = 0; y < a.GetHeight(); ++y)
            for (int x = 0; x < a.GetWidth(); ++x)
                if (std::abs(a.GetRed(x, y) - b.GetRed(x, y)) +
                        std::abs(a.GetGreen(x, y) - b.GetGreen(x, y)) +
                        std::abs(a.GetBlue(x, y) - b.GetBlue(x, y)) >
                    60) {
                    ++rows;
                    break;
                }
        return rows;
    }

    static inline tagwise_test::ViewOnScreen* screen = nullptr;
    static inline lesson_view::WebBrowser* browser = nullptr;
    static inline std::vector<std::string> errors;
};

// The Sound lesson's first example, played as the learner plays it: its
// player's controls show its time, which changes as it plays, not a
// spinner and "--:--". The engine's controls show those while nothing has
// been played yet, the file cannot play through and its load is still under
// way: a player that never counts its file as loaded (readyState 4, its
// network idle) shows them before play, and after it until the load is said
// to have stalled three seconds later. Both looks are taken before that. A
// probe after the example's code reports, out of the frame (of no origin the
// page can read), where the player is and how it stands.
TEST_F(LessonMedia, aSoundPlayersControlsShowItsTimeWhileItPlays) {
    ASSERT_NO_FATAL_FAILURE(open("11.dat"));
    const std::string box = "document.getElementById('try-audio').closest('.tryit')";
    eval("(() => { const box = " + box +
         "; box.scrollIntoView();"
         " window.probe = null;"
         " addEventListener('message', (e) => { if (e.data && e.data.tagwiseMedia) probe = "
         "e.data.tagwiseMedia; });"
         " const area = box.querySelector('textarea');"
         " area.value = area.defaultValue + " +
         tagwise_test::jsString(R"(
<script>
const a = document.querySelector('audio');
a.muted = true;
let played = false, clicks = 0;
a.addEventListener('play', () => { played = true; });
addEventListener('pointerdown', () => { ++clicks; }, true);
setInterval(() => {
  const r = a.getBoundingClientRect();
  parent.postMessage({tagwiseMedia: {left: r.left, top: r.top, width: r.width, height: r.height,
    time: a.currentTime, readyState: a.readyState, networkState: a.networkState, played, clicks}}, '*');
}, 50);
</script>)") +
         ";"
         " box.querySelector('.tryit-run').click(); return true; })()");
    ASSERT_TRUE(becomes("probe && probe.readyState >= 1")) << "no word from the example's player";
    const auto at = [&](const std::string& what) {
        return std::stoi(eval("Math.round(" + what + ")").value_or("0"));
    };
    const std::string frame = box + ".querySelector('iframe').getBoundingClientRect()";
    const auto whereIsThePlayer = [&] {
        return wxRect(at(frame + ".left + probe.left"), at(frame + ".top + probe.top"),
                      at("probe.width"), at("probe.height"));
    };
    // The pointer reaches for the player first: the example's editor comes
    // as the pointer enters the example, and takes the textarea's place, the
    // result below moving with it. On a busy machine it came between finding
    // the player and the click, which landed on the code.
    wxRect player = whereIsThePlayer();
    wxUIActionSimulator().MouseMove(browser->window()->GetScreenPosition() +
                                    wxPoint(player.x + player.width / 2, player.y + player.height / 2));
    ASSERT_TRUE(becomes(box + ".querySelector('.cm-editor')")) << "the example's editor never came";
    // Where the player is in the view, once the page has stopped moving
    // (the kit shows the result that Run made).
    player = whereIsThePlayer();
    ASSERT_TRUE(waitFor([&] {
        return tagwise_test::framesDrawn(*browser) &&
               std::exchange(player, whereIsThePlayer()) == player;
    }));
    ASSERT_GT(player.width, 100);
    ASSERT_LE(player.GetBottom(), 449) << "the player is not in the view";
    // The controls' time labels, wherever the player is now (the page may
    // still move to show the result): the right end, which shows the time
    // left, and the place after the play button. The engine's controls show
    // the time left alone while the bar between is narrow, but the time
    // played and the whole length where it was wide enough at a layout (as
    // on a busy machine: "0:05" and "0:06"); then the time played is what
    // changes.
    const auto timeShown = [&] {
        const wxRect now = whereIsThePlayer();
        const wxImage view = shot(545, 449);
        return std::pair(view.GetSubImage(wxRect(now.GetRight() - 60, now.y, 55, now.height)),
                         view.GetSubImage(wxRect(now.x + 44, now.y, 40, now.height)));
    };
    // A click on the play button, where the player is now; over once the
    // example's page has had it.
    const auto clickPlay = [&] {
        const wxRect now = whereIsThePlayer();
        const std::string before = eval("probe.clicks").value_or("0");
        tagwise_test::clickInView(*browser, wxPoint(now.x + 24, now.y + now.height / 2));
        return becomes("probe.clicks > " + before);
    };
    // On a machine busy with other display tests a click now and then comes
    // before the player's controls take clicks, and does nothing; a learner
    // would click again. Only a player that had the click and never started
    // is clicked again.
    ASSERT_TRUE(clickPlay()) << "the example never had the click";
    for (int again = 0; again < 3 && !becomes("probe.played", std::chrono::seconds(3)); ++again)
        ASSERT_TRUE(clickPlay()) << "the example never had the click";
    ASSERT_TRUE(becomes("probe.time >= 0.5"))
        << "the player never played: " << eval("probe.time").value_or("");
    const auto early = timeShown();
    // The time shown changes within the next seconds of play: waited for,
    // not read at a set moment, since a busy machine may draw late.
    EXPECT_TRUE(waitFor(
        [&] {
            const auto now = timeShown();
            return rowsThatDiffer(early.first, now.first) > 4 || rowsThatDiffer(early.second, now.second) > 4;
        },
        std::chrono::seconds(5)))
        << "the time shown did not change after 0.5 s of play, by " << eval("probe.time").value_or("") << " s";
    EXPECT_TRUE(
        becomes("probe.readyState === 4 && probe.networkState === HTMLMediaElement.NETWORK_IDLE",
                std::chrono::seconds(1)))
        << eval("JSON.stringify(probe)").value_or("");
    EXPECT_TRUE(errors.empty()) << errors.front();
}

// The Video lesson's own film has an English caption track marked default:
// it is on without the learner asking, as in a browser.
TEST_F(LessonMedia, theVideoLessonsDefaultCaptionsAreOn) {
    ASSERT_NO_FATAL_FAILURE(open("12.dat"));
    const std::string modes =
        "[...document.querySelector('video').textTracks].map((t) => t.kind + ' ' + t.mode).join()";
    EXPECT_TRUE(becomes(modes + " === 'captions showing,chapters hidden'"))
        << eval(modes).value_or("");
    EXPECT_TRUE(errors.empty()) << errors.front();
}

// In a result frame such as an example's (sandboxed, scripts allowed, no
// stylesheet of the lesson's), a film paused on a caption: its default
// track is on, and the caption's box is at least as tall as the lesson's
// body text is large, by the rows that change on screen when the frame's
// script hides the track. A learner's own rule for captions still wins.
TEST_F(LessonMedia, captionsInAResultAreAtLeastTheLessonsTextSize) {
    ASSERT_NO_FATAL_FAILURE(open("12.dat"));
    const int textSize =
        std::stoi(eval("parseInt(getComputedStyle(document.querySelector('main p')).fontSize)")
                      .value_or("0"));
    ASSERT_GE(textSize, 12);
    struct Case {
        const char* what;
        const char* style;  // the frame's own
        int least, most;    // rows of the caption's box
    };
    const Case cases[] = {
        {"no style of its own", "", textSize, 3 * textSize},
        {"its own smaller captions", "<style>::cue { font-size: 8px }</style>", 1, textSize - 1},
    };
    for (const Case& c : cases) {
        eval(
            "(() => { document.getElementById('probe-frame')?.remove(); window.probeSaid = [];"
            " if (!window.probeHeard) { window.probeHeard = true;"
            "   addEventListener('message', (e) => { if (typeof e.data === 'string') "
            "probeSaid.push(e.data); }); }"
            " const frame = document.createElement('iframe');"
            " frame.id = 'probe-frame';"
            " frame.sandbox = 'allow-scripts';"
            " frame.style.cssText = "
            "'position:fixed;left:0;top:0;width:340px;height:200px;border:0;z-index:99';"
            " frame.srcdoc = " +
            tagwise_test::jsString(
                std::string(c.style) +
                R"(<body style="margin:0"><video width=320 height=180 muted preload=auto)"
                R"( src="assets/media/video_sample.webm"><track kind=captions srclang=en label=English default)"
                R"( src="assets/media/video_sample.vtt"></video><script>)"
                R"(const v = document.querySelector("video"), t = v.textTracks[0];)"
                R"(v.addEventListener("loadeddata", () => { v.currentTime = 2; }, {once: true});)"
                R"(v.addEventListener("seeked", () => parent.postMessage("at 2 s, captions " + t.mode, "*"), {once: true});)"
                R"(addEventListener("message", (e) => { t.mode = e.data;)"
                R"( requestAnimationFrame(() => requestAnimationFrame(() => parent.postMessage(e.data, "*"))); });)"
                "</script>") +
            "; document.body.append(frame); return true; })()");
        ASSERT_TRUE(becomes("probeSaid.some((s) => s.startsWith('at 2 s'))"))
            << c.what << ": the film never came to 2 s";
        EXPECT_EQ(eval("probeSaid[0]"), "\"at 2 s, captions showing\"") << c.what;
        // The frame's script sets the track's mode, and answers once the
        // frame has been drawn since (the cue comes with the picture at 2 s,
        // which may take a moment more).
        const auto trackMode = [&](const std::string& mode) {
            eval(
                "probeSaid = []; "
                "document.getElementById('probe-frame').contentWindow.postMessage('" +
                mode + "', '*'); true");
            EXPECT_TRUE(becomes("probeSaid.includes('" + mode + "')")) << c.what << ": " << mode;
            EXPECT_TRUE(tagwise_test::framesDrawn(*browser)) << c.what;
            return shot(320, 180);
        };
        int rows = 0;
        waitFor(
            [&] {
                const wxImage shown = trackMode("showing");
                rows = rowsThatDiffer(shown, trackMode("hidden"));
                return rows >= c.least && rows <= c.most;
            },
            std::chrono::seconds(5));
        EXPECT_GE(rows, c.least) << c.what << ": the caption is " << rows
                                 << " px tall; the lesson's text is " << textSize << " px";
        EXPECT_LE(rows, c.most) << c.what << ": the caption is " << rows << " px tall";
    }
    EXPECT_TRUE(errors.empty()) << errors.front();
}

}  // namespace
