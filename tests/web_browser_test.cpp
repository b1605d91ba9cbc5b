// The lesson view keeps the pages it has shown: a page comes back as it was
// left, and a page whose file changed, or whose load failed, is loaded
// again.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include <wx/frame.h>
#include <wx/panel.h>

#include "gui_support.h"
#include "lesson_scheme.h"
#include "silence_wav.h"
#include "view_script.h"
#include "web_browser.h"
#include "web_browser_test_hooks.h"

namespace {

namespace fs = std::filesystem;
using lesson_view::WebBrowser;
using tagwise_test::waitFor;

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
        tagwise_test::settle();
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
        tagwise_test::settle();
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
    tagwise_test::settle(std::chrono::milliseconds(300));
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

// A page on screen that never stops computing is stopped and says why, in
// words for a beginner; the other pages still show.
TEST_F(KeptPages, aHungPageIsStoppedAndSaysSo) {
    writePage(folder / "a.dat", "a<script>setTimeout(() => { for (;;) {} }, 100);</script>");
    ASSERT_NO_FATAL_FAILURE(open("b"));
    browser->Navigate(path("a"));
    std::string text;
    ASSERT_TRUE(waitFor([&] { return (text = eval("document.body.textContent")).find("never finished") !=
                                     std::string::npos; },
                        std::chrono::seconds(20)))
        << text;
    failed = 0;  // the stopped page reports its load as failed
    ASSERT_NO_FATAL_FAILURE(open("c"));
    EXPECT_EQ(bodyText(), "\"c\"");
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

}  // namespace
