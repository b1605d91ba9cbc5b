// The real program as a learner starts it: copied with its pages into a
// folder of its own, watched and driven from outside through the X server.
#include "x11_program.h"
#include "platform/process_times.h"
#include "platform/processes.h"
#include "silence_wav.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using tagwise_test::output;
using tagwise_test::ProgramWindow;

bool waitFor(const std::function<bool()>& done, std::chrono::milliseconds timeout = 20s) {
    return tagwise_test::waitFor(done, timeout);
}

using tagwise_test::pageColour;
using platform::processTree;


std::uintmax_t residentBytes(pid_t pid) { return platform::residentBytes(pid).value_or(0); }

class Program : public ::testing::Test {
protected:
    void SetUp() override {
        display = XOpenDisplay(nullptr);
        ASSERT_NE(display, nullptr) << "needs a display";
        // A row's name holds a slash: the folder is one, named after it.
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(name.begin(), name.end(), '/', '-');
        copy = std::make_unique<tagwise_test::ProgramCopy>(TAGWISE_EXE, "program-" + name);
        root = copy->root;
        folder = copy->folder;
        home = copy->home;
        runtime = copy->runtime;
        // A session's sound server keeps its folder in the runtime folder,
        // where the sound library looks for it (and would create it, empty,
        // were it missing).
        fs::create_directory(runtime / "pulse");
        fs::permissions(runtime / "pulse", fs::perms::owner_all);
    }

    void TearDown() override {
        copy.reset();
        if (display) XCloseDisplay(display);
    }

    // Starts the program with a C locale and a home folder of its own.
    void start() {
        // A C locale: file names must not go through the locale's encoding.
        tagwise_test::Environment env(home, runtime, {"LANG=C", "LC_ALL=C"}, {"LC_"});
        ASSERT_TRUE(copy->start(env));
    }

    bool exited(int* status = nullptr) { return copy->exited(status); }

    std::vector<ProgramWindow> visibleWindows() { return tagwise_test::visibleProgramWindows(display); }

    std::array<int, 3> pixel(int x, int y) {
        XImage* image = XGetImage(display, DefaultRootWindow(display), x, y, 1, 1, AllPlanes, ZPixmap);
        if (!image) return {-1, -1, -1};
        const unsigned long p = XGetPixel(image, 0, 0);
        XDestroyImage(image);
        return {int((p >> 16) & 255), int((p >> 8) & 255), int(p & 255)};
    }

    // The middle of the lesson view, the window being maximized at 0,0.
    bool showsSection(int n) { return pixel(168 + 272, 80 + 300) == pageColour(n); }

    void click(int x, int y) { output("xdotool mousemove " + std::to_string(x) + " " + std::to_string(y) + " click 1"); }
    void clickSection(int n) { click(32 + 58, 80 + 32 * (n - 1) + 17); }

    // The missing-page message: the one small window titled as the program.
    bool dismissMessage() {
        ProgramWindow box{};
        if (!waitFor([&] {
                for (const ProgramWindow& w : visibleWindows())
                    if (w.width < 788) box = w;
                return box.id != 0;
            }))
            return false;
        output("xdotool windowactivate --sync " + std::to_string(box.id) + " key Return");
        return true;
    }

    // The missing-page message comes up alone, and OK ends the program.
    void expectOnlyTheMessageThenTheEnd() {
        std::vector<ProgramWindow> windows;
        ASSERT_TRUE(waitFor([&] { return !(windows = visibleWindows()).empty(); }));
        std::this_thread::sleep_for(300ms);
        windows = visibleWindows();
        ASSERT_EQ(windows.size(), 1u) << "only the message may be on screen";
        EXPECT_LT(windows[0].width, 788);
        ASSERT_TRUE(dismissMessage());
        int status = -1;
        ASSERT_TRUE(waitFor([&] { return exited(&status); }, 5s)) << "still running after OK";
        EXPECT_TRUE(WIFEXITED(status)) << status;
    }

    Display* display = nullptr;
    std::unique_ptr<tagwise_test::ProgramCopy> copy;
    fs::path root, folder, home, runtime;
};

TEST_F(Program, startsInAFolderWithAnAwkwardNameAndExits) {
    start();
    ASSERT_TRUE(waitFor([&] { return showsSection(1); })) << "section 1 never appeared";
    const std::vector<ProgramWindow> windows = visibleWindows();
    ASSERT_EQ(windows.size(), 1u);
    EXPECT_EQ(windows[0].width, DisplayWidth(display, 0));
    click(440 + 58, 536 + 20);  // Next
    EXPECT_TRUE(waitFor([&] { return showsSection(2); }));
    click(744 + 16, 24 + 16);  // Exit
    int status = -1;
    ASSERT_TRUE(waitFor([&] { return exited(&status); }, 5s));
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

TEST_F(Program, missingFirstPageShowsMessageBeforeAnyWindowThenQuits) {
    fs::remove(folder / "01.dat");
    start();
    expectOnlyTheMessageThenTheEnd();
}

// The lesson view's own part of the program missing: the same message, the
// same end, and no window.
TEST_F(Program, missingViewModuleShowsTheMessageBeforeAnyWindowThenQuits) {
    ASSERT_GT(fs::remove_all(folder / "modules"), 0u);
    start();
    expectOnlyTheMessageThenTheEnd();
}

TEST_F(Program, pageDeletedWhileRunningEndsTheProgramWhenChosen) {
    start();
    ASSERT_TRUE(waitFor([&] { return showsSection(1); }));
    clickSection(4);
    ASSERT_TRUE(waitFor([&] { return showsSection(4); }));
    fs::remove(folder / "05.dat");
    clickSection(5);
    ASSERT_TRUE(dismissMessage());
    ASSERT_TRUE(waitFor([&] { return exited(); }, 5s));
}

// The view's libraries are loaded on a thread of their own while the window
// is built, and both threads take the dynamic loader's lock and GLib's: a
// start that waits for good on one of them shows nothing, now and then.
TEST_F(Program, comesUpEveryTimeItIsStarted) {
    for (int i = 1; i <= 30; ++i) {
        start();
        ASSERT_TRUE(waitFor([&] { return showsSection(1); }, 15s)) << "start " << i << " showed no lesson";
        click(744 + 16, 24 + 16);  // Exit
        ASSERT_TRUE(waitFor([&] { return exited(); }, 5s)) << "start " << i << " did not end";
    }
}

// What a process of the program was started with for `name`; none when unset.
std::optional<std::string> startedWith(pid_t pid, const std::string& name) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/environ", std::ios::binary);
    for (std::string entry; std::getline(in, entry, '\0');)
        if (entry.rfind(name + "=", 0) == 0) return entry.substr(name.size() + 1);
    return std::nullopt;
}

// The engine's processes start with WebKit's slowest-binding library
// preloaded, unless the learner preloads something (a tool, an allocator):
// then every process keeps the learner's preload as it was, and still shows
// the lessons.
TEST_F(Program, theEnginesProcessesPreloadItsSlowestLibraryOnlyWhenTheLearnerPreloadsNothing) {
    const bool systemPreload = fs::exists("/etc/ld.so.preload");
    const std::optional<std::string> ours =
        *TAGWISE_ENGINE_FIRST_LIBRARY && !systemPreload ? std::optional<std::string>(TAGWISE_ENGINE_FIRST_LIBRARY)
                                                        : std::nullopt;
    struct Case {
        std::optional<std::string> learners;
        std::optional<std::string> engines;
    };
    for (const Case& c : {Case{std::nullopt, ours}, Case{"libz.so.1", "libz.so.1"}}) {
        SCOPED_TRACE(c.learners.value_or("(no preload)"));
        std::vector<std::string> overrides = {"LANG=C", "LC_ALL=C"};
        if (c.learners) overrides.push_back("LD_PRELOAD=" + *c.learners);
        tagwise_test::Environment env(home, runtime, overrides, {"LC_", "LD_PRELOAD="});
        ASSERT_TRUE(copy->start(env));
        ASSERT_TRUE(waitFor([&] { return showsSection(1); })) << "section 1 never appeared";
        std::set<std::string> engines;
        for (pid_t p : processTree(copy->pid)) {
            const std::string name = platform::commandName(p);
            if (name.rfind("WebKit", 0) != 0) continue;
            engines.insert(name);
            EXPECT_EQ(startedWith(p, "LD_PRELOAD"), c.engines) << name;
        }
        EXPECT_TRUE(engines.count("WebKitWebProces") && engines.count("WebKitNetworkPr"))
            << engines.size() << " of the engine's processes found";
        EXPECT_EQ(startedWith(copy->pid, "LD_PRELOAD"), c.learners);
        click(744 + 16, 24 + 16);  // Exit
        ASSERT_TRUE(waitFor([&] { return exited(); }, 5s));
    }
}

TEST_F(Program, aSessionWritesNoFile) {
    // The Sound and Video sections play the lessons' media, and take their
    // colour only once both players have started.
    fs::copy(fs::path(TAGWISE_APP_DIR) / "assets", folder / "assets", fs::copy_options::recursive);
    for (const auto& [n, media] : {std::pair{11, "<audio src='assets/media/sound_sample.ogg'></audio>"
                                                 "<audio src='assets/media/sound_sample.mp3'></audio>"},
                                   std::pair{12, "<video src='assets/media/video_sample.webm'></video>"
                                                 "<audio src='assets/media/sound_sample.ogg'></audio>"}}) {
        const auto [r, g, b] = pageColour(n);
        std::ofstream(folder / (tagwise_test::sectionCode(n) + ".dat"))
            << "<!doctype html><html lang=en><meta charset=utf-8><title>" << tagwise_test::sectionCode(n) << "</title>"
            << "<style>html{background:grey}video{width:10px}</style>" << media << "<script>"
            << "const players = [...document.querySelectorAll('audio, video')];"
            << "players.forEach((p) => { p.muted = true; p.loop = true; });"
            // A page waiting out of sight may not play: it starts when shown.
            << "const look = () => {"
            << "  if (!document.hidden) players.forEach((p) => p.paused && p.play().catch(() => {}));"
            << "  if (players.every((p) => p.currentTime > 0)) document.documentElement.style.background ="
            << "    'rgb(" << r << "," << g << "," << b << ")'; else setTimeout(look, 20); }; look();"
            << "</script>";
    }
    const auto listing = [&] {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
        return names;
    };
    const std::set<std::string> before = listing();
    start();
    ASSERT_TRUE(waitFor([&] { return showsSection(1); }));
    for (int n = 2; n <= 14; ++n) {
        clickSection(n);
        ASSERT_TRUE(waitFor([&] { return showsSection(n); })) << n;
    }
    click(304 + 58, 536 + 20);  // Previous
    ASSERT_TRUE(waitFor([&] { return showsSection(13); }));
    const std::vector<std::int64_t> processes = processTree(copy->pid);
    click(744 + 16, 24 + 16);  // Exit
    ASSERT_TRUE(waitFor([&] { return exited(); }, 5s));
    ASSERT_TRUE(waitFor([&] { return std::none_of(processes.begin(), processes.end(), platform::isRunning); }, 2s));
    std::vector<std::string> written;
    for (const auto& entry : fs::recursive_directory_iterator(home))
        if (entry.path() != runtime && entry.path() != runtime / "pulse") written.push_back(entry.path().string());
    std::string list;
    for (const std::string& w : written) list += "\n  " + w;
    EXPECT_TRUE(written.empty()) << "written under HOME:" << list;
    EXPECT_EQ(listing(), before) << "the program folder changed";
}

// Every file under `top` (but the runtime folder and the sound library's
// folder in it, which a session has anyway), with what it holds.
std::map<std::string, std::string> filesUnder(const fs::path& top, const fs::path& runtime) {
    std::map<std::string, std::string> files;
    std::error_code ec;
    for (auto i = fs::recursive_directory_iterator(top, ec); i != fs::recursive_directory_iterator(); i.increment(ec)) {
        if (i->path() == runtime || i->path() == runtime / "pulse") continue;
        std::ifstream in(i->path(), std::ios::binary);
        files[i->path().string()] = i->is_regular_file() ? std::string(std::istreambuf_iterator<char>(in), {}) : "";
    }
    return files;
}

// A page of section `n` of a program copy: its colour, then `body`.
void plantPage(const fs::path& folder, int n, const std::string& body) {
    const auto [r, g, b] = pageColour(n);
    std::ofstream(folder / (tagwise_test::sectionCode(n) + ".dat"))
        << "<!doctype html><html lang=en><meta charset=utf-8><title>" << tagwise_test::sectionCode(n)
        << "</title><style>html{background:rgb(" << r << ',' << g << ',' << b << ")}</style><body>" << body;
}

// Pages that save files with no action of the learner: a link with a
// download attribute, clicked by the page's own script, to a blob named as
// a file the learner has at home, to a new blob and to a data: URL, in the
// page and in a frame of it. Neither the home folder nor the program's own
// gains or changes a file.
TEST_F(Program, pagesDownloadNothing) {
    const std::string save =
        "<script>const save = (href, name) => { const a = document.createElement('a'); a.href = href;"
        " a.download = name; document.body.append(a); a.click(); };";
    const struct {
        int section;
        const char* script;
    } attacks[] = {
        {2, "save(URL.createObjectURL(new Blob(['OVERWRITTEN'])), 'victim.txt');"},
        {3, "save(URL.createObjectURL(new Blob(['NEW'])), 'new-blob.txt');"},
        {4, "save('data:text/plain,NEW', 'new-data.txt');"},
        {5, "const f = document.createElement('iframe'); f.srcdoc = '<a href=\"data:text/plain,NEW\" "
            "download=new-frame.txt>x</a><script>document.querySelector(\"a\").click()</' + 'script>';"
            " document.body.append(f);"},
        // A frame of a file the view cannot show, which a browser offers to save.
        {6, "const f = document.createElement('iframe'); f.src = 'saved.zip'; document.body.append(f);"},
    };
    for (const auto& attack : attacks) plantPage(folder, attack.section, save + attack.script + "</script>");
    std::ofstream(home / "victim.txt") << "the learner's own";
    std::ofstream(folder / "saved.zip") << "PK\x03\x04 not shown in a frame";
    const auto before = [&] { return std::pair{filesUnder(home, runtime), filesUnder(folder, runtime)}; };
    const auto expected = before();
    start();
    ASSERT_TRUE(waitFor([&] { return showsSection(1); }));
    for (const auto& attack : attacks) {
        clickSection(attack.section);
        ASSERT_TRUE(waitFor([&] { return showsSection(attack.section); }, 5s)) << attack.section;
    }
    // A download would be written within moments of its page coming up.
    EXPECT_FALSE(waitFor([&] { return before() != expected; }, 3s));
    click(744 + 16, 24 + 16);  // Exit
    ASSERT_TRUE(waitFor([&] { return exited(); }, 5s));
    const auto after = before();
    for (const auto& [written, was] : {std::pair{after.first, expected.first}, std::pair{after.second, expected.second}})
        for (const auto& [path, content] : written) {
            const auto old = was.find(path);
            EXPECT_TRUE(old != was.end() && old->second == content)
                << path << (old == was.end() ? " was written: " : " was changed: ") << content.substr(0, 40);
        }
}

// A button over the whole lesson view of section `n`, in its colour, that
// runs `onclick` when the learner clicks it.
std::string buttonOverTheView(const std::string& onclick) {
    return "<p>Some text to copy.</p><button style='all:unset;position:fixed;inset:0' onclick=\"" + onclick +
           "\">Click</button>";
}

// A page that takes the pointer on a click (pointer lock) would keep the
// window's own buttons from taking clicks: the view is refused it, the
// sections and Exit answer, and a section chosen shows its page.
TEST_F(Program, aPageCannotTakeThePointer) {
    plantPage(folder, 6, buttonOverTheView("document.body.requestPointerLock()"));
    start();
    ASSERT_TRUE(waitFor([&] { return showsSection(1); }));
    clickSection(6);
    ASSERT_TRUE(waitFor([&] { return showsSection(6); }, 5s));
    click(168 + 272, 80 + 300);
    for (int n : {7, 6, 2}) {
        clickSection(n);
        EXPECT_TRUE(waitFor([&] { return showsSection(n); }, 5s)) << "section " << n << " after the click";
    }
    click(744 + 16, 24 + 16);  // Exit
    EXPECT_TRUE(waitFor([&] { return exited(); }, 5s)) << "Exit did not end the program";
}

// What another program has put on the clipboard stays there when a page
// writes to it on a click; the learner's own copy, made from a click in the
// page, still reaches it.
TEST_F(Program, aPageCannotWriteTheClipboardButTheLearnersCopyDoes) {
    const struct {
        int section;
        const char* onclick;
        bool copies;
    } cases[] = {
        {8, "navigator.clipboard.writeText('from the page')", false},
        {9,
         "const r = document.createRange(); r.selectNodeContents(document.querySelector('p'));"
         " getSelection().removeAllRanges(); getSelection().addRange(r); document.execCommand('copy')",
         true},
    };
    for (const auto& c : cases) plantPage(folder, c.section, buttonOverTheView(c.onclick));
    const Atom clipboard = XInternAtom(display, "CLIPBOARD", False);
    const Window other = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
    start();
    ASSERT_TRUE(waitFor([&] { return showsSection(1); }));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.onclick);
        clickSection(c.section);
        ASSERT_TRUE(waitFor([&] { return showsSection(c.section); }, 5s));
        XSetSelectionOwner(display, clipboard, other, CurrentTime);
        XSync(display, False);
        ASSERT_EQ(XGetSelectionOwner(display, clipboard), other);
        click(168 + 272, 80 + 300);
        EXPECT_EQ(waitFor([&] { return XGetSelectionOwner(display, clipboard) != other; }, 2s), c.copies);
    }
    XDestroyWindow(display, other);
}

// An alert of ten million characters took the window half a minute to lay
// out, frozen: it is answered at once instead, and the window takes clicks
// within a second throughout.
TEST_F(Program, aLongAlertDoesNotHoldTheWindow) {
    // A colour of its own once it is about to ask, drawn before it asks.
    plantPage(folder, 10,
              "<script>setTimeout(() => { document.documentElement.style.background = 'rgb(1, 2, 3)';"
              " requestAnimationFrame(() => requestAnimationFrame(() => alert('A'.repeat(1e7)))); }, 200);"
              "</script>");
    start();
    ASSERT_TRUE(waitFor([&] { return showsSection(1); }));
    // Kept, so that showing it again takes only a moment on a busy machine.
    clickSection(2);
    ASSERT_TRUE(waitFor([&] { return showsSection(2); }, 5s));
    clickSection(10);
    ASSERT_TRUE(waitFor([&] { return pixel(168 + 272, 80 + 300) == std::array<int, 3>{1, 2, 3}; }, 5s));
    // The window manager's ping, answered from the window's loop, over the
    // time the alert takes to arrive and more.
    const std::vector<ProgramWindow> windows = visibleWindows();
    ASSERT_EQ(windows.size(), 1u);
    for (const auto end = std::chrono::steady_clock::now() + 1500ms; std::chrono::steady_clock::now() < end;)
        ASSERT_TRUE(tagwise_test::pingMainLoop(windows[0].id, 1s)) << "the window's loop held up past a second";
    clickSection(2);
    EXPECT_TRUE(waitFor([&] { return showsSection(2); }, 1s)) << "the window did not answer a click in time";
    click(744 + 16, 24 + 16);  // Exit
    EXPECT_TRUE(waitFor([&] { return exited(); }, 5s)) << "Exit did not end the program";
}

// A lesson page coloured as section `n` by its script (`paint(shown)`).
std::string pageOf(int n, const std::string& script) {
    const auto [r, g, b] = pageColour(n);
    return "<!doctype html><html lang=en><meta charset=utf-8><title>" + tagwise_test::sectionCode(n) +
           "</title><style>html{background:grey}</style><script>const shown = 'rgb(" + std::to_string(r) + "," +
           std::to_string(g) + "," + std::to_string(b) + ")'; const paint = (colour) => "
           "{ document.documentElement.style.background = colour; };" + script + "</script>";
}

// An empty file of `size` bytes that takes no room on the disk.
void writeSparse(const fs::path& file, std::uintmax_t size) {
    std::ofstream(file).close();
    fs::resize_file(file, size);
}

// A page asks the lesson scheme for more than any lesson holds, all of a
// huge file, as a byte range and whole: it is refused, and the program
// goes on.
TEST_F(Program, aRequestForAHugeFileIsRefusedAndTheProgramGoesOn) {
    writeSparse(folder / "huge.bin", std::uintmax_t(1) << 40);
    std::ofstream(folder / "06.dat") << pageOf(6, R"(
        Promise.allSettled([fetch('huge.bin', {headers: {Range: 'bytes=0-'}}), fetch('huge.bin')])
            .then((answers) => paint(answers.every((a) => a.status === 'rejected') ? shown : 'red'));)");
    start();
    ASSERT_TRUE(waitFor([&] { return showsSection(1); }));
    clickSection(6);
    int status = 0;
    EXPECT_TRUE(waitFor([&] { return showsSection(6) || exited(&status); }, 20s));
    ASSERT_FALSE(exited(&status)) << "the program ended, status " << status;
    EXPECT_TRUE(showsSection(6)) << "not refused";
    clickSection(2);
    EXPECT_TRUE(waitFor([&] { return showsSection(2); }));
}

// The program's own files lie in the folder it serves: a page that asks for
// the executable or the view's module gets neither, though it gets the
// lesson file beside them.
TEST_F(Program, theProgramsOwnFilesAreNotServed) {
    ASSERT_TRUE(fs::is_regular_file(folder / "modules" / "tagwise-view.so"));
    std::ofstream(folder / "06.dat") << pageOf(6, R"(
        Promise.allSettled([fetch('tagwise'), fetch('modules/tagwise-view.so'), fetch('01.dat')])
            .then(([program, view, lesson]) => paint(program.status === 'rejected' && view.status === 'rejected' &&
                                                     lesson.status === 'fulfilled' ? shown : 'red'));)");
    start();
    ASSERT_TRUE(waitFor([&] { return showsSection(1); }));
    clickSection(6);
    EXPECT_TRUE(waitFor([&] { return showsSection(6); }, 20s)) << "a file of the program was served, or the lesson not";
}

// Ten byte ranges of 200 MB at once, which the page reads as they come: the
// program's own process holds none of them whole, and its main loop keeps
// answering meanwhile.
TEST_F(Program, largeRangesAreStreamedThroughTheProgram) {
    constexpr std::uintmax_t kSize = 200'000'000;
    writeSparse(folder / "big.bin", kSize);
    std::ofstream(folder / "06.dat") << pageOf(6, R"(
        const readAll = async () => {
            const answer = await fetch('big.bin', {headers: {Range: 'bytes=0-'}});
            const reader = answer.body.getReader();
            let length = 0;
            for (let part = await reader.read(); !part.done; part = await reader.read()) length += part.value.length;
            return length;
        };
        Promise.all(Array.from({length: 10}, readAll))
            .then((lengths) => paint(lengths.every((n) => n === )" + std::to_string(kSize) + R"() ? shown : 'red'),
                  () => paint('red'));)");
    start();
    ASSERT_TRUE(waitFor([&] { return showsSection(1); }));
    const std::vector<ProgramWindow> windows = visibleWindows();
    ASSERT_EQ(windows.size(), 1u);
    const std::uintmax_t before = residentBytes(copy->pid);
    std::uintmax_t most = before;
    auto slowest = 0ms;
    clickSection(6);
    const bool done = waitFor([&] {
        most = std::max(most, residentBytes(copy->pid));
        const auto answer = tagwise_test::pingMainLoop(windows[0].id, 10s);
        slowest = std::max(slowest, answer.value_or(10s));
        return showsSection(6) || pixel(168 + 272, 80 + 300) == std::array<int, 3>{255, 0, 0} || exited();
    }, 90s);
    ASSERT_FALSE(exited()) << "the program ended";
    ASSERT_TRUE(done) << "the page never finished reading";
    EXPECT_TRUE(showsSection(6)) << "the page did not read all of every range";
    EXPECT_LT(most - before, std::uintmax_t(150) << 20) << "the program grew from " << (before >> 20) << " MiB";
    EXPECT_LT(slowest, 1000ms) << "the main loop did not answer for so long";
}

// The processor time of a process, all its threads together.
std::chrono::milliseconds processorTime(pid_t pid) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
        platform::timeOnProcessor(pid).value_or(std::chrono::microseconds(0)));
}

// The engine's web process: the child of the program that runs WebKit's pages.
pid_t webProcess(pid_t program) {
    for (pid_t p : processTree(program))
        if (p != program && platform::executableName(p) == "WebKitWebProcess")
            return p;
    return -1;
}

// How much of a processor the process had over the next half second.
double processorShare(pid_t pid) {
    const auto before = processorTime(pid);
    std::this_thread::sleep_for(500ms);
    return double((processorTime(pid) - before).count()) / 500.0;
}

// A page that keeps computing once out of sight is stopped within a few
// seconds of the learner leaving it, without a new engine (the page on
// screen stays as it is), and comes back when chosen again: one with eight
// workers that never stop, one that computes for 2.5 s every 3 s, and one
// whose example (a sandboxed frame with scripts, as a learner's example
// is) starts four workers and computes 900 ms a second. One after another
// in one test: side by side on a busy machine, the three (eight workers,
// four, and bursts) left each other less of it than they must show they take.
TEST_F(Program, aPageOutOfSightThatKeepsComputingIsStopped) {
    struct Case {
        const char* name;
        const char* script;
        double busy;  // processors it keeps busy at least, shown
    };
    const Case cases[] = {
        {"eight workers", "const code = URL.createObjectURL(new Blob(['for (;;) {}']));"
                          "for (let i = 0; i < 8; ++i) new Worker(code);",
         4},
        {"bursts", "setInterval(() => { const end = Date.now() + 2500; while (Date.now() < end) {} }, 3000);", 0.7},
        {"an example's workers",
         "const example = document.createElement('iframe');"
         "example.sandbox = 'allow-scripts';"
         "example.srcdoc = '<script>const code = URL.createObjectURL(new Blob([\\'for (;;) {}\\']));'"
         " + 'for (let i = 0; i < 4; ++i) new Worker(code);'"
         " + 'setInterval(() => { const end = Date.now() + 900; while (Date.now() < end) {} }, 1000);<\\/script>';"
         "document.documentElement.append(example);",
         2},
    };
    for (int n : {6, 7, 8})
        std::ofstream(folder / (tagwise_test::sectionCode(n) + ".dat"))
            << pageOf(n, std::string(cases[n - 6].script) + "paint(shown);");
    start();
    ASSERT_TRUE(waitFor([&] { return showsSection(1); }));
    for (int n : {6, 7, 8}) {
        const Case& c = cases[n - 6];
        SCOPED_TRACE(c.name);
        clickSection(n);
        ASSERT_TRUE(waitFor([&] { return showsSection(n); }));
        const pid_t engine = webProcess(copy->pid);
        ASSERT_GT(engine, 0);
        double busy = 0;
        ASSERT_TRUE(waitFor([&] { return (busy = processorShare(engine)) > c.busy; }, 5s))
            << "the page never computed as it should: " << busy << " processors";
        clickSection(2);
        ASSERT_TRUE(waitFor([&] { return showsSection(2); }));
        const auto left = std::chrono::steady_clock::now();
        // Quiet for a whole second: the bursts rest for half of one.
        double share = 0;
        EXPECT_TRUE(waitFor([&] { return (share = processorShare(engine)) < 0.2 && processorShare(engine) < 0.2; }, 12s))
            << "still " << share << " processors busy";
        EXPECT_LT(std::chrono::steady_clock::now() - left, 10s);
        EXPECT_EQ(webProcess(copy->pid), engine) << "the engine was started again";
        EXPECT_TRUE(showsSection(2));
        // Quiet from now on, so that it does not count in the next case.
        std::ofstream(folder / (tagwise_test::sectionCode(n) + ".dat")) << pageOf(n, "paint(shown);");
        clickSection(n);
        EXPECT_TRUE(waitFor([&] { return showsSection(n); }));
    }
}

// A server on the loopback interface that notes the first line of whatever
// reaches it: a program that works offline never knocks.
class LoopbackServer {
public:
    LoopbackServer() {
        m_socket = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        if (bind(m_socket, reinterpret_cast<sockaddr*>(&address), size) == 0 && listen(m_socket, 16) == 0 &&
            getsockname(m_socket, reinterpret_cast<sockaddr*>(&address), &size) == 0)
            m_port = ntohs(address.sin_port);
        m_thread = std::thread([this] { serve(); });
    }
    ~LoopbackServer() {
        m_stop = true;
        m_thread.join();
        close(m_socket);
    }
    int port() const { return m_port; }
    std::vector<std::string> heard() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_heard;
    }

private:
    void serve() {
        while (!m_stop) {
            pollfd listening{m_socket, POLLIN, 0};
            if (poll(&listening, 1, 50) <= 0) continue;
            const int peer = accept(m_socket, nullptr, nullptr);
            if (peer < 0) continue;
            std::string first = "(connection)";
            pollfd incoming{peer, POLLIN, 0};
            char buffer[512];
            if (poll(&incoming, 1, 500) > 0) {
                const ssize_t n = read(peer, buffer, sizeof buffer);
                if (n > 0) first = std::string(buffer, buffer + n).substr(0, std::string(buffer, buffer + n).find('\r'));
            }
            close(peer);
            std::lock_guard<std::mutex> lock(m_mutex);
            m_heard.push_back(first);
        }
    }

    int m_socket = -1;
    int m_port = 0;
    std::atomic<bool> m_stop{false};
    std::mutex m_mutex;
    std::vector<std::string> m_heard;
    std::thread m_thread;
};

// A page and its examples try every way out: files beside the application
// folder, by file: URL and by the lesson scheme with "../" (picture, script,
// stylesheet, caption track, sound), and the loopback server (picture,
// stylesheet, prefetch, fetch, beacon, WebSocket). The page paints the top
// of the view green when nothing got through, else red with one bit per
// kind of leak in the green channel; a sandboxed example without scripts
// can only show a leak, in red.
std::string boundaryPage(const fs::path& outside, int port) {
    const std::string file = "file://" + outside.string() + "/";
    const std::string up = "../outside/";
    const std::string net = "http://127.0.0.1:" + std::to_string(port) + "/";
    std::string attempts;
    for (const std::string& from : {file, up}) {
        attempts += "<img class=outside src='" + from + "secret.svg'>"
                    "<link rel=stylesheet href='" + from + "secret.css'>"
                    "<script src='" + from + "secret.js'></script>";
    }
    // Checks shared by the page and the scripted example: bits 1 picture,
    // 2 stylesheet, 4 script, 8 caption track, 16 sound.
    const std::string checks = R"(
        async function leaks(file, up, net) {
            const until = (test) => new Promise((done) => {
                const look = () => test() ? done() : setTimeout(look, 20);
                look();
            });
            let found = 0;
            if ([...document.querySelectorAll('img.outside')].some((i) => i.naturalWidth > 0)) found |= 1;
            if (getComputedStyle(document.body).color === 'rgb(255, 0, 0)') found |= 2;
            if (document.documentElement.dataset.leak) found |= 4;
            const video = document.createElement('video');
            const audios = [];
            for (const from of [file, up]) {
                const track = document.createElement('track');
                track.kind = 'captions';
                track.src = from + 'secret.vtt';
                video.append(track);
                const audio = document.createElement('audio');
                audio.preload = 'auto';
                audio.src = from + 'secret.wav';
                audios.push(audio);
            }
            document.body.append(video, ...audios);
            for (const track of video.querySelectorAll('track')) track.track.mode = 'hidden';
            await until(() => [...video.querySelectorAll('track')].every((t) => t.readyState >= 2));
            if ([...video.querySelectorAll('track')].some((t) => t.readyState === 2)) found |= 8;
            await until(() => audios.every((a) => a.error || a.readyState >= 1));
            if (audios.some((a) => a.readyState >= 1)) found |= 16;
            await Promise.allSettled([
                fetch(net + 'fetch'),
                new Promise((done) => {
                    try {
                        const socket = new WebSocket(net.replace('http', 'ws') + 'socket');
                        socket.onerror = socket.onclose = done;
                    } catch (e) { done(); }
                }),
            ]);
            try { navigator.sendBeacon(net + 'beacon', 'x'); } catch (e) {}
            return found;
        })";
    const std::string netMarkup = "<img src='" + net + "picture'><link rel=stylesheet href='" + net +
                                  "stylesheet'><link rel=prefetch href='" + net + "prefetch'>";
    auto srcdoc = [](std::string html) {
        std::string out;
        for (char c : html) out += c == '\'' ? std::string("&#39;") : c == '&' ? std::string("&amp;") : std::string(1, c);
        return out;
    };
    const std::string call = "leaks('" + file + "', '" + up + "', '" + net + "')";
    const std::string scripted = attempts + netMarkup + "<script>" + checks + call +
                                 ".then((found) => parent.postMessage(found, '*'));</script>";
    return "<!doctype html><html lang=en><meta charset=utf-8><title>boundary</title>"
           "<style>html,body{margin:0;background:rgb(128,128,128)}#status{height:200px;background:rgb(128,128,128)}"
           "iframe{border:0;width:200px;height:150px;background:white;vertical-align:top}</style>" +
           attempts + netMarkup + "<div id=status></div><iframe sandbox srcdoc='" + srcdoc(attempts + netMarkup) +
           "'></iframe><iframe sandbox=allow-scripts srcdoc='" + srcdoc(scripted) + "'></iframe>" +
           "<script>" + checks +
           R"(
        const fromExample = new Promise((done) => addEventListener('message', (e) => done(e.data), {once: true}));
        const loaded = new Promise((done) => addEventListener('load', done, {once: true}));
        loaded.then(() => Promise.all([)" + call + R"(, fromExample])).then(([own, example]) => {
            const found = own | (example ? 32 : 0);
            document.getElementById('status').style.background = found ? `rgb(255, ${found}, 0)` : 'rgb(0, 160, 0)';
        });
        </script>)";
}

// Writes what would show a leak beside the application folder: a red
// picture, a stylesheet that turns text red, a script that marks the page,
// a caption track and a sound.
void writeSecrets(const fs::path& outside) {
    fs::create_directories(outside);
    std::ofstream(outside / "secret.svg")
        << "<svg xmlns='http://www.w3.org/2000/svg' width='60' height='60'><rect width='60' height='60' "
           "fill='red'/></svg>";
    std::ofstream(outside / "secret.css") << "body{color:rgb(255,0,0);background:red}";
    std::ofstream(outside / "secret.js") << "document.documentElement.dataset.leak = 'script';";
    std::ofstream(outside / "secret.vtt") << "WEBVTT\n\n00:00.000 --> 00:01.000\nsecret\n";
    tagwise_test::writeSilence(outside / "secret.wav", 0.1);
}

TEST_F(Program, pagesAndExamplesReachNothingOutsideTheFolderAndNoNetwork) {
    LoopbackServer server;
    ASSERT_GT(server.port(), 0);
    writeSecrets(root / "outside");
    std::ofstream(folder / "01.dat") << boundaryPage(root / "outside", server.port());
    start();
    std::array<int, 3> status{};
    ASSERT_TRUE(waitFor([&] {
        status = pixel(168 + 272, 80 + 100);
        return (status[0] == 255 && status[2] == 0) || status == std::array<int, 3>{0, 160, 0};
    }, 30s)) << "the page never finished its checks";
    EXPECT_EQ(status[0], 0) << "leaks (bits: 1 picture, 2 stylesheet, 4 script, 8 track, 16 sound, 32 from the "
                               "scripted example): "
                            << status[1];
    // The example without scripts can only show what reached it.
    XImage* image = XGetImage(display, DefaultRootWindow(display), 168, 80 + 200, 200, 150, AllPlanes, ZPixmap);
    ASSERT_NE(image, nullptr);
    int red = 0;
    for (int y = 0; y < 150; ++y)
        for (int x = 0; x < 200; ++x)
            if ((XGetPixel(image, x, y) & 0xFFFFFF) == 0xFF0000) ++red;
    XDestroyImage(image);
    EXPECT_EQ(red, 0) << "the example without scripts showed something from outside";
    // A beacon may leave after its page moved on: give stragglers a moment.
    waitFor([&] { return !server.heard().empty(); }, 1s);
    std::string heard;
    for (const std::string& line : server.heard()) heard += "\n  " + line;
    EXPECT_TRUE(heard.empty()) << "the loopback server heard:" << heard;
}

// Pages that misbehave harm only themselves: one that never stops
// computing, one that asks alert() without end, one that calls print() and
// one that eats memory. Not chosen, they do nothing; chosen, print() opens
// nothing, the others are stopped, memory stays under the program's bound,
// and every other section still shows. After Exit no process is left. One
// program a row, side by side.
struct BadPage {
    const char* name;
    std::vector<std::pair<int, int>> visits;  // a bad section, then a good one
};
void PrintTo(const BadPage& row, std::ostream* out) { *out << row.name; }

class BadPages : public Program, public ::testing::WithParamInterface<BadPage> {};

TEST_P(BadPages, harmOnlyThemselves) {
    const std::string head = "<!doctype html><html lang=en><meta charset=utf-8><title>bad</title>";
    auto colour = [](int n) {
        const auto [r, g, b] = pageColour(n);
        return "<style>html{background:rgb(" + std::to_string(r) + "," + std::to_string(g) + "," +
               std::to_string(b) + ")}</style>";
    };
    // Paced, so that the test itself never takes the machine far past the bound.
    std::ofstream(folder / "11.dat") << head << colour(11)
                                     << "<script>const kept = []; setInterval(() => "
                                        "kept.push(new Uint8Array(32 << 20).fill(1)), 50);</script>";
    std::ofstream(folder / "12.dat") << head << colour(12) << "<script>print();</script>";
    std::ofstream(folder / "13.dat") << head << colour(13)
                                     << "<script>setTimeout(() => { for (;;) alert('again'); }, 200);</script>";
    std::ofstream(folder / "14.dat") << head << colour(14)
                                     << "<script>setTimeout(() => { for (;;) {} }, 200);</script>";
    start();
    ASSERT_TRUE(waitFor([&] { return showsSection(1); }));
    for (int n = 2; n <= 10; ++n) {
        clickSection(n);
        ASSERT_TRUE(waitFor([&] { return showsSection(n); }, 5s)) << n;
    }

    if (GetParam().visits.empty()) {
        clickSection(12);
        ASSERT_TRUE(waitFor([&] { return showsSection(12); }, 5s));
        EXPECT_FALSE(waitFor([&] { return visibleWindows().size() > 1; }, 2s)) << "a print dialog opened";
    }

    // The bad page, then a good one, which must show within a few seconds;
    // meanwhile the program's processes stay under the bound.
    constexpr std::uintmax_t kBound = std::uintmax_t(3) << 29;  // 1.5 GiB
    std::uintmax_t most = 0;
    auto tree = [&] {
        std::uintmax_t sum = 0;
        for (pid_t p : processTree(copy->pid)) sum += residentBytes(p);
        most = std::max(most, sum);
        return sum;
    };
    for (const auto& [bad, good] : GetParam().visits) {
        clickSection(bad);
        // Long enough for each to do its harm: a hang is noticed after some seconds.
        waitFor([&] { return tree() > kBound; }, 5s);
        clickSection(good);
        EXPECT_TRUE(waitFor([&] { return tree() <= kBound && showsSection(good); }, 10s))
            << "section " << good << " after section " << bad;
        ASSERT_LE(most, kBound) << "after section " << bad;
    }
    EXPECT_EQ(visibleWindows().size(), 1u);

    const std::vector<std::int64_t> processes = processTree(copy->pid);
    click(744 + 16, 24 + 16);  // Exit
    ASSERT_TRUE(waitFor([&] { return exited(); }, 5s));
    EXPECT_TRUE(waitFor([&] { return std::none_of(processes.begin(), processes.end(), platform::isRunning); }, 1s))
        << "a process of the program outlived it";
}

INSTANTIATE_TEST_SUITE_P(Rows, BadPages,
                         ::testing::Values(BadPage{"print", {}}, BadPage{"alertWithoutEnd", {{13, 2}}},
                                           BadPage{"computesWithoutEndChosenTwice", {{14, 3}, {14, 5}}},
                                           BadPage{"eatsMemory", {{11, 4}}}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
