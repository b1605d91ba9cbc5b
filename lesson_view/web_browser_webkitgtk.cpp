// WebBrowser1 on Linux: a WebKitGTK view hosted in the wx window. wxWebView
// 3.2 always uses WebKit's default context, which keeps cookies, caches and
// salt files under the home folder; our own view gets an ephemeral context
// instead, so a session writes nothing to disk.

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include "close_watch_glib.h"
#include "containment_webkitgtk.h"
#include "engine_probe_webkitgtk.h"
#include "engine_settings.h"
#include "hang_watch.h"
#include "learner_texts.h"
#include "navigation_policy_webkitgtk.h"
#include "page_book_webkitgtk.h"
#include "page_record.h"
#include "platform/process_times.h"
#include "platform/processes.h"
#include "restart_policy.h"
#include "script_channels_webkitgtk.h"
#include "watchdog.h"
#include "web_browser.h"
#include "web_browser_test_hooks.h"

namespace lesson_view {

namespace {

// Why the engine's web process stopped, as the view tells it.
StopCause causeOf(WebKitWebProcessTerminationReason reason) {
    switch (reason) {
        case WEBKIT_WEB_PROCESS_EXCEEDED_MEMORY_LIMIT:
            return StopCause::memory;
        case WEBKIT_WEB_PROCESS_TERMINATED_BY_API:
            return StopCause::hung;
        default:
            return StopCause::other;
    }
}

// Each page is loaded when the learner first chooses it, in a view of its
// own, and kept: choosing it again only brings its view to the front, as it
// was left, scrolled and edited, for as long as its file stays the same.
// Nothing is loaded that the learner did not choose, so a page nobody chose
// can do nothing. The kept pages share one web process; a watchdog stops
// that process when it hangs or grows past a bound, so that one bad page
// costs only itself a reload.
//
// A first showing is quick for two reasons. A view for the next new page is
// made in advance, once the page on screen has loaded, and the engine builds
// its page and script world then (most of what a new view costs); it holds
// no document, so it has nothing to do any harm with and no history to go
// back to. And a view brought to the front loads only once it has been
// drawn: its first drawing waits for the web process, which cannot answer
// while the load it was given waits for our scheme to serve the page, and
// the two would wait on each other for half a second.
//
// The pages and their views are the page book's (page_book_webkitgtk.h);
// this joins WebKit's signals and the timers to the rules.
class WebKitBrowser final : public WebBrowser, public WebBrowserTestHooks {
    // The next view is made this long after the page on screen has loaded,
    // so that the page's own examples are drawn first.
    static constexpr guint kSpareAfterMs = 200;

public:
    WebKitBrowser(wxWindow* parent, const wxPoint& position, const wxSize& size,
                  const std::string& folder)
        : m_book(folder, parent, position, size, &WebKitBrowser::wire, this) {
        m_watchdog = g_timeout_add(HangWatch::kLookPeriod.count(), &WebKitBrowser::watch, this);
    }

    ~WebKitBrowser() override {
        if (m_report) g_source_remove(m_report);
        if (m_spareTimer) g_source_remove(m_spareTimer);
        g_source_remove(m_watchdog);
    }

    void Navigate(const std::string& path) override {
        auto [page, fresh] = m_book.pageFor(path);
        // The view for the page after waits until this one is up: made
        // meanwhile, it would hold up this load in the web process.
        if (fresh && m_spareTimer) g_source_remove(std::exchange(m_spareTimer, 0));
        m_restarts.sectionChosen(&page != &shown());
        if (!PageBook::isCurrent(page)) {
            if (&page == &shown())
                m_book.load(page);
            else
                m_book.loadOnceDrawn(page);
        }
        m_book.bringToFront(page);
        awaitShown();
        // A page that is ready reports the end of its load as a new load would.
        if (!page.state.loading() && !m_report)
            m_report = g_idle_add(&WebKitBrowser::reportReady, this);
    }

    void endEngine() override {
        for (const EngineProcess& process : lookAtEngine()) platform::killProcess(process.id);
    }

    wxWindow* window() override { return m_book.stack().window(); }
    void focus() override { gtk_widget_grab_focus(GTK_WIDGET(shown().view)); }
    bool hasFocus() const override { return gtk_widget_has_focus(GTK_WIDGET(shown().view)); }

    std::string url() const override {
        const char* uri = webkit_web_view_get_uri(shown().view);
        return uri ? uri : "";
    }

    void onLoadFinished(std::function<void(bool)> handler) override {
        m_onLoad = std::move(handler);
    }

    void runScript(const std::string& script,
                   std::function<void(std::optional<std::string>)> done) override {
        runInPage(shown().view, script, std::move(done));
    }

    void onScriptError(std::function<void(const std::string&)> handler) override {
        m_book.onScriptError(std::move(handler));
    }

    bool viewReadyForNextPage() const override { return m_book.hasReadyView(); }

    void setHangLimits(std::chrono::milliseconds awaited,
                       std::chrono::milliseconds otherwise) override {
        m_hang.setLimits(awaited, otherwise, now(), shown().state.loading());
    }

    void onEngineStopped(std::function<void()> handler) override {
        m_onStopped = std::move(handler);
    }

private:
    Page& shown() const { return m_book.shown(); }
    static WebKitBrowser& of(const Page* page) {
        return *static_cast<WebKitBrowser*>(page->book->owner());
    }

    // Our handlers on a view the book made, the page its data.
    static void wire(Page& page) {
        g_signal_connect(page.view, "script-dialog", G_CALLBACK(&WebKitBrowser::scriptDialog),
                         &page);
        g_signal_connect(page.view, "web-process-terminated",
                         G_CALLBACK(&WebKitBrowser::terminated), &page);
        g_signal_connect(page.view, "load-changed", G_CALLBACK(&WebKitBrowser::loadChanged), &page);
        g_signal_connect(page.view, "load-failed", G_CALLBACK(&WebKitBrowser::loadFailed), &page);
        g_signal_connect(page.view, "decide-policy", G_CALLBACK(&WebKitBrowser::decidePolicy),
                         &page);
    }

    // One made before the engine's web process was stopped lost its page
    // with it; the book makes another.
    static gboolean makeSpare(gpointer self) {
        auto* b = static_cast<WebKitBrowser*>(self);
        b->m_spareTimer = 0;
        b->m_book.makeReadyView();
        return G_SOURCE_REMOVE;
    }

    static gboolean reportReady(gpointer self) {
        auto* b = static_cast<WebKitBrowser*>(self);
        b->m_report = 0;
        if (!b->shown().state.loading() && b->m_onLoad) b->m_onLoad(!b->shown().state.failed());
        return G_SOURCE_REMOVE;
    }

    static void loadChanged(WebKitWebView*, WebKitLoadEvent event, gpointer data) {
        auto* page = static_cast<Page*>(data);
        WebKitBrowser& b = of(page);
        // Not a reason to forget a failure: the error page's own load starts too.
        if (event == WEBKIT_LOAD_STARTED) page->state.started();
        // Only a running web process commits a load: the engine can start.
        if (event == WEBKIT_LOAD_COMMITTED) {
            b.m_restarts.engineRan();
            if (!PageBook::showsItsPage(*page)) {
                page->state.committedElsewhere();
                webkit_web_view_stop_loading(page->view);
            }
        }
        if (event != WEBKIT_LOAD_FINISHED) return;
        switch (page->state.finished()) {
            case PageRecord::AtEnd::ignore:  // the end of a load kept from leaving the page
                return;
            case PageRecord::AtEnd::bringBack:
                b.bringBack(*page);
                return;
            case PageRecord::AtEnd::report:
                break;
        }
        if (page != &b.shown()) return;
        b.m_hang.pageUp(now());
        if (!b.m_book.hasReadyView() && !b.m_spareTimer)
            b.m_spareTimer = g_timeout_add(kSpareAfterMs, &WebKitBrowser::makeSpare, &b);
        if (b.m_onLoad) b.m_onLoad(!page->state.failed());
    }

    // The page on screen is loaded again at once; one out of sight when it
    // is next shown. One that leaves itself again as it comes back would be
    // loaded over and over, flickering, two processors busy: it is stopped,
    // and says why, until the learner chooses it again.
    void bringBack(Page& page) {
        if (&page != &shown()) {
            page.state.stale();
            return;
        }
        if (page.state.bringsBackAt(now(), HangWatch::kComingUp)) {
            m_book.load(page);
            return;
        }
        page.state.stale();
        PageBook::showStopped(page, StopCause::keptLeaving);
    }

    // Alerts and questions of the page on screen show as usual; one from a
    // page out of sight is answered at once (as if dismissed), since it
    // would hold up the web process that every page shares, and so is one
    // too long to lay out before the window freezes.
    static gboolean scriptDialog(WebKitWebView*, WebKitScriptDialog* dialog, gpointer data) {
        auto* page = static_cast<Page*>(data);
        WebKitBrowser& b = of(page);
        b.m_hang.dialogAsked();
        if (page != &b.shown() || tooLongToShow(dialog)) return TRUE;
        PageBook::keepDialog(*page, dialog);
        return FALSE;
    }

    // The learner has just asked for the page on screen: it comes up, or it
    // is hung.
    void awaitShown() { m_hang.learnerAsked(now(), lookAtEngine()); }

    static HangWatch::Time now() { return HangWatch::Time(g_get_monotonic_time()); }

    // Every half second: a web process past its memory bound is stopped,
    // and so is one that has run for too long without answering a trifling
    // script (the engine itself notices a hang only while input waits).
    static gboolean watch(gpointer self) {
        auto* b = static_cast<WebKitBrowser*>(self);
        if (b->m_book.stack().showsEngineGone())
            return G_SOURCE_CONTINUE;  // no web process, none to start
        Page& shown = b->shown();
        const HangWatch::Time at = now();
        const std::vector<EngineProcess> engine = lookAtEngine();
        const std::uintmax_t largest = largestWebProcess(engine);
        const EngineVerdict verdict = b->m_engineWatch.look(
            sampleOf(engine, std::chrono::duration_cast<std::chrono::milliseconds>(at),
                     platform::residentBytes(platform::currentProcess()).value_or(0),
                     b->m_hang.learnerWaits(at, shown.state.loading())));
        if (verdict == EngineVerdict::stopHiddenPages) {
            b->m_book.putHiddenPagesToRest();
            b->m_engineWatch.hiddenPagesStopped();
        }
        const bool tooBig =
            largest > EngineWatch::kMemoryBound || verdict == EngineVerdict::stopForMemory;
        if (!tooBig) b->m_closeWatch.consider(engine, largest);
        const HangVerdict hang =
            b->m_hang.look(at, engine, webkit_web_view_get_is_web_process_responsive(shown.view),
                           shown.state.loading(), !tooBig && !shown.file.none());
        if (tooBig || hang == HangVerdict::stop)
            b->stopEngine(tooBig ? WEBKIT_WEB_PROCESS_EXCEEDED_MEMORY_LIMIT
                                 : WEBKIT_WEB_PROCESS_TERMINATED_BY_API);
        else if (hang == HangVerdict::probe)
            b->m_probe.send(shown.view, &WebKitBrowser::probeAnswered, b);
        return G_SOURCE_CONTINUE;
    }

    static void tooBig(void* self) {
        static_cast<WebKitBrowser*>(self)->stopEngine(WEBKIT_WEB_PROCESS_EXCEEDED_MEMORY_LIMIT);
    }

    void stopEngine(WebKitWebProcessTerminationReason reason) {
        m_stopReason = reason;
        m_hang.engineStopped();
        webkit_web_view_terminate_web_process(shown().view);
    }

    static void probeAnswered(void* self) {
        static_cast<WebKitBrowser*>(self)->m_hang.probeAnswered();
    }

    // The shared web process ended: every kept page is loaded again when
    // next shown; what becomes of the page on screen, RestartPolicy says.
    static void terminated(WebKitWebView*, WebKitWebProcessTerminationReason reason,
                           gpointer data) {
        auto* page = static_cast<Page*>(data);
        WebKitBrowser& b = of(page);
        if (reason == WEBKIT_WEB_PROCESS_TERMINATED_BY_API) reason = b.m_stopReason;
        // Every view hears of the one process's end; the one on screen tells.
        const bool onScreen = page == &b.shown();
        AfterEngineEnd after = AfterEngineEnd::nothing;
        if (onScreen) {
            b.m_engineWatch.engineStarted();
            if (b.m_onStopped) b.m_onStopped();
            after = b.m_restarts.engineEnded(!page->file.none(), page->state.showsWhyStopped());
        }
        PageBook::engineGone(*page, onScreen);
        switch (after) {
            case AfterEngineEnd::nothing:
                return;
            case AfterEngineEnd::giveUp:
                b.giveUp();
                return;
            case AfterEngineEnd::reload:
                b.m_book.load(*page);
                b.awaitShown();
                return;
            case AfterEngineEnd::showWhyStopped:
                PageBook::showStopped(*page, causeOf(reason));
                return;
        }
    }

    // The engine cannot run: our notice goes in front of the views, and
    // nothing starts a web process until the learner chooses a section.
    void giveUp() {
        m_hang.engineStopped();
        // A view made ready would start the engine for nothing.
        if (m_spareTimer) g_source_remove(std::exchange(m_spareTimer, 0));
        m_book.stack().showEngineGone();
        if (m_onLoad) m_onLoad(false);
    }

    static gboolean loadFailed(WebKitWebView*, WebKitLoadEvent, gchar*, GError*, gpointer data) {
        auto* page = static_cast<Page*>(data);
        return page->state.failedToLoad() ? FALSE : TRUE;  // FALSE: WebKit shows its error page
    }

    static gboolean decidePolicy(WebKitWebView*, WebKitPolicyDecision* decision,
                                 WebKitPolicyDecisionType type, gpointer data) {
        auto* page = static_cast<Page*>(data);
        bool leaving = false;
        const gboolean decided = decideNavigation(decision, type, page->file.path(), leaving);
        if (leaving) page->state.refusedLeaving();
        return decided;
    }

    PageBook m_book;           // the pages, their views and the view made ready
    RestartPolicy m_restarts;  // what follows an end of the web process
    guint m_report = 0;
    guint m_spareTimer = 0;
    guint m_watchdog = 0;
    EngineWatch m_engineWatch;  // judges the engine's memory and its time out of sight
    CloseWatch m_closeWatch{&WebKitBrowser::tooBig, this};  // memory between the watchdog's looks
    EngineProbe m_probe;      // sent to the page on screen, to see whether it answers
    HangWatch m_hang{now()};  // judges whether the page on screen hangs
    WebKitWebProcessTerminationReason m_stopReason = WEBKIT_WEB_PROCESS_TERMINATED_BY_API;
    std::function<void(bool)> m_onLoad;
    std::function<void()> m_onStopped;
};
}  // namespace

void WebBrowser::prepareEngine() {
    setEngineSettings();
}

// Linked in: loaded with the program.
void WebBrowser::loadEngine() {}

std::unique_ptr<WebBrowser> WebBrowser::create(wxWindow* parent, const wxPoint& position,
                                               const wxSize& size,
                                               const std::string& applicationFolder) {
    return std::make_unique<WebKitBrowser>(parent, position, size, applicationFolder);
}

}  // namespace lesson_view
