#include "page_book_webkitgtk.h"

#include <algorithm>
#include <utility>

#include "hang_watch.h"
#include "lesson_scheme.h"
#include "navigation_policy_webkitgtk.h"
#include "script_channels_webkitgtk.h"
#include "view_choice.h"

namespace lesson_view {

PageBook::PageBook(const std::string& folder, wxWindow* parent, const wxPoint& position,
                   const wxSize& size, void (*wire)(Page&), void* owner)
    : m_wire(wire), m_owner(owner), m_maker(folder), m_views(parent, position, size) {
    // One view at a time shows; the others wait behind it, laid out.
    m_shown = addPage("");
}

PageBook::~PageBook() {
    if (m_readyTimer) g_source_remove(m_readyTimer);
    for (const auto& page : m_pages) release(*page);
}

Page& PageBook::pageFor(const std::string& path) {
    Page* kept = find(path);
    Page* page = nullptr;
    switch (viewFor(kept != nullptr, m_shown->file.none(), m_ready != nullptr)) {
        case TakesPage::itsOwn:
            return *kept;
        case TakesPage::blankFirst:
            page = m_shown;
            break;
        case TakesPage::madeReady:
            page = std::exchange(m_ready, nullptr);
            break;
        case TakesPage::newView:
            page = addPage(path);
            break;
    }
    // The view for the page after waits until this one is up: made
    // meanwhile, it would hold up this load in the web process.
    makeNoReadyViewYet();
    page->file = LessonFile(path);
    return *page;
}

void PageBook::makeReadyViewSoon() {
    if (!hasReadyView() && !m_readyTimer)
        m_readyTimer = g_timeout_add(kReadyAfterMs, &PageBook::makeReadyView, this);
}

void PageBook::makeNoReadyViewYet() {
    if (m_readyTimer) g_source_remove(std::exchange(m_readyTimer, 0));
}

// The view the next new page will take: in the shared web process, with the
// engine's page and our script world built (a trifling script in that world
// does it), and no document.
gboolean PageBook::makeReadyView(gpointer self) {
    auto* book = static_cast<PageBook*>(self);
    book->m_readyTimer = 0;
    switch (readyViewWhenDue(book->m_ready != nullptr,
                             book->m_ready && book->m_ready->state.failed())) {
        case ReadyView::keep:
            return G_SOURCE_REMOVE;
        case ReadyView::replace:
            book->drop(std::exchange(book->m_ready, nullptr));
            break;
        case ReadyView::make:
            break;
    }
    book->m_ready = book->addPage("");
    webkit_web_view_evaluate_javascript(book->m_ready->view, "0", -1, "tagwise", nullptr, nullptr,
                                        nullptr, nullptr);
    return G_SOURCE_REMOVE;
}

Page* PageBook::addPage(const std::string& path) {
    auto page = std::make_unique<Page>();
    page->book = this;
    page->file = LessonFile(path);
    page->content = contentFor(*page);
    // Every view after the first shares its web process: one engine
    // process for all lessons.
    makeView(*page, m_pages.empty() ? nullptr : m_pages.front()->view);
    m_pages.push_back(std::move(page));
    return m_pages.back().get();
}

// A view for the page, in the web process of `related` (the first in a
// process of its own), with our settings and the owner's handlers.
void PageBook::makeView(Page& page, WebKitWebView* related) {
    page.view = m_maker.newView(page.content, related);
    m_wire(page);
    g_signal_connect(page.view, "load-failed", G_CALLBACK(&PageBook::loadFailed), &page);
    g_signal_connect(page.view, "decide-policy", G_CALLBACK(&PageBook::decidePolicy), &page);
    g_signal_connect_after(page.view, "draw", G_CALLBACK(&PageBook::drawn), &page);
    m_zoom.follow(page.view);
    gtk_widget_show(GTK_WIDGET(page.view));
    m_views.add(GTK_WIDGET(page.view));
}

// The kit's messages in a view's content name its page.
WebKitUserContentManager* PageBook::contentFor(Page& page) {
    WebKitUserContentManager* content = m_maker.newContent();
    keepWorkIn(content, &page.work);
    if (m_maker.watchesErrors()) watchErrors(content);
    return content;
}

void PageBook::onScriptError(std::function<void(const std::string&)> handler) {
    m_onError = std::move(handler);
    if (m_maker.watchesErrors()) return;
    for (const auto& page : m_pages) watchErrors(page->content);
}

void PageBook::watchErrors(WebKitUserContentManager* content) {
    m_maker.watchErrors(content);
    g_signal_connect(content, "script-message-received::tagwiseError",
                     G_CALLBACK(&PageBook::scriptError), this);
}

void PageBook::scriptError(WebKitUserContentManager*, WebKitJavascriptResult* result,
                           gpointer self) {
    auto* book = static_cast<PageBook*>(self);
    char* text = jsc_value_to_string(webkit_javascript_result_get_js_value(result));
    if (book->m_onError) book->m_onError(text ? text : "");
    g_free(text);
}

void PageBook::letGoOfDialog(Page& page, bool close) {
    if (!page.dialog) return;
    if (close) webkit_script_dialog_close(page.dialog);
    webkit_script_dialog_unref(std::exchange(page.dialog, nullptr));
}

void PageBook::keepDialog(Page& page, WebKitScriptDialog* dialog) {
    letGoOfDialog(page, false);
    page.dialog = webkit_script_dialog_ref(dialog);
}

// Lets go of a page's view: the dialog it has open, the owner's handlers,
// ours and the zoom's.
void PageBook::leaveView(Page& page) {
    letGoOfDialog(page, false);
    g_signal_handlers_disconnect_by_data(page.view, &page);
    m_zoom.leave(page.view);
}

// And of the page's content too: all the book holds of it but its record
// and the view, which the stack holds.
void PageBook::release(Page& page) {
    leaveView(page);
    g_signal_handlers_disconnect_by_data(page.content, &page.work);
    g_signal_handlers_disconnect_by_data(page.content, this);
    g_object_unref(page.content);
}

// Lets go of a view that holds no page, as the book's end does.
void PageBook::drop(Page* page) {
    release(*page);
    m_views.remove(GTK_WIDGET(page->view));
    std::erase_if(m_pages, [&](const auto& kept) { return kept.get() == page; });
}

Page* PageBook::find(const std::string& path) const {
    for (const auto& page : m_pages)
        if (!page->file.none() && page->file.path() == path) return page.get();
    return nullptr;
}

// Whether the view's document is its page. Documents made in memory
// (about:blank, about:srcdoc, data:, blob:) may load in any frame, and commit
// in the main frame with no answer to decide on: a page, or a URI dropped on
// it, could leave the view blank for good that way.
void PageBook::committed(Page& page) {
    if (page.file.none() || addressesPage(webkit_web_view_get_uri(page.view), page.file.path()))
        return;
    page.state.committedElsewhere();
    webkit_web_view_stop_loading(page.view);
}

// The page on screen is loaded again at once; one out of sight when it is
// next shown. One that leaves itself again as it comes back would be loaded
// over and over, flickering, two processors busy: it is stopped, and says
// why, until the learner chooses it again.
void PageBook::bringBack(Page& page, std::chrono::microseconds at) {
    if (&page != m_shown) {
        page.state.stale();
        return;
    }
    if (page.state.bringsBackAt(at, HangWatch::kComingUp)) {
        load(page);
        return;
    }
    page.state.stale();
    showStopped(page, StopCause::keptLeaving);
}

gboolean PageBook::loadFailed(WebKitWebView*, WebKitLoadEvent, gchar*, GError*, gpointer data) {
    auto* page = static_cast<Page*>(data);
    return page->state.failedToLoad() ? FALSE : TRUE;  // FALSE: WebKit shows its error page
}

gboolean PageBook::decidePolicy(WebKitWebView*, WebKitPolicyDecision* decision,
                                WebKitPolicyDecisionType type, gpointer data) {
    auto* page = static_cast<Page*>(data);
    bool leaving = false;
    const gboolean decided = decideNavigation(decision, type, page->file.path(), leaving);
    if (leaving) page->state.refusedLeaving();
    return decided;
}

// A load of the page's file as it is now, started (`due` false) or to start
// once its view is drawn: whatever the view showed before is done. Work done
// in another edition of the page is no use to this one.
static void markLoading(Page& page, bool due) {
    if (page.file.noteForLoad()) page.work.fileChanged();
    page.state.loadBegins(due);
}

void PageBook::load(Page& page) {
    markLoading(page, false);
    webkit_web_view_load_uri(page.view, lesson_scheme::urlForPath(page.file.path()).c_str());
}

// For a view about to come to the front: it counts as loading from now on,
// and loads once it has been drawn (DueLoads says when).
void PageBook::loadOnceDrawn(Page& page) {
    markLoading(page, true);
    m_due.awaitDrawing();
}

void PageBook::loadDuePages(void* self) {
    auto* book = static_cast<PageBook*>(self);
    for (const auto& page : book->m_pages)
        if (page->state.due()) book->load(*page);
}

gboolean PageBook::drawn(GtkWidget*, cairo_t*, gpointer data) {
    auto* page = static_cast<Page*>(data);
    if (page->state.due()) page->book->m_due.drawn();
    return FALSE;
}

void PageBook::show(Page& page) {
    // Whether the page's view holds its file as the file is now: loaded or
    // loading, not failed, file unchanged. (A view never leaves its page;
    // the address a page's script gives itself changes nothing.)
    if (page.state.failed() || !page.file.unchanged()) {
        if (&page == m_shown)
            load(page);
        else
            loadOnceDrawn(page);
    }
    // The page the engine could not show comes in front of our notice
    // again: choosing it is one more try.
    if (&page == m_shown) {
        m_views.show(GTK_WIDGET(page.view));
        return;
    }
    // An alert left open in a page put away would hold up every page.
    letGoOfDialog(*m_shown, true);
    const bool hadFocus = gtk_widget_has_focus(GTK_WIDGET(m_shown->view));
    m_views.show(GTK_WIDGET(page.view));
    m_shown = &page;
    if (hadFocus) gtk_widget_grab_focus(GTK_WIDGET(page.view));
}

void PageBook::showStopped(Page& page, StopCause cause) {
    page.state.showingWhyStopped();
    webkit_web_view_load_alternate_html(page.view, stoppedPage(cause).c_str(),
                                        lesson_scheme::urlForPath(page.file.path()).c_str(),
                                        nullptr);
}

void PageBook::engineGone(Page& page, bool onScreen) {
    page.state.engineGone();
    page.work.pageStopped(onScreen);
    letGoOfDialog(page, false);
}

// Each view goes, and a blank one in the same web process takes its place
// (a page's view cannot be emptied in place while the page runs), and with
// it every script and worker the page ran. The page on screen is not
// touched, nor is the shared web process. The learner's work on each is
// kept, as after a stop, and comes back when the page is chosen again and
// loaded anew. Pages that hold no engine page (not loaded, or stopped) are
// left.
void PageBook::putHiddenPagesToRest() {
    for (const auto& page : m_pages) {
        if (page.get() == m_shown || page.get() == m_ready || page->file.none() ||
            page->state.failed())
            continue;
        leaveView(*page);
        WebKitWebView* old = std::exchange(page->view, nullptr);
        // Destroyed, not only let go of: a reference held elsewhere must not
        // keep the page running.
        gtk_widget_destroy(GTK_WIDGET(old));
        makeView(*page, m_shown->view);
        engineGone(*page, false);  // loaded again when next shown
    }
}

}  // namespace lesson_view
