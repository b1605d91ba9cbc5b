// Why the shared web process ended, as the learner is told it, from what
// the engine says of the end and what the view last asked of it; and that
// what follows is RestartPolicy's word.
#include <gtest/gtest.h>

#include <vector>

#include "lesson_view/engine_stops.h"

namespace {

using lesson_view::AfterEngineEnd;
using lesson_view::EngineStops;
using lesson_view::StopCause;

TEST(EngineStops, theCauseToldIsTheEnginesWordThenTheViewsLastStop) {
    struct Case {
        const char* name;
        std::vector<StopCause> stopped;  // the view's stops before the end, in order
        bool pastMemoryLimit;            // the engine's word
        bool asked;
        StopCause cause;
    };
    const std::vector<Case> cases = {
        {"stopped for memory", {StopCause::memory}, false, true, StopCause::memory},
        {"stopped as hung", {StopCause::hung}, false, true, StopCause::hung},
        {"stopped for memory, then as hung",
         {StopCause::memory, StopCause::hung},
         false,
         true,
         StopCause::hung},
        {"stopped as hung, then for memory",
         {StopCause::hung, StopCause::memory},
         false,
         true,
         StopCause::memory},
        {"past the engine's own limit", {StopCause::hung}, true, false, StopCause::memory},
        {"ended by itself after a stop", {StopCause::memory}, false, false, StopCause::other},
        {"ended by itself", {}, false, false, StopCause::other},
    };
    for (const Case& c : cases) {
        EngineStops stops;
        for (StopCause cause : c.stopped) stops.stopping(cause);
        const EngineStops::End end = stops.ended(c.pastMemoryLimit, c.asked, true, false);
        EXPECT_EQ(end.cause, c.cause) << c.name;
        EXPECT_EQ(end.after, AfterEngineEnd::reload) << c.name;  // a first end: loaded again
    }
}

TEST(EngineStops, whatFollowsIsTheRestartPolicysWordOnWhatTheViewTellsIt) {
    struct Case {
        const char* name;
        bool lesson;
        bool showsWhyStopped;
        bool anotherChosen;     // between the two ends
        AfterEngineEnd first;   // after the first end
        AfterEngineEnd second;  // after the second, a load committed between
    };
    const std::vector<Case> cases = {
        {"a lesson on screen", true, false, false, AfterEngineEnd::reload,
         AfterEngineEnd::showWhyStopped},
        {"another section chosen between", true, false, true, AfterEngineEnd::reload,
         AfterEngineEnd::reload},
        {"no lesson on screen", false, false, false, AfterEngineEnd::nothing,
         AfterEngineEnd::nothing},
        {"our page saying why", true, true, false, AfterEngineEnd::giveUp, AfterEngineEnd::giveUp},
    };
    for (const Case& c : cases) {
        EngineStops stops;
        stops.engineRan();
        stops.stopping(StopCause::hung);
        EXPECT_EQ(stops.ended(false, true, c.lesson, c.showsWhyStopped).after, c.first) << c.name;
        if (c.anotherChosen) stops.sectionChosen(true);
        stops.engineRan();
        EXPECT_EQ(stops.ended(false, true, c.lesson, c.showsWhyStopped).after, c.second) << c.name;
    }
}

}  // namespace
