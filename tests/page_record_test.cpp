// A view's lesson through the signals its view gives: what it holds and
// loads, and what each load's end calls for, by a table of signal orders.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "lesson_view/page_record.h"

namespace {

using lesson_view::PageRecord;
using AtEnd = PageRecord::AtEnd;
using Holds = PageRecord::Holds;
using Load = PageRecord::Load;

// Each step: L a load of the lesson begins, D one due once drawn, s the
// engine starts a load, c a commit of something else in the main frame, r a
// main-frame answer refused for leaving the page, x the load fails (its
// error page allowed or not is noted), f it finishes (what its end calls
// for is noted), g the engine page went, o the page is to be loaded again
// when shown, w our page saying why it was stopped loads.
struct Case {
    const char* name;
    std::string steps;
    std::vector<AtEnd> ends;
    std::vector<bool> errorPages;
    Holds holds;
    Load load;
};

TEST(PageRecord, followsItsViewsSignals) {
    using enum AtEnd;
    const std::vector<Case> cases = {
        {"a lesson loads", "Lsf", {report}, {}, Holds::lesson, Load::idle},
        {"due, then loading once drawn", "D", {}, {}, Holds::lesson, Load::due},
        {"due, then loaded", "DLsf", {report}, {}, Holds::lesson, Load::idle},
        {"a load that fails, then its error page",
         "Lsxfsf",
         {report, report},
         {true},
         Holds::stale,
         Load::idle},
        {"a link away, refused at its answer",
         "Lsfsrxf",
         {report, ignore},
         {false},
         Holds::lesson,
         Load::idle},
        {"about:blank committed",
         "Lsfscxf",
         {report, bringBack},
         {false},
         Holds::lesson,
         Load::idle},
        {"the engine gone while it loads", "Lsg", {}, {}, Holds::stale, Load::idle},
        {"the engine gone while due", "Dg", {}, {}, Holds::stale, Load::idle},
        {"told why it was stopped", "Lsfgwsf", {report, report}, {}, Holds::whyStopped, Load::idle},
        {"the engine gone while it tells why",
         "Lsfgwsfg",
         {report, report},
         {},
         Holds::whyStopped,
         Load::idle},
        {"loaded afresh after telling why",
         "LsfgwsfLsf",
         {report, report, report},
         {},
         Holds::lesson,
         Load::idle},
        {"left to load when shown", "Lsfo", {report}, {}, Holds::stale, Load::idle},
        {"its own reload", "Lsfsf", {report, report}, {}, Holds::lesson, Load::idle},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PageRecord page;
        std::vector<AtEnd> ends;
        std::vector<bool> errorPages;
        for (char step : c.steps) {
            switch (step) {
                case 'L':
                    page.loadBegins(false);
                    break;
                case 'D':
                    page.loadBegins(true);
                    break;
                case 's':
                    page.started();
                    break;
                case 'c':
                    page.committedElsewhere();
                    break;
                case 'r':
                    page.refusedLeaving();
                    break;
                case 'x':
                    errorPages.push_back(page.failedToLoad());
                    break;
                case 'f':
                    ends.push_back(page.finished());
                    break;
                case 'g':
                    page.engineGone();
                    break;
                case 'o':
                    page.stale();
                    break;
                case 'w':
                    page.showingWhyStopped();
                    break;
            }
        }
        EXPECT_EQ(ends, c.ends);
        EXPECT_EQ(errorPages, c.errorPages);
        EXPECT_EQ(page.holds(), c.holds);
        EXPECT_EQ(page.load(), c.load);
        EXPECT_EQ(page.failed(), c.holds != Holds::lesson);
        EXPECT_EQ(page.loading(), c.load != Load::idle);
    }
}

// A page on screen that leaves itself is brought back; one that leaves
// itself again less than two seconds after is stopped, and a leaving after
// that stop is a first one again.
TEST(PageRecord, isBroughtBackUnlessItLeftItselfAgainAsItCameBack) {
    using namespace std::chrono_literals;
    struct Case {
        const char* name;
        std::vector<std::chrono::microseconds> leavings;
        std::vector<bool> broughtBack;
    };
    const std::vector<Case> cases = {
        {"once", {5s}, {true}},
        {"again as it comes back", {5s, 6999999us}, {true, false}},
        {"again two seconds after", {5s, 7s}, {true, true}},
        {"again and again", {5s, 6s, 6500ms, 7s}, {true, false, true, false}},
        {"again long after, then at once", {5s, 60s, 60100ms}, {true, true, false}},
        {"at the clock's start", {0s, 1s}, {true, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PageRecord page;
        std::vector<bool> broughtBack;
        for (std::chrono::microseconds at : c.leavings)
            broughtBack.push_back(page.bringsBackAt(at, 2s));
        EXPECT_EQ(broughtBack, c.broughtBack);
    }
}

}  // namespace
