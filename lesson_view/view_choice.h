// Which of the lesson view's views takes a page the learner chooses, and
// what becomes of the view made ready for the next new page when it is time
// to make it: the page book's rules, from what it knows of its views, so
// that they are tested without an engine.
#pragma once

namespace lesson_view {

enum class TakesPage {
    itsOwn,      // the page is kept: its view comes to the front (and loads again if it must)
    blankFirst,  // the blank view the browser starts with, on screen, takes the first page
    madeReady,   // the view made ready for the next new page
    newView,     // none stands ready: a view of its own, made now (a slower first showing)
};

// `kept`: the page has a view of its own already; `blankOnScreen`: the view
// on screen holds no page (only before the first); `readyView`: a view was
// made ready. One made ready whose engine page went with a stopped web
// process takes the page all the same: the page's load gives it one again.
constexpr TakesPage viewFor(bool kept, bool blankOnScreen, bool readyView) {
    if (kept) return TakesPage::itsOwn;
    if (blankOnScreen) return TakesPage::blankFirst;
    return readyView ? TakesPage::madeReady : TakesPage::newView;
}

enum class ReadyView {
    keep,     // it stands ready
    make,     // none: one is made
    replace,  // its engine page went with a stopped web process, and a view loses it for good
              // (only a load gives it one again): it goes, and a new one takes its place
};

constexpr ReadyView readyViewWhenDue(bool exists, bool lostItsEnginePage) {
    if (!exists) return ReadyView::make;
    return lostItsEnginePage ? ReadyView::replace : ReadyView::keep;
}

}  // namespace lesson_view
