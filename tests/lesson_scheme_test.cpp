#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "lesson_scheme.h"

namespace {

namespace fs = std::filesystem;
using namespace lesson_scheme;

// An application folder with a page, an asset, a file beside the folder and
// links that point in and out.
class LessonFolder : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() / ("tagwise-scheme-" + std::to_string(::getpid()));
        fs::remove_all(root);
        app = root / "My Lessons #1 100% \xC3\xBC";
        fs::create_directories(app / "assets");
        write(app / "01.dat");
        write(app / "assets" / "lesson.css");
        write(root / "secret.txt");
        fs::create_symlink(root / "secret.txt", app / "out.dat");
        fs::create_symlink(app / "01.dat", app / "in.dat");
        fs::create_symlink(root / "missing", app / "dangling.dat");
        fs::create_directory(app / "06.dat");
    }
    void TearDown() override { fs::remove_all(root); }
    static void write(const fs::path& p) { std::ofstream(p) << "x"; }

    std::optional<std::string> request(const std::string& url) { return resolve(url, app.string()); }

    fs::path root;
    fs::path app;
};

TEST_F(LessonFolder, pathsSurviveTheTripThroughAUrl) {
    const std::string url = urlForPath((app / "01.dat").string());
    EXPECT_EQ(url.find(' '), std::string::npos);
    EXPECT_EQ(url.find('#'), std::string::npos);
    EXPECT_EQ(url.find('?'), std::string::npos);
    EXPECT_EQ(request(url), (app / "01.dat").string());
    // Fragments and queries name the same file.
    EXPECT_EQ(request(url + "#quiz"), (app / "01.dat").string());
    EXPECT_EQ(request(url + "?x=1"), (app / "01.dat").string());
}

TEST_F(LessonFolder, servesOnlyRegularFilesInsideTheFolder) {
    const std::string base = urlForPath(app.string());
    struct Case {
        std::string url;
        bool served;
    };
    const Case cases[] = {
        {base + "/assets/lesson.css", true},
        {base + "/in.dat", true},                        // a link that stays inside
        {base + "/out.dat", false},                      // a link that leads out
        {base + "/dangling.dat", false},
        {base + "/06.dat", false},                       // a folder
        {base + "/02.dat", false},                       // missing
        {base + "/../secret.txt", false},
        {base + "/assets/../../secret.txt", false},
        {base + "/assets%2F..%2F..%2Fsecret.txt", false},  // encoded separators
        {base + "/01.dat%00.css", false},
        {base + "/01.dat%", false},
        {base + "/01.da%7", false},
        {base, false},                                   // the folder itself
        {urlForPath((root / "secret.txt").string()), false},
        {"file://" + (app / "01.dat").string(), false},
        {"tagwise:" + (app / "01.dat").string(), false},
    };
    for (const Case& c : cases) EXPECT_EQ(request(c.url).has_value(), c.served) << c.url;
}

TEST_F(LessonFolder, theProgramItselfIsNotServed) {
    write(app / "tagwise");
    fs::create_symlink(app / "tagwise", app / "alias");
    for (const char* name : {"tagwise", "alias"})
        EXPECT_FALSE(resolve(urlForPath((app / name).string()), app.string(), (app / "tagwise").string())) << name;
    EXPECT_TRUE(resolve(urlForPath((app / "01.dat").string()), app.string(), (app / "tagwise").string()));
}

TEST_F(LessonFolder, aFolderReachedThroughALinkStillServesItsFiles) {
    fs::create_symlink(app, root / "link");
    EXPECT_TRUE(resolve(urlForPath((root / "link" / "01.dat").string()), (root / "link").string()));
}

TEST(LessonScheme, contentTypes) {
    const std::pair<const char*, const char*> cases[] = {
        {"/a/01.dat", "text/html"},          {"/a/assets/lesson.css", "text/css"},
        {"/a/assets/lesson.js", "text/javascript"}, {"/a/m/talk.OGG", "audio/ogg"},
        {"/a/m/clip.webm", "video/webm"},    {"/a/m/clip.vtt", "text/vtt"},
        {"/a/i/cat.png", "image/png"},       {"/a/i/map.svg", "image/svg+xml"},
        {"/a/noext", "application/octet-stream"}, {"/a.d/noext", "application/octet-stream"},
    };
    for (const auto& [path, type] : cases) EXPECT_EQ(contentType(path), type) << path;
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

TEST(LessonScheme, byteRanges) {
    struct Case {
        const char* header;
        std::uintmax_t length;
        std::optional<std::pair<std::uintmax_t, std::uintmax_t>> range;
    };
    const Case cases[] = {
        {"bytes=0-", 100, std::pair{0u, 99u}},   {"bytes=0-9", 100, std::pair{0u, 9u}},
        {"bytes=90-200", 100, std::pair{90u, 99u}}, {"bytes=-10", 100, std::pair{90u, 99u}},
        {"bytes=-500", 100, std::pair{0u, 99u}}, {"bytes=100-", 100, std::nullopt},
        {"bytes=5-4", 100, std::nullopt},        {"bytes=0-1,5-6", 100, std::nullopt},
        {"bytes=x-", 100, std::nullopt},         {"items=0-1", 100, std::nullopt},
        {"bytes=0-", 0, std::nullopt},           {"bytes=-0", 100, std::nullopt},
    };
    for (const Case& c : cases) {
        const auto r = parseRange(c.header, c.length);
        ASSERT_EQ(r.has_value(), c.range.has_value()) << c.header;
        if (r) {
            EXPECT_EQ(r->first, c.range->first) << c.header;
            EXPECT_EQ(r->last, c.range->second) << c.header;
        }
    }
}

}  // namespace
