// The lesson view's pages: one record and one WebKit view each, and the view
// made ready for the next new page. Here views are made (ViewMaker), kept in
// the window's stack (ViewStack), followed by the zoom, loaded, and let go
// of, each in one place, so that the coordinator only joins WebKit's signals
// to the rules; the signals that concern a page's record alone (what may
// load, a load failed, the view drawn) are the book's. What a record holds is page_record.h's;
// which view takes a page chosen is view_choice.h's.
//
// A first showing is quick for two reasons. A view for the next new page is
// made in advance, once the page on screen has loaded, and the engine builds
// its page and script world then (most of what a new view costs); it holds
// no document, so it has nothing to do any harm with and no history to go
// back to. And a view brought to the front loads only once it has been
// drawn: its first drawing waits for the web process, which cannot answer
// while the load it was given waits for our scheme to serve the page, and
// the two would wait on each other for half a second.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <webkit2/webkit2.h>

#include "due_loads_glib.h"
#include "learner_texts.h"
#include "lesson_file.h"
#include "page_record.h"
#include "page_zoom_webkitgtk.h"
#include "view_maker_webkitgtk.h"
#include "view_stack_gtk.h"
#include "work_store.h"

namespace lesson_view {

class PageBook;

// One page file in a view of its own. Records are never destroyed before the
// book (but for a view made ready for the next page whose engine page went
// with a stopped web process), so a page's address is stable and serves as
// signal data.
struct Page {
    PageBook* book = nullptr;
    LessonFile file;  // none in the view made ready
    WebKitWebView* view = nullptr;
    PageRecord state;                      // what its view holds and is loading
    WebKitScriptDialog* dialog = nullptr;  // an alert or question on screen
    // The view's own content, so that a message of its scripts names it.
    WebKitUserContentManager* content = nullptr;
    WorkStore work;  // what the learner did in the page
};

class PageBook {
public:
    // The next view is made this long after the page on screen has loaded,
    // so that the page's own examples are drawn first.
    static constexpr guint kReadyAfterMs = 200;

    // Pages of `folder`'s lessons in a stack on `parent`; `wire(page)`
    // connects the owner's handlers to each view made, `page` its data.
    PageBook(const std::string& folder, wxWindow* parent, const wxPoint& position,
             const wxSize& size, void (*wire)(Page& page), void* owner);
    ~PageBook();
    PageBook(const PageBook&) = delete;
    PageBook& operator=(const PageBook&) = delete;

    void* owner() const { return m_owner; }
    ViewStack& stack() { return m_views; }
    Page& shown() const { return *m_shown; }
    // Whether a view stands ready: one whose engine page went with a stopped
    // web process is none.
    bool hasReadyView() const { return m_ready && !m_ready->state.failed(); }

    // The page kept for `path`, or else the view that takes it (view_choice.h
    // says which), now holding that file, not yet loaded.
    Page& pageFor(const std::string& path);
    // A view ready for the next new page, made kReadyAfterMs from now,
    // unless one stands ready or is due.
    void makeReadyViewSoon();
    // None is made until the next makeReadyViewSoon.
    void makeNoReadyViewYet();

    // `page` in front of the others, with the keyboard if the page it
    // replaces had it; loaded unless its view holds its file as it is now.
    void show(Page& page);
    void load(Page& page);
    // A load committed: one that put something else in the page's place is
    // stopped, and the page comes back at its end (bringBack, at `at`).
    static void committed(Page& page);
    void bringBack(Page& page, std::chrono::microseconds at);
    // Our page that says why the page was stopped, in its place, under its
    // address; the page itself loads again when next chosen.
    static void showStopped(Page& page, StopCause cause);

    // The web process ended: nothing runs in the page any more (`onScreen`:
    // it was on screen then, so it is the suspect).
    static void engineGone(Page& page, bool onScreen);
    // The pages out of sight lose their engine pages.
    void putHiddenPagesToRest();

    // An alert or question of the page's, to close when it is put away.
    static void keepDialog(Page& page, WebKitScriptDialog* dialog);

    // Uncaught script errors of every page, from now on.
    void onScriptError(std::function<void(const std::string&)> handler);

private:
    Page* addPage(const std::string& path);
    void makeView(Page& page, WebKitWebView* related);
    WebKitUserContentManager* contentFor(Page& page);
    void watchErrors(WebKitUserContentManager* content);
    static void letGoOfDialog(Page& page, bool close);
    void leaveView(Page& page);
    void release(Page& page);
    void drop(Page* page);
    Page* find(const std::string& path) const;

    void loadOnceDrawn(Page& page);
    static void loadDuePages(void* self);
    static gboolean makeReadyView(gpointer self);
    static gboolean drawn(GtkWidget*, cairo_t*, gpointer data);
    static gboolean loadFailed(WebKitWebView*, WebKitLoadEvent, gchar*, GError*, gpointer data);
    static gboolean decidePolicy(WebKitWebView*, WebKitPolicyDecision* decision,
                                 WebKitPolicyDecisionType type, gpointer data);
    static void scriptError(WebKitUserContentManager*, WebKitJavascriptResult* result,
                            gpointer self);

    void (*m_wire)(Page&);
    void* m_owner;
    ViewMaker m_maker;  // of every view, with the context they share
    ViewStack m_views;  // where they show, one at a time, or the notice that the engine cannot run
    PageZoom m_zoom;    // of every view, all at one level
    std::vector<std::unique_ptr<Page>> m_pages;
    Page* m_shown = nullptr;
    Page* m_ready = nullptr;                        // the view the next new page takes
    DueLoads m_due{&PageBook::loadDuePages, this};  // of views brought to the front
    guint m_readyTimer = 0;
    std::function<void(const std::string&)> m_onError;
};

}  // namespace lesson_view
