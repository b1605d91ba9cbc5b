// The lesson view keeps the pages it has shown: a page comes back as it was
// left, and a page whose file changed, or whose load failed, is loaded
// again.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/panel.h>

#include "gui_support.h"
#include "lesson_view/hang_watch.h"
#include "lesson_view/lesson_scheme.h"
#include "lesson_view/web_browser.h"
#include "lesson_view/web_browser_test_hooks.h"
#include "platform/process_times.h"
#include "platform/processes.h"
#include "silence_wav.h"
#include "view_script.h"

namespace {

namespace fs = std::filesystem;
using lesson_view::WebBrowser;
using tagwise_test::waitFor;

// The lesson kit beside the pages in `folder`, as the program ships it.
void copyKit(const fs::path& folder) {
    fs::create_directories(folder / "assets");
    for (const char* kit : {"lesson.js", "lesson.css", "loop-guard.js"})
        fs::copy_file(fs::path(TAGWISE_APP_DIR) / "assets" / kit, folder / "assets" / kit);
}

void writePage(const fs::path& file, const std::string& body) {
    std::ofstream(file) << "<!DOCTYPE html><html><head><title>t</title></head><body>" << body
                        << "<p id=\"end\" style=\"margin-top:2000px\">end</p></body></html>";
}

class KeptPages : public ::testing::Test {
public:
    static void SetUpTestSuite() {
        frame = new wxFrame(nullptr, wxID_ANY, "kept pages");
        frame->SetClientSize(700, 500);
        frame->Show();
    }
    static void TearDownTestSuite() {
        frame->Destroy();
        EXPECT_TRUE(waitFor([] { return !wxTheApp->IsScheduledForDestruction(frame); }));
    }

    void SetUp() override {
        folder =
            fs::temp_directory_path() /
            ("tagwise-kept-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
        for (const char* name : {"a", "b", "c"})
            writePage(folder / (std::string(name) + ".dat"), name);
        panel = new wxPanel(frame, wxID_ANY, {0, 0}, {700, 500});
        browser = WebBrowser::create(panel, {0, 0}, {545, 449}, folder.string());
        lesson_view::testHooks(*browser).onLoadFinished([this](bool ok) { (ok ? loaded : failed) += 1; });
    }
    void TearDown() override {
        browser.reset();
        panel->Destroy();
        // What the views' ends set going.
        EXPECT_TRUE(waitFor([] { return !wxTheApp->Pending(); }));
        fs::remove_all(folder);
    }

    std::string path(const char* name) const {
        return (folder / (std::string(name) + ".dat")).string();
    }

    void open(const char* name) {
        const int before = loaded + failed;
        browser->Navigate(path(name));
        ASSERT_TRUE(waitFor([&] { return loaded + failed > before; }))
            << name << " never reported its load";
        ASSERT_EQ(failed, 0) << name << " failed to load";
    }

    std::string eval(const std::string& script) {
        return tagwise_test::evalInView(*browser, script).value_or("(script failed)");
    }

    std::string bodyText() { return eval("document.body.firstChild.textContent"); }

    // While a test hangs a page on purpose, the watchdog's bound is a
    // second, so that the test does not sit out the program's own: how long
    // that is, the hang watch's table tells without a display (and BusyPage
    // end to end). The bounds are the program's own again once it is over.
    void hangQuickly() {
        using namespace std::chrono_literals;
        lesson_view::testHooks(*browser).setHangLimits(1s, 1s);
    }
    void hangAsUsual() {
        using std::chrono::duration_cast;
        using std::chrono::milliseconds;
        lesson_view::testHooks(*browser).setHangLimits(
            duration_cast<milliseconds>(lesson_view::HangWatch::kAwaitedLimit),
            duration_cast<milliseconds>(lesson_view::HangWatch::kUnawaitedLimit));
    }

    // Shows `name`, a page that hangs, until the view has stopped it and
    // says so, in words for a beginner.
    void showUntilStopped(const char* name, std::chrono::seconds timeout) {
        hangQuickly();
        browser->Navigate(path(name));
        std::string text;
        ASSERT_TRUE(waitFor([&] { return (text = eval("document.body.textContent")).find("never finished") !=
                                         std::string::npos; },
                            timeout))
            << text;
        hangAsUsual();
        failed = 0;  // the stopped page reports its load as failed
    }

    // The text of the labels the view shows in its own place; nothing while
    // it shows a page.
    std::string wordsShown() {
        auto* stack = static_cast<GtkWidget*>(browser->window()->GetHandle());
        GtkWidget* shown = GTK_IS_STACK(stack) ? gtk_stack_get_visible_child(GTK_STACK(stack)) : nullptr;
        std::string words;
        collectLabels(shown, words);
        return words;
    }

    // The text of the labels drawn at or below `widget`, a line each.
    static void collectLabels(GtkWidget* widget, std::string& words) {
        if (!widget || !gtk_widget_is_drawable(widget)) return;
        if (GTK_IS_LABEL(widget)) words += std::string(gtk_label_get_text(GTK_LABEL(widget))) + "\n";
        if (!GTK_IS_CONTAINER(widget)) return;
        GList* children = gtk_container_get_children(GTK_CONTAINER(widget));
        for (GList* c = children; c; c = c->next) collectLabels(GTK_WIDGET(c->data), words);
        g_list_free(children);
    }

    static inline wxFrame* frame = nullptr;
    wxPanel* panel = nullptr;
    fs::path folder;
    std::unique_ptr<WebBrowser> browser;
    int loaded = 0;
    int failed = 0;
};

TEST_F(KeptPages, playersPauseWhenTheirPageIsLeft) {
    tagwise_test::writeSilence(folder / "silence.wav", 5);
    writePage(folder / "a.dat", "a<audio src=\"silence.wav\" loop muted></audio>");
    ASSERT_NO_FATAL_FAILURE(open("a"));
    eval("document.querySelector('audio').play(); true");
    ASSERT_TRUE(waitFor([&] {
        return eval("document.querySelector('audio').currentTime > 0.3") == "true";
    })) << "the player never started";
    ASSERT_NO_FATAL_FAILURE(open("b"));
    ASSERT_NO_FATAL_FAILURE(open("a"));
    // What the page does on coming back (its handlers, the engine's players
    // taken up again) it has done before it draws.
    ASSERT_TRUE(tagwise_test::framesDrawn(*browser));
    EXPECT_EQ(eval("document.querySelector('audio').paused"), "true")
        << "the player started again with page a";
}

// A page whose load failed is loaded again when it is next shown, even
// though its file looks as before: here a link that led out of the folder
// (refused) and then to a file inside it of the same size and time.
TEST_F(KeptPages, aFailedPageIsTriedAgain) {
    const fs::path outside = folder.string() + "-outside";
    fs::create_directories(outside);
    writePage(outside / "a.dat", "a");
    writePage(folder / "real-a.dat", "a");
    fs::last_write_time(folder / "real-a.dat", fs::last_write_time(outside / "a.dat"));
    fs::remove(folder / "a.dat");
    fs::create_symlink(outside / "a.dat", folder / "a.dat");
    browser->Navigate(path("a"));
    ASSERT_TRUE(waitFor([&] { return failed == 1; })) << "a link out of the folder was served";
    failed = 0;
    ASSERT_NO_FATAL_FAILURE(open("b"));
    fs::remove(folder / "a.dat");
    fs::create_symlink(folder / "real-a.dat", folder / "a.dat");
    const int before = loaded;
    browser->Navigate(path("a"));
    ASSERT_TRUE(waitFor([&] { return loaded > before; }));
    EXPECT_EQ(bodyText(), "\"a\"");
    fs::remove_all(outside);
}

// A page that hangs is stopped, however little processor time its hang
// takes: one that computes without end, one that asks alert() without end
// (on screen, waiting for a learner who does not answer; or put away, where
// the view answers at once). On screen, it says why, in words for a
// beginner; the other pages still show. (What else counts as a hang, the
// hang watch's own table tells, without a display.)
struct HangCase {
    const char* name;
    const char* script;
    bool putAway;  // the learner chose b while a's script ran
};

void PrintTo(const HangCase& c, std::ostream* out) {
    *out << c.name;
}

class HungPage : public KeptPages, public ::testing::WithParamInterface<HangCase> {};

TEST_P(HungPage, isStopped) {
    writePage(folder / "a.dat", std::string("a<script>'use strict'; setTimeout(() => { ") + GetParam().script +
                                    " }, 100);</script>");
    auto& hooks = lesson_view::testHooks(*browser);
    int stops = 0;
    hooks.onEngineStopped([&] { stops += 1; });
    ASSERT_NO_FATAL_FAILURE(open("b"));
    if (GetParam().putAway) {
        ASSERT_NO_FATAL_FAILURE(open("a"));
        hangQuickly();
        browser->Navigate(path("b"));
        ASSERT_TRUE(waitFor([&] { return stops > 0; }, std::chrono::seconds(20))) << "never stopped";
        hangAsUsual();
        EXPECT_TRUE(tagwise_test::becomesInView(*browser, "document.body.firstChild.textContent === 'b'"));
    } else {
        ASSERT_NO_FATAL_FAILURE(showUntilStopped("a", std::chrono::seconds(20)));
    }
    ASSERT_NO_FATAL_FAILURE(open("c"));
    EXPECT_EQ(bodyText(), "\"c\"");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HungPage,
    ::testing::Values(HangCase{"computesWithoutEnd", "for (;;) {}", false},
                      HangCase{"alertsWithoutEnd", "for (;;) alert('again');", false},
                      HangCase{"alertsWithoutEndPutAway", "for (;;) alert('again');", true}),
    [](const auto& info) { return std::string(info.param.name); });

// How long a busy page may keep the engine: a page the learner has just
// chosen that blocks for five seconds has not come up, and is stopped; a
// computation of five seconds that starts once the page has been up for a
// while is nobody's wait, and runs to its end. A test that gives the
// watchdog more room (as the page tests do, for a busy machine) has it.
struct BusyCase {
    const char* name;
    const char* script;
    bool stopped;
    int hangLimitSeconds = 0;  // both of the watchdog's bounds; 0: the program's own
};

void PrintTo(const BusyCase& c, std::ostream* out) {
    *out << c.name;
}

class BusyPage : public KeptPages, public ::testing::WithParamInterface<BusyCase> {};

TEST_P(BusyPage, isStoppedOnlyWhenTheLearnerWaits) {
    writePage(folder / "a.dat", std::string("a<script>const busy = () => { const end = Date.now() + 5000; "
                                            "while (Date.now() < end) {} document.title = 'done'; }; ") +
                                    GetParam().script + "</script>");
    auto& hooks = lesson_view::testHooks(*browser);
    if (const std::chrono::seconds limit(GetParam().hangLimitSeconds); limit.count()) hooks.setHangLimits(limit, limit);
    int stops = 0;
    hooks.onEngineStopped([&] { stops += 1; });
    ASSERT_NO_FATAL_FAILURE(open("b"));
    browser->Navigate(path("a"));
    // Its first stop tells: what follows one (the page loaded again, then
    // why it was stopped) HungPage shows.
    ASSERT_TRUE(waitFor([&] { return stops > 0 || eval("document.title") == "\"done\""; },
                        std::chrono::seconds(40)));
    EXPECT_EQ(stops > 0, GetParam().stopped) << stops << " stops";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BusyPage,
    ::testing::Values(BusyCase{"whileItComesUp", "busy();", true},
                      BusyCase{"longAfterItCameUp", "addEventListener('load', () => setTimeout(busy, 3000));", false},
                      BusyCase{"whileItComesUpGivenMoreRoom", "busy();", false, 20}),
    [](const auto& info) { return std::string(info.param.name); });

// The web processes of the engine: the test's children that run WebKit's
// web process, by their executable.
std::vector<pid_t> webProcesses() {
    std::vector<pid_t> found;
    for (std::int64_t pid : platform::childrenOf(platform::currentProcess()))
        if (platform::executableName(pid) == "WebKitWebProcess") found.push_back(pid_t(pid));
    return found;
}

// How much of a processor the engine's web processes had, all their
// threads together, over the next half second (which the view lives through).
double webProcessesShare() {
    using namespace std::chrono_literals;
    const auto total = [] {
        std::chrono::microseconds time(0);
        for (pid_t pid : webProcesses()) time += platform::timeOnProcessor(pid).value_or(std::chrono::microseconds(0));
        return std::chrono::duration<double>(time).count();
    };
    const double before = total();
    const auto start = std::chrono::steady_clock::now();
    waitFor([] { return false; }, 500ms);
    return (total() - before) / std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Holds the engine's web processes stopped, as a machine too busy to give
// them the processor would, for as long as it lives.
class Starved {
public:
    Starved() : m_pids(webProcesses()) {
        for (pid_t pid : m_pids) kill(pid, SIGSTOP);
    }
    ~Starved() { resume(); }
    void resume() {
        for (pid_t pid : std::exchange(m_pids, {})) kill(pid, SIGCONT);
    }
    bool any() const { return !m_pids.empty(); }

private:
    std::vector<pid_t> m_pids;
};

// A page whose web process gets no time at all (a busy machine) for longer
// than the watchdog's bound is slow, not hung: the page just chosen is not
// stopped, and comes up once the machine lets it. (A page long up is not
// either; the hang watch's table tells that without a display.)
TEST_F(KeptPages, aStarvedPageComingUpIsNotStopped) {
    using namespace std::chrono_literals;
    auto& hooks = lesson_view::testHooks(*browser);
    hooks.setHangLimits(1s, 1s);
    int stops = 0;
    hooks.onEngineStopped([&] { stops += 1; });
    ASSERT_NO_FATAL_FAILURE(open("b"));
    const int before = loaded;
    browser->Navigate(path("a"));
    Starved starved;
    ASSERT_TRUE(starved.any()) << "no web process found";
    EXPECT_FALSE(waitFor([&] { return stops > 0; }, 4s)) << "stopped while starved";
    starved.resume();
    ASSERT_TRUE(waitFor([&] { return loaded > before; }));
    EXPECT_EQ(bodyText(), "\"a\"");
    EXPECT_EQ(stops, 0);
}

// A web engine that cannot start at all, as on a machine whose graphics
// are broken, is not started over and over: its web process aborts at
// once, the view reloads once, then stops trying and says so in its own
// words where the lesson would be, and the machine goes quiet. Each section
// chosen then is one more try. (With no driver for the graphics library
// to find, WebKit's web process aborts as it starts.)
class EngineThatCannotStart : public KeptPages {
public:
    void SetUp() override {
        if (const char* value = getenv(kVariable)) before = value;
        setenv(kVariable, "/nonexistent", 1);
        KeptPages::SetUp();
    }
    void TearDown() override {
        KeptPages::TearDown();
        if (before)
            setenv(kVariable, before->c_str(), 1);
        else
            unsetenv(kVariable);
    }

private:
    static constexpr const char* kVariable = "__EGL_VENDOR_LIBRARY_DIRS";
    std::optional<std::string> before;
};

TEST_F(EngineThatCannotStart, isTriedOnceMoreEachTimeASectionIsChosenAndSaysSo) {
    using namespace std::chrono_literals;
    int ends = 0;  // of a web process: each one started has ended
    lesson_view::testHooks(*browser).onEngineStopped([&] { ends += 1; });
    browser->Navigate(path("a"));
    std::string words;
    ASSERT_TRUE(waitFor([&] { return !(words = wordsShown()).empty(); }, 10s))
        << "no words in the view's place; " << ends << " web processes ended meanwhile";
    EXPECT_NE(words.find("could not start"), std::string::npos) << words;
    EXPECT_LE(ends, 3);
    int given = ends;
    EXPECT_FALSE(waitFor([&] { return ends > given || !webProcesses().empty(); }, 2s))
        << "the engine was started again: " << ends - given << " more ended";

    // The same section again, then another: one try each, and the words again.
    for (const char* name : {"a", "b"}) {
        SCOPED_TRACE(name);
        given = ends;
        browser->Navigate(path(name));
        ASSERT_TRUE(waitFor([&] { return ends > given; }, 10s)) << "not tried again";
        EXPECT_TRUE(waitFor([&] { return !wordsShown().empty(); }, 5s));
        EXPECT_FALSE(waitFor([&] { return ends > given + 1 || !webProcesses().empty(); }, 2s))
            << ends - given << " tries";
        EXPECT_EQ(ends, given + 1);
    }
}

// An engine that ends while it shows only our own page saying why a page
// was stopped (here killed from outside, as a crash would end it) cannot
// be blamed on a lesson: it is left stopped, with the view's own words,
// until a section is chosen, which then shows as usual.
TEST_F(KeptPages, anEngineThatEndsWhileItSaysWhyAPageWasStoppedWaitsForASection) {
    using namespace std::chrono_literals;
    writePage(folder / "hang.dat", "hang<script>setTimeout(() => { for (;;) {} }, 100);</script>");
    ASSERT_NO_FATAL_FAILURE(open("a"));
    ASSERT_NO_FATAL_FAILURE(showUntilStopped("hang", 20s));
    int ends = 0;
    lesson_view::testHooks(*browser).onEngineStopped([&] { ends += 1; });
    const std::vector<pid_t> running = webProcesses();
    ASSERT_FALSE(running.empty());
    for (pid_t pid : running) platform::killProcess(pid);
    ASSERT_TRUE(waitFor([&] { return !wordsShown().empty(); }, 10s)) << ends << " web processes ended";
    EXPECT_FALSE(waitFor([&] { return ends > 1 || !webProcesses().empty(); }, 2s))
        << "the engine was started again: " << ends << " ended";
    EXPECT_EQ(failed, 1) << "the page's end is its load's failure";
    failed = 0;
    ASSERT_NO_FATAL_FAILURE(open("b"));
    EXPECT_EQ(bodyText(), "\"b\"");
    EXPECT_EQ(wordsShown(), "");
}

// A byte range of a lesson file is answered with just those bytes, as a
// player seeking in a file asks for it; the folder's types come along.
TEST_F(KeptPages, fileServedWithRangesAndTypes) {
    std::ofstream(folder / "digits.txt") << "0123456789";
    std::ofstream(folder / "style.css") << "p{}";
    ASSERT_NO_FATAL_FAILURE(open("a"));
    eval("window.answers = []; Promise.all(["
         "fetch('digits.txt', {headers: {Range: 'bytes=2-4'}}).then((r) => r.text().then((t) => "
         "[r.status, r.headers.get('Content-Range'), t].join())),"
         "fetch('style.css').then((r) => r.headers.get('Content-Type')),"
         "fetch('a.dat').then((r) => r.headers.get('Content-Type'))"
         "]).then((a) => { window.answers = a; }); true");
    ASSERT_TRUE(waitFor([&] { return eval("window.answers.length") == "3"; }));
    EXPECT_EQ(eval("window.answers[0]"), "\"206,bytes 2-4/10,234\"");
    EXPECT_EQ(eval("window.answers[1]"), "\"text/css\"");
    EXPECT_EQ(eval("window.answers[2]"), "\"text/html\"");
}

// What a page may ask of the machine beyond its view, the lessons never
// use: each request is refused, each feature absent.
struct RefusedCase {
    const char* name;
    const char* script;  // sets window.answer, now or once answered
    const char* answer;  // as JSON
};

void PrintTo(const RefusedCase& c, std::ostream* out) {
    *out << c.name;
}

class Refused : public KeptPages, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(Refused, whatTheLessonsDoNotUse) {
    ASSERT_NO_FATAL_FAILURE(open("a"));
    eval(std::string("window.answer = null; try { ") + GetParam().script +
         " } catch (e) { window.answer = e.name; } true");
    ASSERT_TRUE(tagwise_test::becomesInView(*browser, "window.answer !== null")) << "never answered";
    EXPECT_EQ(eval("window.answer"), GetParam().answer);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Refused,
    ::testing::Values(
        RefusedCase{"notifications", "Notification.requestPermission().then((a) => { window.answer = a; });",
                    "\"denied\""},
        RefusedCase{"geolocation",
                    "navigator.geolocation.getCurrentPosition(() => { window.answer = 'granted'; },"
                    " (e) => { window.answer = e.code; });",
                    "1"},
        RefusedCase{"cameraAndMicrophone", "window.answer = typeof navigator.mediaDevices;", "\"undefined\""},
        RefusedCase{"peerConnections", "window.answer = typeof RTCPeerConnection;", "\"undefined\""},
        RefusedCase{"scriptClipboard", "window.answer = typeof navigator.clipboard;", "\"undefined\""}),
    [](const auto& info) { return std::string(info.param.name); });

// The longest message of the labels drawn inside the view shown, its own
// parts included (where WebKit shows an alert), in characters.
std::size_t longestLabelInView(WebBrowser& browser) {
    auto* stack = static_cast<GtkWidget*>(browser.window()->GetHandle());
    std::size_t longest = 0;
    struct Walk {
        static void at(GtkWidget* widget, gpointer data) {
            auto& most = *static_cast<std::size_t*>(data);
            if (GTK_IS_LABEL(widget))
                most = std::max<std::size_t>(most, g_utf8_strlen(gtk_label_get_text(GTK_LABEL(widget)), -1));
            if (GTK_IS_CONTAINER(widget)) gtk_container_forall(GTK_CONTAINER(widget), &Walk::at, data);
        }
    };
    if (GTK_IS_STACK(stack)) Walk::at(gtk_stack_get_visible_child(GTK_STACK(stack)), &longest);
    return longest;
}

// An alert or question with more text than GTK lays out in a moment is
// answered at once, as if dismissed, before anything is drawn; one at the
// bound shows and waits for the learner.
struct DialogCase {
    const char* name;
    const char* script;  // an expression that asks
    const char* answer;  // window.answer afterwards, as JSON
    std::size_t shown;   // the message's length on screen, 0 for none
};

void PrintTo(const DialogCase& c, std::ostream* out) {
    *out << c.name;
}

class LongDialog : public KeptPages, public ::testing::WithParamInterface<DialogCase> {};

TEST_P(LongDialog, isAnsweredBeforeItIsDrawn) {
    ASSERT_NO_FATAL_FAILURE(open("a"));
    eval(std::string("window.answer = null; setTimeout(() => { window.answer = String(") + GetParam().script +
         "); }, 0); true");
    if (GetParam().shown) {
        EXPECT_TRUE(waitFor([&] { return longestLabelInView(*browser) == GetParam().shown; }, std::chrono::seconds(5)))
            << longestLabelInView(*browser);
        return;  // the page waits for the learner, and answers no script
    }
    EXPECT_TRUE(tagwise_test::becomesInView(*browser, "window.answer !== null", std::chrono::seconds(5)))
        << "still waiting: " << longestLabelInView(*browser) << " characters shown";
    EXPECT_EQ(longestLabelInView(*browser), 0u);
    EXPECT_EQ(eval("window.answer"), GetParam().answer);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LongDialog,
    ::testing::Values(DialogCase{"alertAtTheBound", "alert('A'.repeat(10000))", "", 10000},
                      DialogCase{"alertPastTheBound", "alert('A'.repeat(10001))", "\"undefined\"", 0},
                      DialogCase{"confirm", "confirm('A'.repeat(1e6))", "\"false\"", 0},
                      DialogCase{"prompt", "prompt('A'.repeat(1e6))", "\"null\"", 0},
                      DialogCase{"promptWithALongAnswer", "prompt('?', 'A'.repeat(1e6))", "\"null\"", 0}),
    [](const auto& info) { return std::string(info.param.name); });

// The view never stays on anything but its page: a document made in memory
// that the page, or a URI dropped on it, puts in the view's place is left
// for the page again, loaded anew (where no answer is ever decided on, as
// for about:blank), or refused as it is answered (data:, blob:); choosing
// the page then shows it. In a frame of the page such documents stay, and
// the page with them.
struct StrayCase {
    const char* name;
    std::function<void(KeptPages&)> act;  // while page a is shown
    bool anew;                            // a is loaded again, or kept as it was
    const char* frameLoaded = nullptr;    // what tells that a frame of a has loaded
};

void PrintTo(const StrayCase& c, std::ostream* out) {
    *out << c.name;
}

class Stray : public KeptPages, public ::testing::WithParamInterface<StrayCase> {};

// What a script of page a does.
std::function<void(KeptPages&)> pageRuns(const std::string& script) {
    return [script](KeptPages& test) { tagwise_test::evalInView(*test.browser, script + "; true"); };
}

TEST_P(Stray, viewComesBackToItsPage) {
    using namespace std::chrono_literals;
    ASSERT_NO_FATAL_FAILURE(open("a"));
    eval("window.mark = 42; true");
    GetParam().act(*this);
    const std::string page = "document.body && document.body.firstChild && document.body.firstChild.textContent === 'a'";
    if (GetParam().frameLoaded) {
        EXPECT_TRUE(tagwise_test::becomesInView(*browser, GetParam().frameLoaded)) << "the frame never loaded";
    }
    if (GetParam().anew) {
        EXPECT_TRUE(tagwise_test::becomesInView(*browser, "window.mark === undefined && " + page, 5s))
            << lesson_view::testHooks(*browser).url();
    } else {
        EXPECT_FALSE(waitFor([&] { return eval("window.mark === 42 && " + page) != "true"; }, 1500ms))
            << "the page was left for " << lesson_view::testHooks(*browser).url();
    }
    const std::string url = lesson_view::testHooks(*browser).url();
    EXPECT_TRUE(url.ends_with("/a.dat")) << url;
    ASSERT_NO_FATAL_FAILURE(open("b"));
    ASSERT_NO_FATAL_FAILURE(open("a"));
    EXPECT_EQ(bodyText(), "\"a\"");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Stray,
    ::testing::Values(
        StrayCase{"aboutBlank", pageRuns("location.href = 'about:blank'"), true},
        StrayCase{"aboutSrcdoc", pageRuns("location.href = 'about:srcdoc'"), true},
        StrayCase{"droppedAboutBlank",
                  [](KeptPages& test) {
                      auto* stack = static_cast<GtkWidget*>(test.browser->window()->GetHandle());
                      webkit_web_view_load_uri(WEBKIT_WEB_VIEW(gtk_stack_get_visible_child(GTK_STACK(stack))),
                                               "about:blank");
                  },
                  true},
        StrayCase{"dataUrl", pageRuns("location.href = 'data:text/html,<p>elsewhere'"), false},
        StrayCase{"blobUrl",
                  pageRuns("location.href = URL.createObjectURL(new Blob(['<p>elsewhere'], {type: 'text/html'}))"),
                  false},
        StrayCase{"aFrameGoesToData",
                  pageRuns("const f = document.createElement('iframe'); f.onload = () => { window.frameLoaded = true; };"
                           " f.src = 'data:text/html,<p>in a frame'; document.body.append(f)"),
                  false, "window.frameLoaded"},
        StrayCase{"aFrameGoesToAboutBlank",
                  pageRuns("const f = document.createElement('iframe'); f.srcdoc = '<p>x'; document.body.append(f);"
                           " f.onload = () => { f.onload = () => { window.frameLoaded = true; };"
                           " f.contentWindow.location.href = 'about:blank'; }"),
                  false, "window.frameLoaded && document.querySelector('iframe').contentDocument.URL === 'about:blank'"}),
    [](const auto& info) { return std::string(info.param.name); });

// A page out of sight that leaves itself for about:blank is loaded again
// when it is next shown.
TEST_F(KeptPages, aPageThatLeftItselfOutOfSightComesBackWhenShown) {
    // Once: loaded again, it stays.
    writePage(folder / "a.dat",
              "a<script>if (!sessionStorage.left) setTimeout(() => { sessionStorage.left = 1;"
              " location.href = 'about:blank'; }, 200);</script>");
    writePage(folder / "b.dat", "b<script>setTimeout(() => { window.later = true; }, 600);</script>");
    ASSERT_NO_FATAL_FAILURE(open("a"));
    ASSERT_NO_FATAL_FAILURE(open("b"));
    ASSERT_TRUE(tagwise_test::becomesInView(*browser, "window.later")) << "a's time to leave never passed";
    ASSERT_NO_FATAL_FAILURE(open("a"));
    EXPECT_EQ(bodyText(), "\"a\"");
}

// A page that leaves itself each time it loads is not loaded over and over:
// it is stopped, says why, and is tried once more when chosen again.
TEST_F(KeptPages, aPageThatAlwaysLeavesItselfIsStopped) {
    using namespace std::chrono_literals;
    writePage(folder / "a.dat", "a<script>location.href = 'about:blank';</script>");
    const std::string stopped = "document.title === 'Stopped' && document.body.textContent.includes('kept leaving')";
    for (const char* other : {"b", "c"}) {
        SCOPED_TRACE(other);
        failed = 0;
        browser->Navigate(path("a"));
        // The stopped page reports its load as failed.
        ASSERT_TRUE(waitFor([&] { return failed > 0; }, 10s)) << "never stopped";
        ASSERT_TRUE(tagwise_test::becomesInView(*browser, stopped)) << lesson_view::testHooks(*browser).url();
        const int loads = loaded + failed;
        EXPECT_FALSE(waitFor([&] { return loaded + failed > loads; }, 1s)) << "loaded again";
        EXPECT_EQ(eval(stopped), "true");
        failed = 0;
        ASSERT_NO_FATAL_FAILURE(open(other));
        EXPECT_EQ(bodyText(), "\"" + std::string(other) + "\"");
    }
}

TEST_F(KeptPages, focusMovesWithThePageShown) {
    ASSERT_NO_FATAL_FAILURE(open("a"));
    browser->focus();
    ASSERT_TRUE(waitFor([&] { return lesson_view::testHooks(*browser).hasFocus(); }));
    ASSERT_NO_FATAL_FAILURE(open("b"));
    EXPECT_TRUE(lesson_view::testHooks(*browser).hasFocus());
}

// A new page takes the view made ready for it: the page is the first thing
// that view ever held, so going back in its history leaves it where it is.
TEST_F(KeptPages, aPageInTheViewMadeReadyHasNothingToGoBackTo) {
    auto& hooks = lesson_view::testHooks(*browser);
    ASSERT_NO_FATAL_FAILURE(open("a"));
    ASSERT_TRUE(waitFor([&] { return hooks.viewReadyForNextPage(); })) << "no view was made ready";
    ASSERT_NO_FATAL_FAILURE(open("b"));
    EXPECT_FALSE(hooks.viewReadyForNextPage()) << "b did not take the view made ready";
    eval("window.mark = 42; history.back(); true");
    EXPECT_FALSE(waitFor([&] { return eval("window.mark") != "42"; }, std::chrono::milliseconds(1500)))
        << "b left its view: " << hooks.url();
    EXPECT_EQ(bodyText(), "\"b\"");
}

// The view made ready for the next page is made in the engine's web
// process: when that process has been stopped, another is made ready once
// the page on screen is up again, and the next new page takes it.
TEST_F(KeptPages, aViewIsMadeReadyAgainAfterTheEngineWasStopped) {
    auto& hooks = lesson_view::testHooks(*browser);
    writePage(folder / "hang.dat", "hang<script>setTimeout(() => { for (;;) {} }, 100);</script>");
    ASSERT_NO_FATAL_FAILURE(open("a"));
    ASSERT_TRUE(waitFor([&] { return hooks.viewReadyForNextPage(); })) << "no view was made ready";
    ASSERT_NO_FATAL_FAILURE(showUntilStopped("hang", std::chrono::seconds(20)));
    EXPECT_TRUE(waitFor([&] { return hooks.viewReadyForNextPage(); })) << "no view was made ready again";
    ASSERT_NO_FATAL_FAILURE(open("b"));
    EXPECT_FALSE(hooks.viewReadyForNextPage()) << "b did not take the view made ready";
    EXPECT_EQ(bodyText(), "\"b\"");
}

// The view for the next page is made once the page on screen is up, never
// while a page the learner has just chosen loads: both are the web
// process's work, and the page chosen comes first. Here b is chosen as soon
// as a is up, and takes a while to come up.
TEST_F(KeptPages, noViewIsMadeReadyWhileAPageChosenComesUp) {
    auto& hooks = lesson_view::testHooks(*browser);
    writePage(folder / "b.dat", "b<script>const end = Date.now() + 500; while (Date.now() < end) {}</script>");
    ASSERT_NO_FATAL_FAILURE(open("a"));
    const int before = loaded;
    browser->Navigate(path("b"));
    bool readyMeanwhile = false;
    ASSERT_TRUE(waitFor([&] {
        readyMeanwhile = readyMeanwhile || hooks.viewReadyForNextPage();
        return loaded > before;
    }));
    EXPECT_FALSE(readyMeanwhile) << "a view was made ready while b came up";
    EXPECT_TRUE(waitFor([&] { return hooks.viewReadyForNextPage(); })) << "no view was made ready after b";
}

// A view brought to the front loads once it has been drawn; one that cannot
// be drawn, its window hidden, loads all the same.
TEST_F(KeptPages, aPageChosenWhileTheWindowIsHiddenLoads) {
    ASSERT_NO_FATAL_FAILURE(open("a"));
    struct ShownAgain {
        ~ShownAgain() { frame->Show(); }
    } shownAgain;
    frame->Hide();
    ASSERT_NO_FATAL_FAILURE(open("b"));
    ASSERT_NO_FATAL_FAILURE(open("c"));
    EXPECT_EQ(bodyText(), "\"c\"");
}

// What happens to page a while the learner is on page b, and whether a then
// comes back as it was left (scrolled, with its script state) or anew.
struct Disturbance {
    const char* name;
    std::function<void(KeptPages&)> act;        // runs while a is shown
    std::function<void(KeptPages&)> meanwhile;  // runs while b is shown
    bool kept;
    const char* text;  // a's first line afterwards
};

void PrintTo(const Disturbance& d, std::ostream* out) {
    *out << d.name;
}

class KeptPageComesBack : public KeptPages, public ::testing::WithParamInterface<Disturbance> {};

TEST_P(KeptPageComesBack, asLeftOrAnew) {
    const Disturbance& d = GetParam();
    ASSERT_NO_FATAL_FAILURE(open("a"));
    eval("window.mark = 42; scrollTo(0, 500); true");
    if (d.act) {
        ASSERT_NO_FATAL_FAILURE(d.act(*this));
    }
    ASSERT_NO_FATAL_FAILURE(open("b"));
    if (d.meanwhile) d.meanwhile(*this);
    ASSERT_NO_FATAL_FAILURE(open("a"));

    const std::string url = lesson_view::testHooks(*browser).url();
    EXPECT_TRUE(url.substr(0, url.find('#')).ends_with("/a.dat")) << url;
    EXPECT_EQ(bodyText(), d.text);
    EXPECT_EQ(eval("window.mark === 42 && scrollY === 500"), d.kept ? "true" : "false");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, KeptPageComesBack,
    ::testing::Values(Disturbance{"untouched", nullptr, nullptr, true, "\"a\""},
                      Disturbance{"jumpWithinThePage",
                                  [](KeptPages& t) {
                                      t.eval("location.hash = 'end'; scrollTo(0, 500); true");
                                  },
                                  nullptr, true, "\"a\""},
                      Disturbance{"fileRewritten", nullptr,
                                  [](KeptPages& t) { writePage(t.path("a"), "a, second edition"); },
                                  false, "\"a, second edition\""},
                      Disturbance{"linkElsewhereRefused",
                                  [](KeptPages& t) {
                                      t.eval("location.href = '" + lesson_scheme::urlForPath(t.path("c")) +
                                             "'; true");
                                  },
                                  nullptr, true, "\"a\""}),
    [](const auto& info) { return std::string(info.param.name); });

// A lesson built with the kit: an example, a challenge, a two-question quiz
// and an example that runs scripts, tall enough to scroll.
const char* const kKitPage = R"(<!DOCTYPE html><html lang="en"><head><meta charset="utf-8"><title>k</title>
<script src="assets/lesson.js"></script></head><body>
<div class="tryit" data-height="60"><label for="t1">Try it: one</label><textarea id="t1"><p>one</p></textarea></div>
<div class="challenge" data-challenge><div class="tryit"><label for="t2">Your code</label>
<textarea id="t2"><p>two</p></textarea></div>
<ul class="checks"><li data-has="strong">Make a word strong.</li></ul>
<details class="solution"><summary>A solution</summary><textarea readonly><p><strong>two</strong></p></textarea></details></div>
<section class="quiz">
<fieldset class="question"><legend>1</legend>
<div class="choice" data-correct><label><input type="radio" name="q1"> right</label><p class="why">yes</p></div>
<div class="choice"><label><input type="radio" name="q1"> wrong</label><p class="why">no</p></div></fieldset>
<fieldset class="question"><legend>2</legend>
<div class="choice"><label><input type="radio" name="q2"> wrong</label><p class="why">no</p></div>
<div class="choice" data-correct><label><input type="radio" name="q2"> right</label><p class="why">yes</p></div></fieldset>
</section>
<div class="tryit" data-sandbox="allow-scripts"><label for="t3">Try it: a script</label>
<textarea id="t3"><p>three</p></textarea></div>
<p id="end" style="margin-top:3000px">end</p></body></html>
)";

// An example's code as the learner types it: the kit hears it as input.
std::string typeInto(int example, const std::string& code) {
    return "(() => { const area = document.querySelectorAll('.tryit textarea')[" + std::to_string(example) +
           "]; area.value = " + tagwise_test::jsString(code) +
           "; area.dispatchEvent(new Event('input', {bubbles: true})); return true; })()";
}

// What the learner did in the kit page, as one line: the two examples' code,
// the challenge's state, the quiz's answers and the scroll.
const char* const kWorkSeen =
    "[...document.querySelectorAll('.tryit textarea')].slice(0, 2).map((a) => a.value).join('|') + '|' +"
    " document.querySelector('.challenge').dataset.state + '|' +"
    " [...document.querySelectorAll('.question')].map((q) => q.dataset.answer || '-').join(',') + '|' +"
    " (document.querySelector('.quiz-score') || {}).textContent + '|' + scrollY";
const char* const kWorkDone = "<p>mine</p>|<p><strong>done</strong></p>|passed|wrong,right|"
                              "Answered 2 of 2 questions, 1 correct. "
                              "The first answer you chose for each question is the one counted.|700";
const char* const kWorkFresh = "<p>one</p>|<p>two</p>|open|-,-||0";

// The learner's work in a lesson: what they typed, chose and scrolled to.
// It outlives the engine's web process stopped for a page that hung (the
// process is shared, so every kept page is loaded again), but not a new
// edition of the page's file, nor the page's own reload. (Which load gets
// it back, after a reload, a second stop or a new edition while kept, the
// work store's table tells without a display.)
class LearnersWork : public KeptPages {
public:
    void SetUp() override {
        KeptPages::SetUp();
        copyKit(folder);
        std::ofstream(folder / "k.dat") << kKitPage;
        writePage(folder / "hang.dat", "hang<script>setTimeout(() => { for (;;) {} }, 100);</script>");
    }

    bool becomes(const std::string& condition, std::chrono::milliseconds timeout = std::chrono::seconds(15)) {
        return tagwise_test::becomesInView(*browser, condition, timeout);
    }

    // Opens the kit page and does the learner's work in it.
    void work() {
        ASSERT_NO_FATAL_FAILURE(open("k"));
        ASSERT_TRUE(becomes("document.querySelectorAll('.tryit-result').length === 3"));
        eval(typeInto(0, "<p>mine</p>"));
        eval(typeInto(1, "<p><strong>done</strong></p>"));
        eval("document.querySelectorAll('.question input')[1].click();"
             "document.querySelectorAll('.question input')[3].click(); scrollTo(0, 700); true");
        ASSERT_TRUE(becomes("document.querySelector('.challenge').dataset.state === 'passed'"));
        // Typing into the examples scrolled the page: the learner's last scroll is the one kept.
        eval("scrollTo(0, 700); true");
        ASSERT_EQ(eval(kWorkSeen), std::string("\"") + kWorkDone + "\"");
    }

    // Shows the page that hangs until the view has stopped it and says so:
    // the engine's shared process has been stopped.
    void hangTheEngine() { showUntilStopped("hang", std::chrono::seconds(30)); }

    // Opens the kit page again and waits until its kit has settled.
    void comeBack() {
        ASSERT_NO_FATAL_FAILURE(open("k"));
        ASSERT_TRUE(becomes("document.querySelectorAll('.tryit-result').length === 3 && "
                            "document.readyState === 'complete'"));
    }
};

// A solution looked at and a question's first answer are the learner's
// work too: after the engine was stopped the challenge still says the
// solution was shown, showing it, and the question counts the first answer
// while the last one chosen is checked.
TEST_F(LearnersWork, aSolutionShownAndAFirstAnswerComeBack) {
    ASSERT_NO_FATAL_FAILURE(open("k"));
    ASSERT_TRUE(becomes("document.querySelectorAll('.tryit-result').length === 3"));
    const std::string seen =
        "[document.querySelector('.challenge').dataset.state,"
        " !document.querySelector('.tryit-solution-shown').hidden,"
        " document.querySelector('.question').dataset.answer,"
        " document.querySelectorAll('.question input')[0].checked,"
        " document.querySelector('.quiz-score').textContent.split('.')[0]].join('|')";
    const std::string done = "solution-shown|true|wrong|true|Answered 1 of 2 questions, 0 correct";
    eval("document.querySelector('.tryit-solution').click();"
         " document.querySelectorAll('.question input')[1].click();"
         " document.querySelectorAll('.question input')[0].click(); true");
    ASSERT_TRUE(becomes(seen + " === " + tagwise_test::jsString(done))) << eval(seen);
    ASSERT_NO_FATAL_FAILURE(hangTheEngine());
    ASSERT_NO_FATAL_FAILURE(comeBack());
    EXPECT_TRUE(becomes(seen + " === " + tagwise_test::jsString(done))) << eval(seen);
}

struct WorkCase {
    const char* name;
    std::function<void(LearnersWork&)> meanwhile;  // after the work, before coming back
    const char* seen;
};

void PrintTo(const WorkCase& c, std::ostream* out) {
    *out << c.name;
}

class WorkComesBack : public LearnersWork, public ::testing::WithParamInterface<WorkCase> {};

TEST_P(WorkComesBack, afterTheEngineWasStoppedOnly) {
    ASSERT_NO_FATAL_FAILURE(work());
    ASSERT_NO_FATAL_FAILURE(GetParam().meanwhile(*this));
    ASSERT_NO_FATAL_FAILURE(comeBack());
    const std::string expected = std::string("\"") + GetParam().seen + "\"";
    // The scroll is given back once the page has laid itself out.
    EXPECT_TRUE(waitFor([&] { return eval(kWorkSeen) == expected; }, std::chrono::seconds(3))) << eval(kWorkSeen);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WorkComesBack,
    ::testing::Values(
        WorkCase{"anotherPageHung", [](LearnersWork& t) { t.hangTheEngine(); }, kWorkDone},
        // Put away with workers that never stop, it is stopped out of sight
        // (the engine keeps running the page on screen) and comes back with
        // the work.
        WorkCase{"pageOutOfSightKeptComputing",
                 [](LearnersWork& t) {
                     using namespace std::chrono_literals;
                     t.eval("const code = URL.createObjectURL(new Blob(['for (;;) {}']));"
                            "for (let i = 0; i < 4; ++i) new Worker(code); true");
                     ASSERT_TRUE(waitFor([] { return webProcessesShare() > 2; }, 5s)) << "the workers never ran";
                     const std::vector<pid_t> engine = webProcesses();
                     ASSERT_NO_FATAL_FAILURE(t.open("b"));
                     double share = 0;
                     EXPECT_TRUE(waitFor([&] { return (share = webProcessesShare()) < 0.3; }, 10s))
                         << "still " << share << " processors busy";
                     EXPECT_EQ(webProcesses(), engine) << "the engine was started again";
                 },
                 kWorkDone},
        WorkCase{"fileRewrittenAfterTheStop",
                 [](LearnersWork& t) {
                     t.hangTheEngine();
                     std::ofstream(t.path("k")) << kKitPage << "<!-- second edition -->";
                 },
                 kWorkFresh}),
    [](const auto& info) { return std::string(info.param.name); });

// What a page tells the program of the learner's work is the page's word:
// the program takes it from the page itself and not from a frame inside
// it, and gives it back to the page's own view only. (That it keeps no
// more than a bound of it, the work store's table tells.)
struct ChannelCase {
    const char* name;
    const char* told;  // script run in page a before the engine is stopped
    const char* given;  // what a then hears when it asks, as JSON
};

void PrintTo(const ChannelCase& c, std::ostream* out) {
    *out << c.name;
}

class WorkChannel : public LearnersWork, public ::testing::WithParamInterface<ChannelCase> {};

TEST_P(WorkChannel, keepsWhatThePageItselfSaid) {
    // Pages a and c ask for their work as they start; c is told nothing.
    for (const char* name : {"a", "c"})
        writePage(folder / (std::string(name) + ".dat"),
                  std::string(name) +
                      "<script>window.keep = (text) => document.dispatchEvent(new CustomEvent('tagwise-work', "
                      "{detail: text})); window.kept = null; document.addEventListener('tagwise-work-kept', "
                      "(e) => { window.kept = e.detail; }); "
                      "document.dispatchEvent(new CustomEvent('tagwise-work-wanted'));</script>");
    ASSERT_NO_FATAL_FAILURE(open("a"));
    ASSERT_TRUE(becomes("window.kept === ''")) << "a fresh page was given work";
    eval(GetParam().told);
    ASSERT_TRUE(becomes("window.told"));
    ASSERT_NO_FATAL_FAILURE(open("c"));
    ASSERT_NO_FATAL_FAILURE(hangTheEngine());
    ASSERT_NO_FATAL_FAILURE(open("a"));
    ASSERT_TRUE(becomes("window.kept !== null"));
    EXPECT_EQ(eval("window.kept"), GetParam().given);
    ASSERT_NO_FATAL_FAILURE(open("c"));
    ASSERT_TRUE(becomes("window.kept !== null"));
    EXPECT_EQ(eval("window.kept"), "\"\"") << "c was given another page's work";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WorkChannel,
    ::testing::Values(
        ChannelCase{"givenBack", "keep('mine'); window.told = true;",
                    R"("{\"work\":\"mine\",\"stoppedOnScreen\":false}")"},
        ChannelCase{"notFromAFrame",
                    "keep('mine'); const f = document.createElement('iframe'); f.sandbox = 'allow-scripts';"
                    " f.srcdoc = '<script>document.dispatchEvent(new CustomEvent(\"tagwise-work\", "
                    "{detail: \"theirs\"})); parent.postMessage(1, \"*\");</' + 'script>';"
                    " addEventListener('message', () => { window.told = true; }); document.body.append(f);",
                    R"("{\"work\":\"mine\",\"stoppedOnScreen\":false}")"}),
    [](const auto& info) { return std::string(info.param.name); });

// An example whose code never ends stops the engine while its page is on
// screen: a call that calls itself for ever (a tail call, which takes no
// stack), where no loop guard sees a loop.
// The page comes back with the learner's work, that example's code too,
// waiting for Run instead of hanging again; mended, it runs.
TEST_F(LearnersWork, theHungExampleWaitsWithItsCodeForTheLearner) {
    ASSERT_NO_FATAL_FAILURE(work());
    const std::string loop =
        "<p>three</p><script>'use strict'; function again(n) { return again(n + 1); } again(0);</script>";
    const int before = loaded;
    hangQuickly();
    eval(typeInto(2, loop));
    ASSERT_TRUE(waitFor([&] { return loaded > before; }, std::chrono::seconds(30))) << "never stopped";
    hangAsUsual();
    const std::string held =
        "[...document.querySelectorAll('.tryit-stopped')].some((p) => p.textContent.startsWith('Tagwise had to stop'))";
    ASSERT_TRUE(becomes(held)) << "the example was not held back";
    EXPECT_EQ(eval("document.querySelectorAll('.tryit textarea')[2].value === " + tagwise_test::jsString(loop)),
              "true");
    EXPECT_EQ(eval("document.title"), "\"k\"") << "stopped again: the hung example ran";
    // All but the scroll, which typing into the last example moved.
    const std::string done = kWorkDone;
    // The held example's note can show before the rest of the work is back.
    EXPECT_TRUE(becomes("(" + std::string(kWorkSeen) + ").split('|').slice(0, 5).join('|') === " +
                        tagwise_test::jsString(done.substr(0, done.rfind('|')))))
        << eval(kWorkSeen);

    eval(typeInto(2, "<p>mended</p>"));
    EXPECT_TRUE(becomes("!" + held + " && " + tagwise_test::learnersCodeIn("document.querySelectorAll('.tryit iframe')[2]") +
                        " === '<p>mended</p>'"))
        << eval("document.querySelectorAll('.tryit iframe')[2].srcdoc");
}

// A long lesson whose first screen holds an example and a quiz, with a
// challenge below them and an example far down. Before each frame the page
// notes every part in the view that the engine has parsed whole and the kit
// has not set up yet: a part the learner would see bare, then change.
std::string longKitPage() {
    std::string page = R"(<!DOCTYPE html><html lang="en"><head><meta charset="utf-8"><title>long</title>
<script src="assets/lesson.js"></script>
<script>
window.framesSeen = 0; window.framesWhileParsing = 0; window.bare = [];
requestAnimationFrame(function look() {
    const loading = document.readyState === 'loading';
    for (const part of document.querySelectorAll('[data-challenge], .tryit, .quiz')) {
        let whole = !loading;
        for (let n = part; n && !whole; n = n.parentNode) whole = !!n.nextSibling;
        if (!whole || part.getBoundingClientRect().top >= innerHeight) continue;
        const ready = part.matches('.quiz') ? !!part.querySelector('.quiz-score')
            : part.matches('.tryit') ? !!(part.querySelector('.tryit-run') && part.querySelector('.tryit-result'))
            : part.dataset.state === 'open';
        if (!ready) window.bare.push(window.framesSeen + ': ' + part.className);
    }
    window.framesSeen += 1;
    if (loading) window.framesWhileParsing += 1;
    if (window.framesSeen < 20 || document.readyState !== 'complete') requestAnimationFrame(look);
});
</script></head><body>
<div class="tryit" data-height="60"><label for="t1">Try it: one</label><textarea id="t1" rows="2"><p>one</p>
<p>a line long enough to wrap in the box of the example, so that the kit grows the box by a row</p></textarea></div>
<section class="quiz">
<fieldset class="question"><legend>1</legend>
<div class="choice" data-correct><label><input type="radio" name="q1"> right</label><p class="why">yes</p></div>
<div class="choice"><label><input type="radio" name="q1"> wrong</label><p class="why">no</p></div></fieldset>
</section>
<p>What comes next is below the first screen.</p><p style="height:300px">Room.</p>
<div class="challenge" data-challenge><div class="tryit"><label for="t2">Your code</label>
<textarea id="t2"><p>two</p></textarea></div>
<ul class="checks"><li data-has="strong">Make a word strong.</li></ul>
<details class="solution"><summary>A solution</summary><textarea readonly><p><strong>two</strong></p></textarea></details></div>
)";
    for (int i = 0; i < 3000; ++i)
        page += "<p>Paragraph " + std::to_string(i) + " of the lesson, long enough to take two lines of the view.</p>\n";
    page += R"(<div class="tryit"><label for="t3">Try it: far down</label><textarea id="t3"><p>three</p></textarea></div>
</body></html>
)";
    return page;
}

// A lesson with an example at the top, one halfway down and three at the
// end, each far out of the others' reach: every result frame it loads is
// noted, by its name, in window.framesLoaded.
std::string farKitPage() {
    std::string room;
    for (int i = 0; i < 400; ++i) room += "<p>Paragraph " + std::to_string(i) + " of the lesson.</p>\n";
    const auto example = [](const char* id, const char* label, const char* code) {
        return std::string("<div class=\"tryit\"><label for=\"") + id + "\">" + label + "</label><textarea id=\"" + id +
               "\"><p>" + code + "</p></textarea></div><p class=\"after\">after " + id + "</p>\n";
    };
    return std::string(R"(<!DOCTYPE html><html lang="en"><head><meta charset="utf-8"><title>far</title>
<link rel="stylesheet" href="assets/lesson.css"><script src="assets/lesson.js"></script>
<script>window.framesLoaded = []; document.addEventListener('load', (e) => {
    if (e.target.localName === 'iframe') window.framesLoaded.push(e.target.title); }, true);</script>
</head><body>
)") + example("top", "Try it: top", "top") + room + example("middle", "Try it: middle", "middle") + room +
           example("run", "Try it: run", "run") + example("keys", "Try it: keys", "keys") +
           example("near", "Try it: near", "near") + "</body></html>\n";
}

class LessonKit : public KeptPages {
public:
    void SetUp() override {
        KeptPages::SetUp();
        copyKit(folder);
        std::ofstream(folder / "long.dat") << longKitPage();
        std::ofstream(folder / "far.dat") << farKitPage();
    }

    bool becomes(const std::string& condition) { return tagwise_test::becomesInView(*browser, condition); }

    // The page's parts as the kit left them once it has set them all up and
    // two more frames have been drawn; the results' documents left out,
    // which come as each result nears the view.
    std::string settledParts() {
        eval("window.settledNow = false; true");
        EXPECT_TRUE(becomes("document.readyState === 'complete' && document.querySelectorAll('.quiz-score').length === 1"
                            " && [...document.querySelectorAll('.tryit')].every((box) => box.querySelector('.tryit-result'))"));
        eval("requestAnimationFrame(() => requestAnimationFrame(() => { window.settledNow = true; })); true");
        EXPECT_TRUE(becomes("window.settledNow"));
        return eval("(() => { const body = document.body.cloneNode(true);"
                    " body.querySelectorAll('iframe').forEach((frame) => frame.removeAttribute('srcdoc'));"
                    // A result's height follows its document.
                    " body.querySelectorAll('.tryit-result').forEach((holder) => holder.style.removeProperty('height'));"
                    " return body.innerHTML; })()");
    }
};

// The kit sets up what the first screen shows before that screen is drawn,
// in every frame, also those the engine draws while it still parses a long
// page; the rest comes after, and the page it settles into is the one the
// kit makes when it sets up all at once (as it does for a page the engine
// reloads where the learner left it).
TEST_F(LessonKit, firstScreenIsNeverDrawnBareAndThePageSettlesAsIfSetUpAtOnce) {
    ASSERT_NO_FATAL_FAILURE(open("long"));
    ASSERT_TRUE(becomes("window.framesSeen >= 20 && document.readyState === 'complete'"));
    EXPECT_EQ(eval("window.bare.join('; ')"), "\"\"")
        << "frames drawn while the page was parsed: " << eval("window.framesWhileParsing");
    ASSERT_EQ(eval("[document.querySelector('.tryit'), document.querySelector('.quiz')]"
                   ".every((part) => part.getBoundingClientRect().top < innerHeight)"),
              "true")
        << "the first screen no longer holds an example and a quiz";
    ASSERT_EQ(eval("document.querySelector('[data-challenge]').getBoundingClientRect().top > innerHeight"), "true")
        << "the challenge is no longer below the first screen";
    const std::string inTwoSteps = settledParts();

    const int before = loaded;
    eval("location.reload(); true");
    ASSERT_TRUE(waitFor([&] { return loaded > before; }));
    EXPECT_EQ(settledParts(), inTwoSteps);
}

// A result's frame is made only when the result is first drawn: as its
// example nears the view, or on Run, Ctrl+Enter or typing, whichever comes
// first; until then its room is kept, so that nothing moves when it comes.
TEST_F(LessonKit, aResultFrameIsMadeWhenTheResultIsFirstDrawn) {
    ASSERT_NO_FATAL_FAILURE(open("far"));
    const auto example = [](const char* id) {
        return std::string("document.getElementById('") + id + "').closest('.tryit')";
    };
    const auto frameOf = [&](const char* id) { return example(id) + ".querySelector('iframe')"; };
    const auto drawn = [&](const char* id, const char* code) {
        return "window.framesLoaded.includes('Result: Try it: " + std::string(id) + "') && " +
               tagwise_test::learnersCodeIn(frameOf(id)) + " === '<p>" + code + "</p>'";
    };
    const std::string framesNow = "[...document.querySelectorAll('.tryit iframe')].map((f) => f.title).join()";
    // Where what follows each example starts on the page.
    const std::string places =
        "[...document.querySelectorAll('.after')].map((p) => Math.round(p.getBoundingClientRect().top + scrollY)).join()";

    ASSERT_TRUE(becomes("document.readyState === 'complete' && document.querySelectorAll('.tryit-result').length === 5"));
    ASSERT_TRUE(becomes(drawn("top", "top")));
    ASSERT_EQ(eval("document.getElementById('middle').getBoundingClientRect().top > 3 * innerHeight"), "true")
        << "the middle example is no longer far from the top";
    EXPECT_EQ(eval(framesNow), "\"Result: Try it: top\"") << "results far from the view have frames";
    const std::string before = eval(places);
    EXPECT_EQ(eval(example("near") + ".querySelector('.tryit-result').offsetHeight === " + example("top") +
                   ".querySelector('.tryit-result').offsetHeight"),
              "true")
        << "a result not drawn yet has less room than one drawn";

    struct Step {
        const char* id;
        const char* act;    // script run in the page
        const char* code;   // what the result then shows
        const char* frames; // the frames the page then holds
    };
    const Step steps[] = {
        {"run", "document.getElementById('run').closest('.tryit').querySelector('.tryit-run').click()", "run",
         "Result: Try it: top,Result: Try it: run"},
        {"keys",
         "document.getElementById('keys').dispatchEvent(new KeyboardEvent('keydown', "
         "{key: 'Enter', ctrlKey: true, bubbles: true, cancelable: true}))",
         "keys", "Result: Try it: top,Result: Try it: run,Result: Try it: keys"},
        // Typing scrolls the example into the view, far from the rest.
        {"middle",
         "(() => { const area = document.getElementById('middle'); area.value = '<p>typed</p>';"
         " area.dispatchEvent(new Event('input', {bubbles: true})); })()",
         "typed", "Result: Try it: top,Result: Try it: middle,Result: Try it: run,Result: Try it: keys"},
        {"near", "document.getElementById('near').closest('.tryit').scrollIntoView()", "near",
         "Result: Try it: top,Result: Try it: middle,Result: Try it: run,Result: Try it: keys,Result: Try it: near"},
    };
    for (const Step& step : steps) {
        EXPECT_EQ(eval(frameOf(step.id) + " === null"), "true") << step.id << ": a frame before its result was drawn";
        eval(std::string(step.act) + "; true");
        EXPECT_TRUE(becomes(drawn(step.id, step.code))) << step.id << ": frames " << eval(framesNow);
        EXPECT_EQ(eval(framesNow), "\"" + std::string(step.frames) + "\"") << step.id;
        // Made with its sandbox, which lets only the kit's own script run
        // (the result measuring itself) where the example runs none.
        EXPECT_EQ(eval(frameOf(step.id) + ".getAttribute('sandbox')"), "\"allow-scripts\"") << step.id;
        EXPECT_EQ(eval(frameOf(step.id) + ".srcdoc.startsWith('<meta http-equiv=\"Content-Security-Policy\" content=\"script-src \\'nonce-')"),
                  "true")
            << step.id;
        EXPECT_EQ(eval(places), before) << step.id << ": the page moved as the result came";
    }
}

}  // namespace
