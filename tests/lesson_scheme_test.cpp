#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "lesson_view/lesson_scheme.h"
#include "platform/app_folder.h"
#include "temp_folder.h"

namespace {

namespace fs = std::filesystem;
using namespace lesson_scheme;
using tagwise_test::utf8;

// An application folder with a page, an asset and a file beside the folder,
// and, where the system can make them, links that point in and out.
class LessonFolder : public ::testing::Test {
protected:
    void SetUp() override {
        app = root.path() / fs::path(u8"My Lessons #1 100% \u00fc");
        fs::create_directories(app / "assets");
        write(app / "01.dat");
        write(app / "assets" / "lesson.css");
        write(root.path() / "secret.txt");
        fs::create_directory(app / "06.dat");
        links = tagwise_test::canMakeSymlinks(root.path(), noLinks);
        if (links) {
            fs::create_symlink(root.path() / "secret.txt", app / "out.dat");
            fs::create_symlink(app / "01.dat", app / "in.dat");
            fs::create_symlink(root.path() / "missing", app / "dangling.dat");
        }
    }
    static void write(const fs::path& p) { std::ofstream(p) << "x"; }

    std::optional<std::string> request(const std::string& url) { return resolve(url, utf8(app)); }

    tagwise_test::TempFolder root{"tagwise-scheme"};
    fs::path app;
    bool links = false;
    std::string noLinks;
};

TEST_F(LessonFolder, pathsSurviveTheTripThroughAUrl) {
    const std::string page = utf8(fs::canonical(app / "01.dat"));
    const std::string url = urlForPath(utf8(app / "01.dat"));
    EXPECT_EQ(url.rfind("tagwise:///", 0), 0u) << url;
    EXPECT_EQ(url.find(' '), std::string::npos);
    EXPECT_EQ(url.find('#'), std::string::npos);
    EXPECT_EQ(url.find('?'), std::string::npos);
    EXPECT_EQ(url.find('\\'), std::string::npos);
    EXPECT_EQ(request(url), page);
    // Fragments and queries name the same file.
    EXPECT_EQ(request(url + "#quiz"), page);
    EXPECT_EQ(request(url + "?x=1"), page);
}

TEST_F(LessonFolder, namesWithUrlSyntaxInThemSurviveTheTrip) {
    // What a file name may hold on every system and means something in a
    // URL: an escape of its own ("%25") must not be decoded on the way back.
    const fs::path file = app / "assets" / fs::path(u8"a b#%25[]&;=+'()!$,@~é漢.css");
    write(file);
    const std::string url = urlForPath(utf8(file));
    EXPECT_TRUE(std::all_of(url.begin(), url.end(), [](unsigned char c) { return c > 0x20 && c < 0x7f; }))
        << url;
    EXPECT_EQ(url.find('#'), std::string::npos) << url;
    EXPECT_EQ(request(url), utf8(fs::canonical(file)));
}

TEST_F(LessonFolder, servesOnlyRegularFilesInsideTheFolder) {
    const std::string base = urlForPath(utf8(app));
    struct Case {
        std::string url;
        bool served;
    };
    const Case cases[] = {
        {base + "/assets/lesson.css", true},
        {base + "/assets/lesson%2Ecss", true},          // an escape of a plain letter
        {base + "/06.dat", false},                       // a folder
        {base + "/02.dat", false},                       // missing
        {base + "/../secret.txt", false},
        {base + "/assets/../../secret.txt", false},
        {base + "/assets%2F..%2F..%2Fsecret.txt", false},  // encoded separators
        {base + "/assets%2flesson.css", false},
        {base + "/01.dat%00.css", false},
        {base + "/01.dat" + std::string(1, '\0') + ".css", false},  // a NUL ends the name for the system
        {base + "/01.dat%", false},                      // malformed escapes
        {base + "/01.da%7", false},
        {base + "/0%g1.dat", false},
        {base, false},                                   // the folder itself
        {urlForPath(utf8(root.path() / "secret.txt")), false},
        {"file://" + utf8(app / "01.dat"), false},
        {"tagwise:" + utf8(app / "01.dat"), false},
    };
    for (const Case& c : cases) EXPECT_EQ(request(c.url).has_value(), c.served) << c.url;
}

// Neither the executable nor the lesson view's module, by any name.
TEST_F(LessonFolder, theProgramItselfIsNotServed) {
    write(app / "tagwise");
    write(app / "tagwise-view.so");
    const std::vector<std::string> program{utf8(app / "tagwise"), utf8(app / "tagwise-view.so")};
    std::vector<std::string> names{"tagwise", "tagwise-view.so"};
    if (links) {
        fs::create_symlink(app / "tagwise", app / "alias");
        fs::create_symlink(app / "tagwise-view.so", app / "view-alias");
        names.push_back("alias");
        names.push_back("view-alias");
    }
    for (const std::string& name : names)
        EXPECT_FALSE(resolve(urlForPath(utf8(app / name)), utf8(app), program)) << name;
    EXPECT_TRUE(resolve(urlForPath(utf8(app / "01.dat")), utf8(app), program));
}

// Whichever view asks: the running program lies in the folder it serves,
// and is not served, though a file beside it is.
TEST(ProgramFolder, theRunningProgramIsNotServedFromItsOwnFolder) {
    const std::optional<std::string> folder = platform::executableFolder();
    ASSERT_TRUE(folder);
    const fs::path here = fs::path(std::u8string(folder->begin(), folder->end()));
    const fs::path self = here / TAGWISE_TEST_PROGRAM;
    ASSERT_TRUE(fs::is_regular_file(self)) << utf8(self);
    EXPECT_FALSE(resolve(urlForPath(utf8(self)), *folder));

    const fs::path beside = here / "lesson_scheme_test beside the program.dat";
    std::ofstream(beside) << "x";
    EXPECT_TRUE(resolve(urlForPath(utf8(beside)), *folder));
    fs::remove(beside);
}

TEST_F(LessonFolder, linksAreFollowedAndMustEndInsideTheFolder) {
    if (!links) GTEST_SKIP() << noLinks;
    const std::string base = urlForPath(utf8(app));
    EXPECT_EQ(request(base + "/in.dat"), utf8(fs::canonical(app / "01.dat")));  // stays inside
    EXPECT_FALSE(request(base + "/out.dat"));                                  // leads out
    EXPECT_FALSE(request(base + "/dangling.dat"));
}

TEST_F(LessonFolder, aFolderReachedThroughALinkStillServesItsFiles) {
    if (!links) GTEST_SKIP() << noLinks;
    fs::create_symlink(app, root.path() / "link");
    EXPECT_TRUE(resolve(urlForPath(utf8(root.path() / "link" / "01.dat")), utf8(root.path() / "link")));
}

TEST(LessonScheme, lessonPagesAreTheDatFiles) {
    const std::pair<const char*, bool> cases[] = {
        {"/a/01.dat", true},  {"/a/14.DAT", true},         {"/a/assets/lesson.css", false},
        {"/a/.dat", false},   {"/a/data", false},          {"/a.dat/lesson.css", false},
        {"dat", false},       {"/a/01.dat.html", false},
    };
    for (const auto& [path, lesson] : cases) EXPECT_EQ(isLessonPage(path), lesson) << path;
}

TEST(LessonScheme, onlyOurFilesAndInMemoryDocumentsLoadInTheView) {
    EXPECT_TRUE(mayLoadInView("tagwise:///a/01.dat"));
    EXPECT_TRUE(mayLoadInView("about:srcdoc"));
    EXPECT_TRUE(mayLoadInView("about:blank"));
    EXPECT_TRUE(mayLoadInView("data:text/html,<p>"));
    EXPECT_TRUE(mayLoadInView("blob:tagwise:///x"));
    EXPECT_FALSE(mayLoadInView("https://example.org/"));
    EXPECT_FALSE(mayLoadInView("file:///etc/passwd"));
    EXPECT_FALSE(mayLoadInView("mailto:a@b"));
    EXPECT_FALSE(mayLoadInView("tagwisex:///a"));
}

// How much of a file an answer sends: all of it or the range asked for, and
// nothing past the bound, however the bytes are asked for.
TEST(AnswerSpan, isTheFileOrTheRangeUpToTheBound) {
    constexpr std::uintmax_t kMost = kMostAnswerBytes;
    using Range = std::optional<std::pair<std::uintmax_t, std::uintmax_t>>;
    struct Case {
        std::uintmax_t fileLength;
        Range range;
        std::optional<Span> span;
    };
    const Case cases[] = {
        {10, std::nullopt, Span{0, 10}},
        {0, std::nullopt, Span{0, 0}},
        {10, std::pair{2u, 4u}, Span{2, 3}},
        {10, std::pair{9u, 9u}, Span{9, 1}},
        {10, std::pair{5u, 10u}, std::nullopt},  // past the file's end
        {10, std::pair{5u, 4u}, std::nullopt},
        {kMost, std::nullopt, Span{0, kMost}},
        {kMost + 1, std::nullopt, std::nullopt},
        {std::uintmax_t(1) << 40, std::pair{std::uintmax_t(0), (std::uintmax_t(1) << 40) - 1},
         std::nullopt},
        {std::uintmax_t(1) << 40,
         std::pair{std::uintmax_t(1) << 39, (std::uintmax_t(1) << 39) + 99},
         Span{std::uintmax_t(1) << 39, 100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(
            std::to_string(c.fileLength) +
            (c.range ? " " + std::to_string(c.range->first) + "-" + std::to_string(c.range->second)
                     : " whole"));
        EXPECT_EQ(answerSpan(c.fileLength, c.range), c.span);
    }
}

}  // namespace
