// What one view's lesson is doing and what it holds, as the view's signals
// tell it: two states, each one enum, so that the view's rules for a load's
// end are tested without an engine.
#pragma once

#include <chrono>
#include <optional>

namespace lesson_view {

class PageRecord {
public:
    // What the view holds of its lesson.
    enum class Holds {
        lesson,      // the lesson's file, loaded or loading
        stale,       // nothing to keep: its load failed, or its engine page went; loaded again when
                     // shown
        whyStopped,  // our page saying why the lesson was stopped (stale too)
    };
    // The view's load now.
    enum class Load {
        idle,
        due,      // brought to the front: it starts once the view is drawn
        running,  // the lesson's, or the error page's after it failed
        leaving,  // one that would leave the page, refused: its end is ours
        strayed,  // one that committed something else in the main frame, stopped: the page comes
                  // back at its end
    };

    // What the end of a load calls for.
    enum class AtEnd {
        report,    // tell whether the lesson loaded
        ignore,    // the end of a load refused for leaving the page
        bringBack  // the page has to be loaded again (or when next shown)
    };

    Holds holds() const { return m_holds; }
    Load load() const { return m_load; }
    bool loading() const { return m_load != Load::idle; }
    bool due() const { return m_load == Load::due; }
    bool failed() const { return m_holds != Holds::lesson; }
    bool showsWhyStopped() const { return m_holds == Holds::whyStopped; }

    // A load of the lesson's file, started (`due` false) or to start once
    // its view is drawn: whatever the view showed before is done.
    void loadBegins(bool due) {
        m_holds = Holds::lesson;
        m_load = due ? Load::due : Load::running;
    }
    // The engine started a load (the lesson's, an error page, the page's own).
    void started() {
        if (m_load == Load::idle) m_load = Load::running;
    }
    void committedElsewhere() { m_load = Load::strayed; }
    void refusedLeaving() { m_load = Load::leaving; }
    // The load failed; whether the engine's error page may show.
    bool failedToLoad() {
        if (m_load == Load::leaving || m_load == Load::strayed) return false;  // refused by us
        m_holds = Holds::stale;
        return true;
    }
    AtEnd finished() {
        const Load ended = m_load;
        m_load = Load::idle;
        if (ended == Load::leaving) return AtEnd::ignore;
        if (ended == Load::strayed) return AtEnd::bringBack;
        return AtEnd::report;
    }
    // Its engine page went (the web process ended, or its view was put to
    // rest): nothing runs in it any more, and it is loaded again when shown.
    void engineGone() {
        stale();
        m_load = Load::idle;
    }
    // To be loaded again when next shown.
    void stale() {
        if (m_holds == Holds::lesson) m_holds = Holds::stale;
    }
    // Our page saying why the lesson was stopped, loading in its place.
    void showingWhyStopped() {
        m_holds = Holds::whyStopped;
        m_load = Load::running;
    }

    // The page on screen left itself at `at` and is loaded again, unless it
    // left itself again within `within` of being brought back: then it would
    // be loaded over and over, and is stopped instead (false), and its next
    // leaving counts as a first one.
    bool bringsBackAt(std::chrono::microseconds at, std::chrono::microseconds within) {
        if (m_broughtBackAt && at - *m_broughtBackAt < within) {
            m_broughtBackAt.reset();
            return false;
        }
        m_broughtBackAt = at;
        return true;
    }

private:
    Holds m_holds = Holds::lesson;
    Load m_load = Load::idle;
    std::optional<std::chrono::microseconds>
        m_broughtBackAt;  // when it was last loaded again for having strayed
};

}  // namespace lesson_view
