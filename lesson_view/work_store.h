// What the learner did in a page (each example's code, quiz answers,
// whether a challenge has spoken, the scroll), as the lesson kit last told
// it: text from the page, kept and never read here. It outlives a stopped
// engine: it is given back only to the page loaded again because the engine
// was stopped (or its view put to rest), its file unchanged; the first load,
// a new edition of the file and the page's own reload start fresh.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace lesson_view {

class WorkStore {
public:
    // A lesson's work takes a few kilobytes; the bound keeps a page from
    // parking memory in the program.
    static constexpr std::size_t kMostBytes = std::size_t(1) << 20;

    // The kit's account of the work as it now stands. Past the bound,
    // nothing is kept: better nothing than an older account.
    void told(std::string_view work) {
        if (work.size() <= kMostBytes)
            m_work.assign(work);
        else
            m_work.clear();
    }
    // The page lost its engine page (`onScreen`: it was on screen then, so
    // it is the suspect): its next load gets the work back.
    void pageStopped(bool onScreen) {
        m_offer = true;
        m_stoppedOnScreen = onScreen;
    }
    // A new edition of the page's file: work done in another is no use.
    void fileChanged() {
        m_work.clear();
        m_offer = false;
    }

    struct Answer {
        std::string_view work;  // empty: start fresh
        bool stoppedOnScreen;
    };
    // The kit asks, once it has set up its page: the work if this load
    // follows a stop, nothing otherwise. Valid until the store next changes.
    Answer asked() {
        if (!m_offer) m_work.clear();
        m_offer = false;
        return {m_work, m_stoppedOnScreen};
    }

private:
    std::string m_work;
    bool m_offer = false;  // the next load is one after a stop
    bool m_stoppedOnScreen = false;
};

}  // namespace lesson_view
