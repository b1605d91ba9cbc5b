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
#include "engine_stops.h"
#include "learner_texts.h"
#include "page_book_webkitgtk.h"
#include "page_record.h"
#include "platform/process_times.h"
#include "platform/processes.h"
#include "script_channels_webkitgtk.h"
#include "watchdog_tick.h"
#include "web_browser.h"
#include "web_browser_test_hooks.h"

namespace lesson_view {

namespace {

// Each page is loaded when the learner first chooses it, in a view of its
// own, and kept: choosing it again only brings its view to the front, as it
// was left, scrolled and edited, for as long as its file stays the same.
// Nothing is loaded that the learner did not choose, so a page nobody chose
// can do nothing. The kept pages share one web process; a watchdog stops
// that process when it hangs or grows past a bound, so that one bad page
// costs only itself a reload.
//
// The pages, their views and loads are the page book's (page_book_webkitgtk.h,
// which says why a first showing is quick); the rules are display-free parts.
// This joins WebKit's signals and the watchdog's timer to them.
class WebKitBrowser final : public WebBrowser, public WebBrowserTestHooks {
public:
    WebKitBrowser(wxWindow* parent, const wxPoint& position, const wxSize& size,
                  const std::string& folder)
        : m_book(folder, parent, position, size, &WebKitBrowser::wire, this) {
        m_looks = g_timeout_add(HangWatch::kLookPeriod.count(), &WebKitBrowser::watch, this);
    }

    ~WebKitBrowser() override {
        if (m_report) g_source_remove(m_report);
        g_source_remove(m_looks);
    }

    void Navigate(const std::string& path) override {
        Page& page = m_book.pageFor(path);
        m_stops.sectionChosen(&page != &shown());
        m_book.show(page);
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
        m_watchdog.hang().setLimits(awaited, otherwise, now(), shown().state.loading());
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
            b.m_stops.engineRan();
            PageBook::committed(*page);
        }
        if (event != WEBKIT_LOAD_FINISHED) return;
        switch (page->state.finished()) {
            case PageRecord::AtEnd::ignore:  // the end of a load kept from leaving the page
                return;
            case PageRecord::AtEnd::bringBack:
                b.m_book.bringBack(*page, now());
                return;
            case PageRecord::AtEnd::report:
                break;
        }
        if (page != &b.shown()) return;
        b.m_watchdog.hang().pageUp(now());
        b.m_book.makeReadyViewSoon();
        if (b.m_onLoad) b.m_onLoad(!page->state.failed());
    }

    // Alerts and questions of the page on screen show as usual; one from a
    // page out of sight is answered at once (as if dismissed), since it
    // would hold up the web process that every page shares, and so is one
    // too long to lay out before the window freezes.
    static gboolean scriptDialog(WebKitWebView*, WebKitScriptDialog* dialog, gpointer data) {
        auto* page = static_cast<Page*>(data);
        WebKitBrowser& b = of(page);
        b.m_watchdog.hang().dialogAsked();
        if (page != &b.shown() || tooLongToShow(dialog)) return TRUE;
        PageBook::keepDialog(*page, dialog);
        return FALSE;
    }

    // The learner has just asked for the page on screen: it comes up, or it
    // is hung.
    void awaitShown() { m_watchdog.hang().learnerAsked(now(), lookAtEngine()); }

    static HangWatch::Time now() { return HangWatch::Time(g_get_monotonic_time()); }

    // Every half second: a web process past its memory bound is stopped,
    // and so is one that has run for too long without answering a trifling
    // script (the engine itself notices a hang only while input waits).
    static gboolean watch(gpointer self) {
        auto* b = static_cast<WebKitBrowser*>(self);
        // No web process, none to start.
        if (b->m_book.stack().showsEngineGone()) return G_SOURCE_CONTINUE;
        Page& shown = b->shown();
        WatchdogLook look;
        look.at = now();
        look.engine = lookAtEngine();
        look.program = platform::residentBytes(platform::currentProcess()).value_or(0);
        look.responsive = webkit_web_view_get_is_web_process_responsive(shown.view);
        look.loading = shown.state.loading();
        look.lesson = !shown.file.none();
        const WatchdogTick tick = b->m_watchdog.look(look);
        if (tick.restHiddenPages) b->m_book.putHiddenPagesToRest();
        if (tick.lookClosely) b->m_closeWatch.consider(look.engine);
        switch (tick.act) {
            case WatchdogAct::nothing:
                break;
            case WatchdogAct::probe:
                b->m_probe.send(shown.view, &WebKitBrowser::probeAnswered, b);
                break;
            case WatchdogAct::stopForMemory:
                b->stopEngine(StopCause::memory);
                break;
            case WatchdogAct::stopHung:
                b->stopEngine(StopCause::hung);
                break;
        }
        return G_SOURCE_CONTINUE;
    }

    static void tooBig(void* self) {
        static_cast<WebKitBrowser*>(self)->stopEngine(StopCause::memory);
    }

    void stopEngine(StopCause cause) {
        m_stops.stopping(cause);
        m_watchdog.hang().engineStopped();
        webkit_web_view_terminate_web_process(shown().view);
    }

    static void probeAnswered(void* self) {
        static_cast<WebKitBrowser*>(self)->m_watchdog.hang().probeAnswered();
    }

    // The shared web process ended: every kept page is loaded again when
    // next shown; what becomes of the page on screen, EngineStops says.
    static void terminated(WebKitWebView*, WebKitWebProcessTerminationReason reason,
                           gpointer data) {
        auto* page = static_cast<Page*>(data);
        WebKitBrowser& b = of(page);
        // Every view hears of the one process's end; the one on screen tells.
        const bool onScreen = page == &b.shown();
        EngineStops::End end{AfterEngineEnd::nothing, StopCause::other};
        if (onScreen) {
            b.m_watchdog.engineStarted();
            if (b.m_onStopped) b.m_onStopped();
            end = b.m_stops.ended(reason == WEBKIT_WEB_PROCESS_EXCEEDED_MEMORY_LIMIT,
                                  reason == WEBKIT_WEB_PROCESS_TERMINATED_BY_API,
                                  !page->file.none(), page->state.showsWhyStopped());
        }
        PageBook::engineGone(*page, onScreen);
        switch (end.after) {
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
                PageBook::showStopped(*page, end.cause);
                return;
        }
    }

    // The engine cannot run: our notice goes in front of the views, and
    // nothing starts a web process until the learner chooses a section.
    void giveUp() {
        m_watchdog.hang().engineStopped();
        // A view made ready would start the engine for nothing.
        m_book.makeNoReadyViewYet();
        m_book.stack().showEngineGone();
        if (m_onLoad) m_onLoad(false);
    }

    PageBook m_book;      // the pages, their views and the view made ready
    EngineStops m_stops;  // why the web process ended, and what follows
    guint m_report = 0;
    guint m_looks = 0;                                      // the watchdog's
    CloseWatch m_closeWatch{&WebKitBrowser::tooBig, this};  // memory between the watchdog's looks
    EngineProbe m_probe;  // sent to the page on screen, to see whether it answers
    // Judges the engine's memory and time, and whether the page on screen hangs.
    Watchdog m_watchdog{now()};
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
