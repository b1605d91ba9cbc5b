// Why the shared web process ended and what follows for the page on screen,
// from what the engine says of the end and what the view last asked of it,
// so that the rule is tested without an engine: the cause the learner is
// told if the page says why it was stopped, and RestartPolicy's word.
#pragma once

#include "learner_texts.h"
#include "restart_policy.h"

namespace lesson_view {

class EngineStops {
public:
    // The view stops the web process, for `cause`: the engine will say only
    // that it was asked to.
    void stopping(StopCause cause) { m_asked = cause; }

    // A load committed: only a running web process commits.
    void engineRan() { m_restarts.engineRan(); }
    // The learner chose a section (`another` than the one on screen).
    void sectionChosen(bool another) { m_restarts.sectionChosen(another); }

    struct End {
        AfterEngineEnd after;
        StopCause cause;  // what our page says, if it is to say why
    };
    // The web process ended, the page on screen heard: past the engine's own
    // memory limit, because the view asked it to (`asked`), or by itself (a
    // crash). `lesson`, `showsWhyStopped`: as RestartPolicy::engineEnded.
    End ended(bool pastMemoryLimit, bool asked, bool lesson, bool showsWhyStopped) {
        const StopCause cause =
            pastMemoryLimit ? StopCause::memory : (asked ? m_asked : StopCause::other);
        return {m_restarts.engineEnded(lesson, showsWhyStopped), cause};
    }

private:
    RestartPolicy m_restarts;
    StopCause m_asked = StopCause::hung;  // why the view last stopped it
};

}  // namespace lesson_view
