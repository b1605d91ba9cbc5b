// What the view does when the shared web process has ended, from what it
// knows of the engine's recent life, so that the rule is tested without an
// engine. Every kept page is loaded again when next shown; this decides
// about the page on screen. It is loaded again at once; if the process has
// to be stopped again while it is still on screen, it is the cause, and the
// view says so instead. An engine that cannot run even that page of ours, or
// that dies again before it ran anything at all once it was started again,
// is not started any more: each start would die as soon (a broken graphics
// driver, say), twenty times a second. The view then says so in words of
// its own, and tries once more only when the learner chooses a section.
#pragma once

#include <utility>

namespace lesson_view {

enum class AfterEngineEnd {
    nothing,         // no lesson on screen: a kept page loads when shown
    reload,          // load the page on screen again
    showWhyStopped,  // it is the cause: show why it was stopped
    giveUp,          // start no engine until a section is chosen
};

class RestartPolicy {
public:
    // A load committed: only a running web process commits, so the engine
    // can start.
    void engineRan() {
        m_ran = true;
        m_gone = false;
    }
    // The learner chose a section: one on screen when the engine ended is
    // suspect no more once another is chosen.
    void sectionChosen(bool another) {
        if (another) m_suspect = false;
    }
    // The web process ended. `lesson`: a lesson is on screen (not the view
    // made ready, which holds none); `showsWhyStopped`: it is our page that
    // says why the lesson was stopped.
    AfterEngineEnd engineEnded(bool lesson, bool showsWhyStopped) {
        const bool ranNothing = !std::exchange(m_ran, false);
        if (!lesson) return AfterEngineEnd::nothing;
        if (showsWhyStopped || (ranNothing && (m_suspect || m_gone))) {
            m_gone = true;
            return AfterEngineEnd::giveUp;
        }
        if (!m_suspect) {
            m_suspect = true;
            return AfterEngineEnd::reload;
        }
        return AfterEngineEnd::showWhyStopped;
    }
    // Given up since the engine last ran anything.
    bool gaveUp() const { return m_gone; }

private:
    bool m_ran = false;  // the web process running now has committed a load
    bool m_gone = false;
    bool m_suspect = false;  // the page on screen was on screen when the engine last ended
};

}  // namespace lesson_view
