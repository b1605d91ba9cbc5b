// tagwise_bench_probe: starts a program, watches the screen from outside and
// reports how long its web view took to paint a page and how much memory its
// process tree holds. It knows nothing of the program it watches beyond a
// screen rectangle and, for Tagwise, where the section and Next/Previous
// buttons are.
//
//   tagwise_bench_probe --refs DIR --calibrate [--embed] [--go URL] -- command...
//   tagwise_bench_probe --refs DIR [--changes N] [--embed] [--go URL] -- command...
//   tagwise_bench_probe --refs DIR --start-only [--embed] -- command...
//
// Calibration records what the view shows once it has settled: page 1 after
// start, then every other section after it was chosen. A measuring run times
// how long until the view shows such a recorded page: after start, on each
// section's first showing (a tour of all fourteen in an order that jumps far)
// and, with --changes, over further changes by Next, Previous and the section
// buttons; with --start-only only the start and the memory 3 s after it,
// for series of starts. With --embed the probe makes a window at the view's rectangle and
// passes its id where the command says {xid} (surf -e), so both programs paint
// the same area at the same size. With --go a section is chosen by handing
// the embedded window URL, {nn} replaced by the section code, in the
// _SURF_GO property (surf loads it in its one view) instead of a click.
//
// Memory is the PSS of every process started under the probe, however many
// and however they were started: the probe is their subreaper, so helpers
// whose parent went away still count.
//
// Output, one "key value" per line: start_ms, pss_start_kib and
// processes_start (3 s after start), first_ms (one per first showing),
// pss_tour_kib, processes_tour, then with --changes step_ms (Next/Previous)
// and return_ms (a section button to a page shown before), one per change,
// pss_changes_kib, processes_changes.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/XTest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/ipc.h>
#include <sys/prctl.h>
#include <sys/shm.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/processes.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// The main window's layout in client pixels; the window is maximized at 0,0.
constexpr int kViewX = 168, kViewY = 80, kViewWidth = 545, kViewHeight = 449;
constexpr int kSectionCount = 14;
constexpr int kScrollbarStrip = 20;
int sectionButtonX() { return 32 + 117 / 2; }
int sectionButtonY(int section) { return 80 + 32 * (section - 1) + 34 / 2; }
constexpr int kPreviousX = 304 + 117 / 2, kNextX = 440 + 117 / 2, kStepY = 536 + 40 / 2;

// The first showing of every section after section 1: far jumps first, as a
// learner looking for something does, then what is left.
constexpr std::array<int, kSectionCount - 1> kTour{14, 7, 3, 11, 5, 9, 2, 12, 6, 10, 4, 13, 8};

// Memory is read this long after the command was started.
constexpr auto kEarlyMemory = 3s;

[[noreturn]] void fail(const std::string& message) {
    std::fprintf(stderr, "tagwise_bench_probe: %s\n", message.c_str());
    std::exit(2);
}

double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

struct Frame {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;  // 0x00RRGGBB

    // A view that has painted nothing yet is one flat colour.
    bool isFlat() const {
        for (std::uint32_t p : pixels)
            if (p != pixels.front()) return false;
        return true;
    }

    // Pixels of the page's content that differ. The strip along the right
    // edge is left out: scroll bars come and go there for seconds after a
    // load, on their own timers, in both programs, and their fading edge
    // reaches a few pixels further in than the bar.
    std::size_t differingPixels(const Frame& other) const {
        if (other.width != width || other.height != height) return pixels.size();
        const int contentWidth = width - kScrollbarStrip;
        std::size_t n = 0;
        for (int row = 0; row < height; ++row) {
            const std::uint32_t* a = &pixels[std::size_t(row) * width];
            const std::uint32_t* b = &other.pixels[std::size_t(row) * width];
            for (int col = 0; col < contentWidth; ++col) n += a[col] != b[col];
        }
        return n;
    }

    void save(const fs::path& file) const {
        std::ofstream out(file, std::ios::binary);
        out << "P6\n" << width << ' ' << height << "\n255\n";
        for (std::uint32_t p : pixels) {
            const char rgb[3] = {char(p >> 16), char(p >> 8), char(p)};
            out.write(rgb, 3);
        }
        if (!out) fail("cannot write " + file.string());
    }

    static Frame load(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        std::string magic;
        int maximum = 0;
        Frame f;
        in >> magic >> f.width >> f.height >> maximum;
        in.get();
        if (!in || magic != "P6" || maximum != 255) fail("not a reference image: " + file.string());
        f.pixels.resize(std::size_t(f.width) * f.height);
        for (std::uint32_t& p : f.pixels) {
            unsigned char rgb[3];
            in.read(reinterpret_cast<char*>(rgb), 3);
            p = (std::uint32_t(rgb[0]) << 16) | (std::uint32_t(rgb[1]) << 8) | rgb[2];
        }
        if (!in) fail("truncated reference image: " + file.string());
        return f;
    }
};

// Reads a screen rectangle through shared memory: a grab of the view costs
// well under a millisecond, so polling hardly slows the X server down.
class Screen {
public:
    Screen(Display* display, int x, int y, int width, int height)
        : m_display(display), m_x(x), m_y(y), m_width(width), m_height(height) {
        if (!XShmQueryExtension(display)) fail("the X server has no MIT-SHM");
        const int screen = DefaultScreen(display);
        m_image = XShmCreateImage(display, DefaultVisual(display, screen), DefaultDepth(display, screen),
                                  ZPixmap, nullptr, &m_shm, width, height);
        // Depth 24 in 32-bit pixels, as Xvfb -screen 0 WxHx24 gives.
        if (!m_image || m_image->bits_per_pixel != 32) fail("needs a 24-bit screen with 32-bit pixels");
        m_shm.shmid = shmget(IPC_PRIVATE, std::size_t(m_image->bytes_per_line) * height, IPC_CREAT | 0600);
        if (m_shm.shmid < 0) fail("shmget failed");
        m_shm.shmaddr = m_image->data = static_cast<char*>(shmat(m_shm.shmid, nullptr, 0));
        m_shm.readOnly = False;
        XShmAttach(display, &m_shm);
        XSync(display, False);
        shmctl(m_shm.shmid, IPC_RMID, nullptr);  // freed once both sides detach
    }

    ~Screen() {
        XShmDetach(m_display, &m_shm);
        XDestroyImage(m_image);
        shmdt(m_shm.shmaddr);
    }

    Frame grab() {
        XShmGetImage(m_display, DefaultRootWindow(m_display), m_image, m_x, m_y, AllPlanes);
        Frame f{m_width, m_height, std::vector<std::uint32_t>(std::size_t(m_width) * m_height)};
        for (int row = 0; row < m_height; ++row) {
            const auto* line =
                reinterpret_cast<const std::uint32_t*>(m_image->data + std::size_t(row) * m_image->bytes_per_line);
            std::uint32_t* out = &f.pixels[std::size_t(row) * m_width];
            for (int col = 0; col < m_width; ++col) out[col] = line[col] & 0xFFFFFF;
        }
        return f;
    }

private:
    Display* m_display;
    int m_x, m_y, m_width, m_height;
    XImage* m_image = nullptr;
    XShmSegmentInfo m_shm{};
};

// The process and every descendant. Zombies are left out: they hold no
// memory.
std::vector<pid_t> processTree(pid_t root) {
    std::vector<pid_t> tree;
    for (std::int64_t pid : platform::processTree(root))
        if (pid == root || platform::isRunning(pid)) tree.push_back(pid_t(pid));
    return tree;
}

std::optional<long> pssKib(pid_t pid) {
    std::ifstream rollup("/proc/" + std::to_string(pid) + "/smaps_rollup");
    for (std::string key; rollup >> key;) {
        long value = 0;
        if (key == "Pss:" && rollup >> value) return value;
        rollup.ignore(1 << 16, '\n');
    }
    return std::nullopt;
}

// CPU time used so far, in clock ticks.
long cpuTicks(pid_t pid) {
    const std::optional<platform::ProcessStat> stat = platform::statOf(pid);
    return stat ? long(stat->userTicks + stat->systemTicks) : 0;
}

struct Options {
    fs::path refs;
    bool calibrate = false;
    bool embed = false;
    std::string go;
    int changes = 0;
    double settleSeconds = 2;
    double timeoutSeconds = 30;
    std::size_t tolerance = 0;
    bool verbose = false;
    bool startOnly = false;
    std::vector<std::string> command;
};

class Probe {
public:
    explicit Probe(Options options) : m_options(std::move(options)) {
        m_display = XOpenDisplay(nullptr);
        if (!m_display) fail("cannot open the display");
        int event, error, major, minor;
        if (!XTestQueryExtension(m_display, &event, &error, &major, &minor)) fail("the X server has no XTEST");
        m_screen.emplace(m_display, kViewX, kViewY, kViewWidth, kViewHeight);
        m_embedInfo = XInternAtom(m_display, "_XEMBED", False);
        m_goAtom = XInternAtom(m_display, "_SURF_GO", False);
        m_utf8Atom = XInternAtom(m_display, "UTF8_STRING", False);
        // Every process the program starts stays below the probe, even one
        // whose parent ends: it is counted, and ended with the rest.
        if (prctl(PR_SET_CHILD_SUBREAPER, 1) != 0) fail("cannot become a subreaper");
    }

    ~Probe() {
        stop();
        m_screen.reset();
        XCloseDisplay(m_display);
    }

    int run() {
        if (m_options.embed) makeEmbedder();
        fs::create_directories(m_options.refs);
        // Park the pointer where it hovers over nothing in the view.
        XTestFakeMotionEvent(m_display, -1, 4, 4, 0);
        XSync(m_display, False);
        return m_options.calibrate ? calibrate() : measure();
    }

private:
    fs::path referenceFile(int section) const {
        char name[32];
        std::snprintf(name, sizeof name, "section-%02d.ppm", section);
        return m_options.refs / name;
    }

    void start() {
        std::vector<std::string> args = m_options.command;
        for (std::string& a : args)
            if (a == "{xid}") a = std::to_string(m_embedder);
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        m_started = Clock::now();
        if (posix_spawnp(&m_pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
            fail("cannot start " + args[0]);
    }

    // The program's processes: everything below the probe.
    std::vector<pid_t> programTree() const {
        std::vector<pid_t> tree = processTree(getpid());
        tree.erase(tree.begin());
        return tree;
    }

    // Ends the whole tree: the helpers would end with their parent anyway,
    // but the next run must not share the machine with them.
    void stop() {
        if (m_pid <= 0) return;
        kill(m_pid, SIGKILL);
        waitpid(m_pid, nullptr, 0);
        m_pid = -1;
        const auto end = Clock::now() + 5s;
        for (std::vector<pid_t> rest = programTree(); !rest.empty(); rest = programTree()) {
            if (Clock::now() > end)
                for (pid_t p : rest) kill(p, SIGKILL);
            while (waitpid(-1, nullptr, WNOHANG) > 0) {
            }
            std::this_thread::sleep_for(10ms);
        }
        while (waitpid(-1, nullptr, WNOHANG) > 0) {
        }
    }

    void checkRunning() {
        int status = 0;
        if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
            m_pid = -1;
            fail("the program ended early (status " + std::to_string(status) + ")");
        }
    }

    // A window at the view's rectangle for a program that paints into a
    // given window (XEmbed); the probe maps and sizes what it puts there.
    void makeEmbedder() {
        XSetWindowAttributes a{};
        a.override_redirect = True;
        a.background_pixel = WhitePixel(m_display, DefaultScreen(m_display));
        a.event_mask = SubstructureNotifyMask;
        m_embedder = XCreateWindow(m_display, DefaultRootWindow(m_display), kViewX, kViewY, kViewWidth,
                                   kViewHeight, 0, CopyFromParent, InputOutput, CopyFromParent,
                                   CWOverrideRedirect | CWBackPixel | CWEventMask, &a);
        XMapRaised(m_display, m_embedder);
        XSync(m_display, False);
    }

    void handleEvents() {
        while (XPending(m_display)) {
            XEvent e;
            XNextEvent(m_display, &e);
            Window client = 0;
            if (e.type == CreateNotify && e.xcreatewindow.parent == m_embedder) client = e.xcreatewindow.window;
            if (e.type == ReparentNotify && e.xreparent.parent == m_embedder) client = e.xreparent.window;
            if (client) m_client = client;
            // The client may size itself afterwards; the embedder has the last word.
            if (e.type == ConfigureNotify && e.xconfigure.window != m_embedder &&
                (e.xconfigure.width != kViewWidth || e.xconfigure.height != kViewHeight ||
                 e.xconfigure.x != 0 || e.xconfigure.y != 0)) {
                XMoveResizeWindow(m_display, e.xconfigure.window, 0, 0, kViewWidth, kViewHeight);
                XFlush(m_display);
                continue;
            }
            if (!client) continue;
            XMoveResizeWindow(m_display, client, 0, 0, kViewWidth, kViewHeight);
            XMapRaised(m_display, client);
            // XEMBED_EMBEDDED_NOTIFY, then XEMBED_WINDOW_ACTIVATE: the client
            // now knows its embedder and behaves as a focused window.
            for (long message : {0L, 1L}) {
                XEvent m{};
                m.xclient.type = ClientMessage;
                m.xclient.window = client;
                m.xclient.message_type = m_embedInfo;
                m.xclient.format = 32;
                m.xclient.data.l[0] = CurrentTime;
                m.xclient.data.l[1] = message;
                m.xclient.data.l[3] = long(m_embedder);
                XSendEvent(m_display, client, False, NoEventMask, &m);
            }
            XFlush(m_display);
        }
    }

    // Polls the view until `done` accepts what it shows; returns the frame.
    template <typename Done>
    Frame waitForView(Done done, const char* what) {
        const auto end = Clock::now() + std::chrono::duration<double>(m_options.timeoutSeconds);
        for (;;) {
            if (m_options.embed) handleEvents();
            Frame f = m_screen->grab();
            if (done(f)) return f;
            if (Clock::now() > end) {
                f.save(m_options.refs / "timeout.ppm");
                fail(std::string("timed out waiting for ") + what + " (last frame in timeout.ppm)");
            }
            checkRunning();
            std::this_thread::sleep_for(1ms);
        }
    }

    // The view once it has painted something and stayed the same for a
    // second, and differs from `before`.
    Frame settled(const Frame* before, const char* what) {
        Frame last;
        auto since = Clock::now();
        return waitForView(
            [&](const Frame& f) {
                if (f.differingPixels(last) != 0) {
                    last = f;
                    since = Clock::now();
                    return false;
                }
                return !f.isFlat() && (!before || f.differingPixels(*before) != 0) &&
                       Clock::now() - since >= 1s;
            },
            what);
    }

    Frame showing(const Frame& reference, const char* what) {
        const auto from = Clock::now();
        std::size_t last = SIZE_MAX;
        return waitForView(
            [&](const Frame& f) {
                const std::size_t differing = f.differingPixels(reference);
                if (m_options.verbose && differing != last)
                    std::fprintf(stderr, "  %7.1f ms: %zu pixels differ\n", millisecondsSince(from), differing);
                last = differing;
                return differing <= m_options.tolerance;
            },
            what);
    }

    // A click as a hand makes it: the pointer arrives, rests, then presses
    // and releases. Returns when the release has reached the X server: the
    // program acts on the release, so a change is timed from there.
    Clock::time_point click(int x, int y) {
        XTestFakeMotionEvent(m_display, -1, x, y, 0);
        XSync(m_display, False);
        std::this_thread::sleep_for(20ms);
        XTestFakeButtonEvent(m_display, 1, True, 0);
        XSync(m_display, False);
        std::this_thread::sleep_for(5ms);
        XTestFakeButtonEvent(m_display, 1, False, 0);
        XSync(m_display, False);
        return Clock::now();
    }

    void park() {
        XTestFakeMotionEvent(m_display, -1, 4, 4, 0);
        XSync(m_display, False);
    }

    // Until the program has finished what it does on its own (loading in
    // the background, say): the whole tree used less than 5% of a core over
    // the last `window`, or after `limit` whatever it is then.
    void waitUntilIdle(std::chrono::milliseconds window, std::chrono::seconds limit) {
        const double busy = sysconf(_SC_CLK_TCK) * 0.05 * window.count() / 1000.0;
        const auto end = Clock::now() + limit;
        auto ticks = [&] {
            long total = 0;
            for (pid_t p : programTree()) total += cpuTicks(p);
            return total;
        };
        long before = ticks();
        while (Clock::now() < end) {
            std::this_thread::sleep_for(window);
            checkRunning();
            const long now = ticks();
            if (now - before < busy) return;
            before = now;
        }
    }

    // Memory once the program is idle: a second of rest, at most 30 s.
    void reportSettledMemory(const char* suffix) {
        std::this_thread::sleep_for(std::chrono::duration<double>(m_options.settleSeconds));
        waitUntilIdle(1000ms, 30s);
        reportMemory(suffix);
    }

    void reportMemory(const char* suffix) {
        checkRunning();
        long total = 0;
        const std::vector<pid_t> tree = programTree();
        for (pid_t p : tree) {
            const std::optional<long> pss = pssKib(p);
            if (pss) total += *pss;
            if (m_options.verbose)
                std::fprintf(stderr, "  %d %s %ld KiB\n", int(p), platform::commandName(p).c_str(), pss.value_or(-1));
        }
        std::printf("pss_%s_kib %ld\nprocesses_%s %zu\n", suffix, total, suffix, tree.size());
        std::fflush(stdout);
    }

    // Chooses a section as a learner does, or as surf is told to; returns
    // when the request has reached the X server.
    Clock::time_point choose(int section) {
        if (m_options.go.empty()) return click(sectionButtonX(), sectionButtonY(section));
        if (!m_client) fail("the embedded program made no window");
        std::string url = m_options.go;
        char code[3];
        std::snprintf(code, sizeof code, "%02d", section);
        for (std::size_t at; (at = url.find("{nn}")) != std::string::npos;)
            url.replace(at, 4, code);
        XChangeProperty(m_display, m_client, m_goAtom, m_utf8Atom, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(url.data()), int(url.size()));
        XSync(m_display, False);
        return Clock::now();
    }

    // Next or Previous. Clicks on the same button come faster than GTK's
    // double-click time: every other one lands 20 pixels aside, beyond its
    // double-click distance, so each is a click of its own.
    Clock::time_point step(bool forward) {
        m_aside = !m_aside;
        return click((forward ? kNextX : kPreviousX) + (m_aside ? 20 : 0), kStepY);
    }

    int calibrate() {
        start();
        Frame previous = settled(nullptr, "the first page");
        previous.save(referenceFile(1));
        // Backwards from the last, so that every page follows one that differs from it.
        for (int section = kSectionCount; section >= 2; --section) {
            choose(section);
            park();
            previous = settled(&previous, "a section page");
            previous.save(referenceFile(section));
        }
        return 0;
    }

    int measure() {
        std::vector<Frame> pages;
        for (int section = 1; section <= kSectionCount; ++section)
            pages.push_back(Frame::load(referenceFile(section)));

        start();
        showing(pages[0], "the first page");
        std::printf("start_ms %.1f\n", millisecondsSince(m_started));
        std::fflush(stdout);
        std::this_thread::sleep_until(m_started + kEarlyMemory);
        reportMemory("start");
        if (m_options.startOnly) return 0;

        // Each first showing starts from a program at rest, as when a
        // learner has read the page before.
        for (int section : kTour) {
            waitUntilIdle(250ms, 3s);
            const auto chosen = choose(section);
            showing(pages[section - 1], "a section shown for the first time");
            std::printf("first_ms %.2f\n", millisecondsSince(chosen));
        }
        std::fflush(stdout);
        reportSettledMemory("tour");
        if (m_options.changes <= 0 || !m_options.go.empty()) return 0;

        // Back and forth through the sections with Next and Previous, and
        // every fourth change a section button to another page, chosen by a
        // fixed sequence so that every run makes the same changes.
        int current = kTour.back();
        bool forward = true;
        unsigned sequence = 1;
        for (int i = 0; i < m_options.changes; ++i) {
            int next = 0;
            Clock::time_point chosen;
            if (i % 4 == 3) {
                sequence = sequence * 1103515245u + 12345u;
                next = int((sequence >> 16) % (kSectionCount - 1)) + 1;
                if (next >= current) ++next;
                chosen = choose(next);
            } else {
                if (current == kSectionCount) forward = false;
                if (current == 1) forward = true;
                next = current + (forward ? 1 : -1);
                chosen = step(forward);
            }
            showing(pages[next - 1], "a section page");
            std::printf("%s %.2f\n", i % 4 == 3 ? "return_ms" : "step_ms",
                        millisecondsSince(chosen));
            current = next;
        }
        std::fflush(stdout);
        reportSettledMemory("changes");
        return 0;
    }

    Options m_options;
    Display* m_display = nullptr;
    std::optional<Screen> m_screen;
    Atom m_embedInfo = 0;
    Window m_embedder = 0;
    Window m_client = 0;
    Atom m_goAtom = 0;
    Atom m_utf8Atom = 0;
    bool m_aside = false;
    pid_t m_pid = -1;
    Clock::time_point m_started;
};

Options parse(int argc, char** argv) {
    Options o;
    int i = 1;
    auto value = [&](const char* name) -> std::string {
        if (i + 1 >= argc) fail(std::string(name) + " needs a value");
        return argv[++i];
    };
    for (; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--") {
            o.command.assign(argv + i + 1, argv + argc);
            break;
        }
        if (a == "--refs") o.refs = value("--refs");
        else if (a == "--calibrate") o.calibrate = true;
        else if (a == "--embed") o.embed = true;
        else if (a == "--go") o.go = value("--go");
        else if (a == "--changes") o.changes = std::stoi(value("--changes"));
        else if (a == "--settle") o.settleSeconds = std::stod(value("--settle"));
        else if (a == "--timeout") o.timeoutSeconds = std::stod(value("--timeout"));
        else if (a == "--tolerance") o.tolerance = std::stoul(value("--tolerance"));
        else if (a == "--verbose") o.verbose = true;
        else if (a == "--start-only") o.startOnly = true;
        else fail("unknown option " + a);
    }
    if (o.refs.empty() || o.command.empty()) fail("usage: tagwise_bench_probe --refs DIR [options] -- command...");
    if (!o.go.empty() && !o.embed) fail("--go needs --embed");
    return o;
}

}  // namespace

int main(int argc, char** argv) {
    Probe probe(parse(argc, argv));
    return probe.run();
}
