// A lesson page as the classic browser control is served it: no script
// element runs, the note opens the content, and every example's code and
// every picture reach the learner as they are.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "lesson_view/classic_engine_page.h"

namespace {

using lesson_view::kClassicEngineNote;
using lesson_view::pageForClassicEngine;

// The exact bytes the note is expected to add, line breaks at both ends included. The wording
// comes from the shared constant, so rewording the note needs no change here, while a change to
// its markup or style does.
const std::string kNote =
    "\n<p class=\"engine-note\" role=\"note\" "
    "style=\"border:1px solid #999;padding:0.5em;background:#fff\">" +
    std::string(kClassicEngineNote) + "</p>\n";

struct Case {
    const char* name;
    std::string page;
    std::string served;
};

TEST(ClassicEnginePage, scriptsGoNoteOpensTheContentExampleCodeStays) {
    const Case cases[] = {
        {"script in the head, note in main",
         "<head><script src=\"assets/lesson.js\"></script></head><body><main><p>Text</main>",
         "<head></head><body><main>" + kNote + "<p>Text</main>"},
        {"no main: note at the start of the body", "<body class=x><p>Text",
         "<body class=x>" + kNote + "<p>Text"},
        {"neither: note first", "<p>Text", kNote + "<p>Text"},
        {"any case, inline, several",
         "<main><SCRIPT type=module>let a = '</p>';</Script >A<script>b()</script>B</main>",
         "<main>" + kNote + "AB</main>"},
        {"a script's text that says <script", "<main>x<script>document.write('<script>')</script>y",
         "<main>" + kNote + "xy"},
        {"not a script: <scripted>", "<main><scripted>z</scripted>",
         "<main>" + kNote + "<scripted>z</scripted>"},
        {"an example's code in a text area",
         "<main><textarea "
         "rows=3><script>\nalert(1)\n</script>\n<main></TEXTAREA><script>x</script>",
         "<main>" + kNote + "<textarea rows=3><script>\nalert(1)\n</script>\n<main></TEXTAREA>"},
        {"a frame's srcdoc and an attribute with >",
         "<main><iframe title=\"a > b\" srcdoc=\"<p>t</p><script>go()</script>\"></iframe>",
         "<main>" + kNote +
             "<iframe title=\"a > b\" srcdoc=\"<p>t</p><script>go()</script>\"></iframe>"},
        {"a comment that mentions one", "<main><!-- <script>x</script> --><p>",
         "<main>" + kNote + "<!-- <script>x</script> --><p>"},
        {"the title and a style sheet are text",
         "<title><main></title><style>p::before{content:'<script>'}</style><main>",
         "<title><main></title><style>p::before{content:'<script>'}</style><main>" + kNote},
        {"a script never closed ends the page", "<main>a<script>b(", "<main>" + kNote + "a"},
    };
    // Expected results are whole pages, so text beside a change is checked as well: the text area
    // case keeps its capital </TEXTAREA>, and the <main> inside it draws no second note.
    for (const Case& c : cases) {
        EXPECT_EQ(pageForClassicEngine(c.page), c.served) << c.name;
    }
}

// Returns whole matches in page order with repeats kept, so comparing two results also catches a
// moved, lost or doubled element.
std::vector<std::string> all(const std::string& text, const std::regex& pattern) {
    std::vector<std::string> found;
    // The iterator refers to the text and the pattern without copying them, so both must outlive
    // the loop; a default-built iterator marks the end.
    for (auto it = std::sregex_iterator(text.begin(), text.end(), pattern);
         it != std::sregex_iterator(); ++it)
        found.push_back((*it)[0]);
    return found;
}

// The shipped lessons: whatever they hold in their examples, the learner
// reads all of it.
TEST(ClassicEnginePage, everyLessonKeepsItsTextPicturesAndExamples) {
    // [\s\S] also matches line breaks, which a dot would not, and the lazy *? stops at the first
    // closing tag; a greedy match would run from the first text area to the last one's end.
    const std::regex textArea("<textarea[^>]*>[\\s\\S]*?</textarea>", std::regex::icase);
    const std::regex picture("<img[^>]*>", std::regex::icase);
    const std::regex frame("<iframe[^>]*>", std::regex::icase);
    for (int n = 1; n <= 14; ++n) {
        // Pads to two digits: 3 gives 03.dat, 12 gives 12.dat.
        const std::string name = (n < 10 ? "0" : "") + std::to_string(n) + ".dat";
        SCOPED_TRACE(name);
        // Binary mode keeps line endings as stored, since the sizes compared below are counted in
        // bytes.
        std::ifstream in(std::filesystem::path(TAGWISE_PAGES_DIR) / name, std::ios::binary);
        ASSERT_TRUE(in) << "cannot read the page";
        std::stringstream buffer;
        buffer << in.rdbuf();
        const std::string page = buffer.str();
        const std::string served = pageForClassicEngine(page);

        EXPECT_EQ(all(served, textArea), all(page, textArea));
        EXPECT_EQ(all(served, picture), all(page, picture));
        EXPECT_EQ(all(served, frame), all(page, frame));
        EXPECT_EQ(served.find("<script src="), std::string::npos);
        // Outside the examples, no script is left.
        const std::string outside = std::regex_replace(served, textArea, "");
        // The count need not be zero: a script inside a frame's srcdoc is attribute text and
        // stays. Each such srcdoc counts once on the right, so the sides agree when it holds a
        // single script. The [\s>] keeps tags such as <scripted> out of the count.
        EXPECT_EQ(all(outside, std::regex("<script[\\s>]", std::regex::icase)).size(),
                  all(outside, std::regex("srcdoc=\"[^\"]*<script", std::regex::icase)).size());
        const std::size_t note = served.find(kNote);
        // The checks below do arithmetic on this position, which would be meaningless for npos.
        ASSERT_NE(note, std::string::npos);
        EXPECT_EQ(served.find(kNote, note + 1), std::string::npos) << "the note twice";
        // <main> is 6 characters long, so a note at 126 needs its <main> at 120, with nothing
        // between them.
        EXPECT_EQ(served.rfind("<main>", note), note - 6) << "the note does not open the content";
        // One script element of exactly this spelling leaves and one note arrives. Any other
        // change in length fails, so a lesson that loads a second script, or spells this tag
        // differently, needs this sum changed.
        EXPECT_EQ(served.size(),
                  page.size() - std::string("<script src=\"assets/lesson.js\"></script>").size() +
                      kNote.size());
    }
}

}  // namespace
