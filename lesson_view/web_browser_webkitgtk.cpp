// WebBrowser1 on Linux: a WebKitGTK view hosted in the wx window. wxWebView
// 3.2 always uses WebKit's default context, which keeps cookies, caches and
// salt files under the home folder; our own view gets an ephemeral context
// instead, so a session writes nothing to disk.

#include <algorithm>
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
#include "due_loads_glib.h"
#include "engine_probe_webkitgtk.h"
#include "engine_settings.h"
#include "hang_watch.h"
#include "learner_texts.h"
#include "lesson_file.h"
#include "lesson_scheme.h"
#include "navigation_policy_webkitgtk.h"
#include "page_record.h"
#include "page_zoom_webkitgtk.h"
#include "platform/process_times.h"
#include "platform/processes.h"
#include "restart_policy.h"
#include "script_channels_webkitgtk.h"
#include "view_maker_webkitgtk.h"
#include "view_stack_gtk.h"
#include "watchdog.h"
#include "web_browser.h"
#include "web_browser_test_hooks.h"
#include "work_store.h"

namespace lesson_view {

namespace {

class WebKitBrowser;

// One page file in a view of its own. Views are never destroyed before the
// browser (but for a view made ready for the next page whose engine page
// went with a stopped web process), so a page's address is stable and
// serves as signal data.
struct Page {
    WebKitBrowser* browser = nullptr;
    LessonFile file;  // none in the view made ready
    WebKitWebView* view = nullptr;
    PageRecord state;          // what its view holds and is loading
    WebKitScriptDialog* dialog = nullptr;  // an alert or question on screen
    // The view's own content, so that a message of its scripts names it.
    WebKitUserContentManager* content = nullptr;
    WorkStore work;  // what the learner did in the page
};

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
class WebKitBrowser final : public WebBrowser, public WebBrowserTestHooks {
    // The next view is made this long after the page on screen has loaded,
    // so that the page's own examples are drawn first.
    static constexpr guint kSpareAfterMs = 200;

public:
    WebKitBrowser(wxWindow* parent, const wxPoint& position, const wxSize& size, const std::string& folder)
        : m_maker(folder), m_views(parent, position, size) {
        // One view at a time shows; the others wait behind it, laid out.
        m_shown = addPage("");
        m_watchdog = g_timeout_add(HangWatch::kLookPeriod.count(), &WebKitBrowser::watch, this);
    }

    ~WebKitBrowser() override {
        if (m_report) g_source_remove(m_report);
        if (m_spareTimer) g_source_remove(m_spareTimer);
        g_source_remove(m_watchdog);
        for (const auto& page : m_pages) release(*page);
    }

    void Navigate(const std::string& path) override {
        Page* page = find(path);
        if (!page) {
            // The blank first view takes the first page; later ones the view
            // made ready for the next, or else a view of their own.
            page = m_shown->file.none() ? m_shown : std::exchange(m_spare, nullptr);
            if (!page) page = addPage(path);
            // The view for the page after waits until this one is up: made
            // meanwhile, it would hold up this load in the web process.
            if (m_spareTimer) g_source_remove(std::exchange(m_spareTimer, 0));
            page->file = LessonFile(path);
        }
        m_restarts.sectionChosen(page != m_shown);
        if (!isCurrent(*page)) {
            if (page == m_shown)
                load(*page);
            else
                loadOnceDrawn(*page);
        }
        show(*page);
        awaitShown();
        // A page that is ready reports the end of its load as a new load would.
        if (!page->state.loading() && !m_report) m_report = g_idle_add(&WebKitBrowser::reportReady, this);
    }

    void endEngine() override {
        for (const EngineProcess& process : lookAtEngine()) platform::killProcess(process.id);
    }

    wxWindow* window() override { return m_views.window(); }
    void focus() override { gtk_widget_grab_focus(GTK_WIDGET(m_shown->view)); }
    bool hasFocus() const override { return gtk_widget_has_focus(GTK_WIDGET(m_shown->view)); }

    std::string url() const override {
        const char* uri = webkit_web_view_get_uri(m_shown->view);
        return uri ? uri : "";
    }

    void onLoadFinished(std::function<void(bool)> handler) override { m_onLoad = std::move(handler); }

    void runScript(const std::string& script, std::function<void(std::optional<std::string>)> done) override {
        runInPage(m_shown->view, script, std::move(done));
    }

    void onScriptError(std::function<void(const std::string&)> handler) override {
        m_onError = std::move(handler);
        if (m_maker.watchesErrors()) return;
        for (const auto& page : m_pages) watchErrors(page->content);
    }

    // Its engine page went with a web process that was stopped: not ready.
    bool viewReadyForNextPage() const override { return m_spare && !m_spare->state.failed(); }

    void setHangLimits(std::chrono::milliseconds awaited, std::chrono::milliseconds otherwise) override {
        m_hang.setLimits(awaited, otherwise, now(), m_shown->state.loading());
    }

    void onEngineStopped(std::function<void()> handler) override { m_onStopped = std::move(handler); }

private:
    void watchErrors(WebKitUserContentManager* content) {
        m_maker.watchErrors(content);
        g_signal_connect(content, "script-message-received::tagwiseError", G_CALLBACK(&WebKitBrowser::scriptError),
                         this);
    }

    // The kit's messages in a view's content name its page.
    WebKitUserContentManager* contentFor(Page& page) {
        WebKitUserContentManager* content = m_maker.newContent();
        keepWorkIn(content, &page.work);
        if (m_maker.watchesErrors()) watchErrors(content);
        return content;
    }

    Page* addPage(const std::string& path) {
        auto page = std::make_unique<Page>();
        page->browser = this;
        page->file = LessonFile(path);
        page->content = contentFor(*page);
        // Every view after the first shares its web process: one engine
        // process for all lessons.
        makeView(page, m_pages.empty() ? nullptr : m_pages.front()->view);
        m_pages.push_back(std::move(page));
        return m_pages.back().get();
    }

    // A view for the page, in the web process of `related` (the first in a
    // process of its own), with our settings and handlers.
    void makeView(const std::unique_ptr<Page>& page, WebKitWebView* related) {
        page->view = m_maker.newView(page->content, related);
        g_signal_connect(page->view, "script-dialog", G_CALLBACK(&WebKitBrowser::scriptDialog), page.get());
        g_signal_connect(page->view, "web-process-terminated", G_CALLBACK(&WebKitBrowser::terminated),
                         page.get());
        g_signal_connect(page->view, "load-changed", G_CALLBACK(&WebKitBrowser::loadChanged), page.get());
        g_signal_connect(page->view, "load-failed", G_CALLBACK(&WebKitBrowser::loadFailed), page.get());
        g_signal_connect(page->view, "decide-policy", G_CALLBACK(&WebKitBrowser::decidePolicy), page.get());
        g_signal_connect_after(page->view, "draw", G_CALLBACK(&WebKitBrowser::drawn), page.get());
        m_zoom.follow(page->view);
        gtk_widget_show(GTK_WIDGET(page->view));
        m_views.add(GTK_WIDGET(page->view));
    }

    // The pages out of sight lose their engine pages, and with them every
    // script and worker they ran: each view goes, and a blank one in the
    // same web process takes its place (a page's view cannot be emptied in
    // place while the page runs). The page on screen is not touched, nor is
    // the shared web process. The learner's work on each is kept, as after
    // a stop, and comes back when the page is chosen again and loaded anew.
    // Pages that hold no engine page (not loaded, or stopped) are left.
    // Whether any went.
    bool putHiddenPagesToRest() {
        bool any = false;
        for (const auto& page : m_pages) {
            if (page.get() == m_shown || page.get() == m_spare || page->file.none() || page->state.failed()) continue;
            leaveView(*page);
            WebKitWebView* old = std::exchange(page->view, nullptr);
            // Destroyed, not only let go of: a reference held elsewhere
            // must not keep the page running.
            gtk_widget_destroy(GTK_WIDGET(old));
            makeView(page, m_shown->view);
            page->state.engineGone();  // loaded again when next shown
            page->work.pageStopped(false);
            any = true;
        }
        return any;
    }

    // Lets go of a page's view: the dialog it has open, our handlers and
    // the zoom's.
    void leaveView(Page& page) {
        if (page.dialog) webkit_script_dialog_unref(std::exchange(page.dialog, nullptr));
        g_signal_handlers_disconnect_by_data(page.view, &page);
        m_zoom.leave(page.view);
    }

    // And of the page's content too: all the browser holds of it but its
    // record and the view, which the stack holds.
    void release(Page& page) {
        leaveView(page);
        g_signal_handlers_disconnect_by_data(page.content, &page.work);
        g_signal_handlers_disconnect_by_data(page.content, this);
        g_object_unref(page.content);
    }

    // Lets go of a view that holds no page, as the browser's end does.
    void drop(Page* page) {
        release(*page);
        m_views.remove(GTK_WIDGET(page->view));
        std::erase_if(m_pages, [&](const auto& kept) { return kept.get() == page; });
    }

    Page* find(const std::string& path) {
        for (const auto& page : m_pages)
            if (!page->file.none() && page->file.path() == path) return page.get();
        return nullptr;
    }

    // Whether the page's view holds its file as the file is now: loaded or
    // loading, not failed, file unchanged. (A view never leaves its page;
    // the address a page's script gives itself changes nothing.)
    bool isCurrent(const Page& page) const {
        return !page.state.failed() && page.file.unchanged();
    }

    // Notes the file as it is now, for a load. Work done in another edition
    // of the page is no use to this one.
    static void restamp(Page& page) {
        if (page.file.noteForLoad()) page.work.fileChanged();
    }

    // A load of the page's file as it is now, started (`due` false) or to
    // start once its view is drawn: whatever the view showed before is done.
    static void markLoading(Page& page, bool due) {
        restamp(page);
        page.state.loadBegins(due);
    }

    void load(Page& page) {
        markLoading(page, false);
        webkit_web_view_load_uri(page.view, lesson_scheme::urlForPath(page.file.path()).c_str());
    }

    // For a view about to come to the front: it counts as loading from now
    // on, and loads once it has been drawn (DueLoads says when).
    void loadOnceDrawn(Page& page) {
        markLoading(page, true);
        m_due.awaitDrawing();
    }

    static void loadDuePages(void* self) {
        auto* b = static_cast<WebKitBrowser*>(self);
        for (const auto& page : b->m_pages)
            if (page->state.due()) b->load(*page);
    }

    static gboolean drawn(GtkWidget*, cairo_t*, gpointer data) {
        auto* page = static_cast<Page*>(data);
        if (page->state.due()) page->browser->m_due.drawn();
        return FALSE;
    }

    // The view the next new page will take: in the shared web process, with
    // the engine's page and our script world built (a trifling script in
    // that world does it), and no document.
    // One made before the engine's web process was stopped lost its page
    // with it; a view loses it for good, as it can be given a page again only
    // by a load. It goes, and a new one takes its place.
    static gboolean makeSpare(gpointer self) {
        auto* b = static_cast<WebKitBrowser*>(self);
        b->m_spareTimer = 0;
        if (b->m_spare && !b->m_spare->state.failed()) return G_SOURCE_REMOVE;
        if (b->m_spare) b->drop(std::exchange(b->m_spare, nullptr));
        b->m_spare = b->addPage("");
        webkit_web_view_evaluate_javascript(b->m_spare->view, "0", -1, "tagwise", nullptr, nullptr, nullptr,
                                            nullptr);
        return G_SOURCE_REMOVE;
    }

    void show(Page& page) {
        // The page the engine could not show comes in front of our notice
        // again: choosing it is one more try.
        if (&page == m_shown) {
            m_views.show(GTK_WIDGET(page.view));
            return;
        }
        // An alert left open in a page put away would hold up every page.
        if (m_shown->dialog) {
            webkit_script_dialog_close(m_shown->dialog);
            webkit_script_dialog_unref(m_shown->dialog);
            m_shown->dialog = nullptr;
        }
        const bool hadFocus = gtk_widget_has_focus(GTK_WIDGET(m_shown->view));
        m_views.show(GTK_WIDGET(page.view));
        m_shown = &page;
        if (hadFocus) gtk_widget_grab_focus(GTK_WIDGET(page.view));
    }

    static gboolean reportReady(gpointer self) {
        auto* b = static_cast<WebKitBrowser*>(self);
        b->m_report = 0;
        if (!b->m_shown->state.loading() && b->m_onLoad) b->m_onLoad(!b->m_shown->state.failed());
        return G_SOURCE_REMOVE;
    }

    static void loadChanged(WebKitWebView*, WebKitLoadEvent event, gpointer data) {
        auto* page = static_cast<Page*>(data);
        WebKitBrowser* b = page->browser;
        // Not a reason to forget a failure: the error page's own load starts too.
        if (event == WEBKIT_LOAD_STARTED) page->state.started();
        // Only a running web process commits a load: the engine can start.
        if (event == WEBKIT_LOAD_COMMITTED) {
            b->m_restarts.engineRan();
            if (!showsItsPage(*page)) {
                page->state.committedElsewhere();
                webkit_web_view_stop_loading(page->view);
            }
        }
        if (event != WEBKIT_LOAD_FINISHED) return;
        switch (page->state.finished()) {
        case PageRecord::AtEnd::ignore:  // the end of a load kept from leaving the page
            return;
        case PageRecord::AtEnd::bringBack:
            b->bringBack(*page);
            return;
        case PageRecord::AtEnd::report:
            break;
        }
        if (page != b->m_shown) return;
        b->m_hang.pageUp(now());
        if ((!b->m_spare || b->m_spare->state.failed()) && !b->m_spareTimer)
            b->m_spareTimer = g_timeout_add(kSpareAfterMs, &WebKitBrowser::makeSpare, b);
        if (b->m_onLoad) b->m_onLoad(!page->state.failed());
    }

    // Whether the view's document is its page. Documents made in memory
    // (about:blank, about:srcdoc, data:, blob:) may load in any frame, and
    // commit in the main frame with no answer to decide on: a page, or a
    // URI dropped on it, could leave the view blank for good that way.
    static bool showsItsPage(const Page& page) {
        return page.file.none() || addressesPage(webkit_web_view_get_uri(page.view), page.file.path());
    }

    // The page on screen is loaded again at once; one out of sight when it
    // is next shown. One that leaves itself again as it comes back would be
    // loaded over and over, flickering, two processors busy: it is stopped,
    // and says why, until the learner chooses it again.
    void bringBack(Page& page) {
        if (&page != m_shown) {
            page.state.stale();
            return;
        }
        if (page.state.bringsBackAt(now(), HangWatch::kComingUp)) {
            load(page);
            return;
        }
        page.state.stale();
        showStopped(page, StopCause::keptLeaving);
    }

    // Alerts and questions of the page on screen show as usual; one from a
    // page out of sight is answered at once (as if dismissed), since it
    // would hold up the web process that every page shares, and so is one
    // too long to lay out before the window freezes.
    static gboolean scriptDialog(WebKitWebView*, WebKitScriptDialog* dialog, gpointer data) {
        auto* page = static_cast<Page*>(data);
        page->browser->m_hang.dialogAsked();
        if (page != page->browser->m_shown || tooLongToShow(dialog)) return TRUE;
        if (page->dialog) webkit_script_dialog_unref(page->dialog);
        page->dialog = webkit_script_dialog_ref(dialog);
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
        if (b->m_views.showsEngineGone()) return G_SOURCE_CONTINUE;  // no web process, none to start
        WebKitWebView* view = b->m_shown->view;
        const HangWatch::Time at = now();
        const std::vector<EngineProcess> engine = lookAtEngine();
        const std::uintmax_t largest = largestWebProcess(engine);
        const EngineVerdict verdict = b->m_engineWatch.look(
            sampleOf(engine, std::chrono::duration_cast<std::chrono::milliseconds>(at),
                     platform::residentBytes(platform::currentProcess()).value_or(0),
                     b->m_hang.learnerWaits(at, b->m_shown->state.loading())));
        if (verdict == EngineVerdict::stopHiddenPages) {
            b->putHiddenPagesToRest();
            b->m_engineWatch.hiddenPagesStopped();
        }
        const bool tooBig = largest > EngineWatch::kMemoryBound || verdict == EngineVerdict::stopForMemory;
        if (!tooBig) b->m_closeWatch.consider(engine, largest);
        const HangVerdict hang = b->m_hang.look(at, engine, webkit_web_view_get_is_web_process_responsive(view),
                                                b->m_shown->state.loading(), !tooBig && !b->m_shown->file.none());
        if (tooBig || hang == HangVerdict::stop)
            b->stopEngine(tooBig ? WEBKIT_WEB_PROCESS_EXCEEDED_MEMORY_LIMIT : WEBKIT_WEB_PROCESS_TERMINATED_BY_API);
        else if (hang == HangVerdict::probe)
            b->m_probe.send(view, &WebKitBrowser::probeAnswered, b);
        return G_SOURCE_CONTINUE;
    }

    static void tooBig(void* self) {
        static_cast<WebKitBrowser*>(self)->stopEngine(WEBKIT_WEB_PROCESS_EXCEEDED_MEMORY_LIMIT);
    }

    void stopEngine(WebKitWebProcessTerminationReason reason) {
        m_stopReason = reason;
        m_hang.engineStopped();
        webkit_web_view_terminate_web_process(m_shown->view);
    }

    static void probeAnswered(void* self) { static_cast<WebKitBrowser*>(self)->m_hang.probeAnswered(); }

    // The shared web process ended: every kept page is loaded again when
    // next shown; what becomes of the page on screen, RestartPolicy says.
    static void terminated(WebKitWebView*, WebKitWebProcessTerminationReason reason, gpointer data) {
        auto* page = static_cast<Page*>(data);
        WebKitBrowser* b = page->browser;
        if (reason == WEBKIT_WEB_PROCESS_TERMINATED_BY_API) reason = b->m_stopReason;
        // Every view hears of the one process's end; the one on screen tells.
        AfterEngineEnd after = AfterEngineEnd::nothing;
        if (page == b->m_shown) {
            b->m_engineWatch.engineStarted();
            if (b->m_onStopped) b->m_onStopped();
            after = b->m_restarts.engineEnded(!page->file.none(), page->state.showsWhyStopped());
        }
        page->state.engineGone();
        page->work.pageStopped(page == b->m_shown);
        if (page->dialog) {
            webkit_script_dialog_unref(page->dialog);
            page->dialog = nullptr;
        }
        switch (after) {
        case AfterEngineEnd::nothing:
            return;
        case AfterEngineEnd::giveUp:
            b->giveUp();
            return;
        case AfterEngineEnd::reload:
            b->load(*page);
            b->awaitShown();
            return;
        case AfterEngineEnd::showWhyStopped:
            showStopped(*page, causeOf(reason));
            return;
        }
    }

    // Our page that says why the page was stopped, in its place, under its
    // address; the page itself loads again when next chosen.
    static void showStopped(Page& page, StopCause cause) {
        page.state.showingWhyStopped();
        webkit_web_view_load_alternate_html(page.view, stoppedPage(cause).c_str(),
                                            lesson_scheme::urlForPath(page.file.path()).c_str(), nullptr);
    }

    // The engine cannot run: our notice goes in front of the views, and
    // nothing starts a web process until the learner chooses a section.
    void giveUp() {
        m_hang.engineStopped();
        // A view made ready would start the engine for nothing.
        if (m_spareTimer) g_source_remove(std::exchange(m_spareTimer, 0));
        m_views.showEngineGone();
        if (m_onLoad) m_onLoad(false);
    }

    static gboolean loadFailed(WebKitWebView*, WebKitLoadEvent, gchar*, GError*, gpointer data) {
        auto* page = static_cast<Page*>(data);
        return page->state.failedToLoad() ? FALSE : TRUE;  // FALSE: WebKit shows its error page
    }

    static gboolean decidePolicy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                                 gpointer data) {
        auto* page = static_cast<Page*>(data);
        bool leaving = false;
        const gboolean decided = decideNavigation(decision, type, page->file.path(), leaving);
        if (leaving) page->state.refusedLeaving();
        return decided;
    }

    static void scriptError(WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer self) {
        auto* b = static_cast<WebKitBrowser*>(self);
        char* text = jsc_value_to_string(webkit_javascript_result_get_js_value(result));
        if (b->m_onError) b->m_onError(text ? text : "");
        g_free(text);
    }

    ViewMaker m_maker;  // of every view, with the context they share
    ViewStack m_views;  // where they show, one at a time, or the notice that the engine cannot run
    RestartPolicy m_restarts;  // what follows an end of the web process
    std::vector<std::unique_ptr<Page>> m_pages;
    PageZoom m_zoom;  // of every view, all at one level
    Page* m_shown = nullptr;
    Page* m_spare = nullptr;  // the view the next new page takes
    guint m_report = 0;
    guint m_spareTimer = 0;
    DueLoads m_due{&WebKitBrowser::loadDuePages, this};  // of views brought to the front
    guint m_watchdog = 0;
    EngineWatch m_engineWatch;  // judges the engine's memory and its time out of sight
    CloseWatch m_closeWatch{&WebKitBrowser::tooBig, this};  // memory between the watchdog's looks
    EngineProbe m_probe;  // sent to the page on screen, to see whether it answers
    HangWatch m_hang{now()};  // judges whether the page on screen hangs
    WebKitWebProcessTerminationReason m_stopReason = WEBKIT_WEB_PROCESS_TERMINATED_BY_API;
    std::function<void(bool)> m_onLoad;
    std::function<void(const std::string&)> m_onError;
    std::function<void()> m_onStopped;
};
}  // namespace

void WebBrowser::prepareEngine() { setEngineSettings(); }

// Linked in: loaded with the program.
void WebBrowser::loadEngine() {}

std::unique_ptr<WebBrowser> WebBrowser::create(wxWindow* parent, const wxPoint& position, const wxSize& size,
                                               const std::string& applicationFolder) {
    return std::make_unique<WebKitBrowser>(parent, position, size, applicationFolder);
}

}  // namespace lesson_view
