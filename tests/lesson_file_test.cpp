// A lesson file counts as unchanged while its size and time stay as they
// were at its last load; changed, gone or never loaded, it is read again.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "lesson_view/lesson_file.h"
#include "temp_folder.h"

namespace {

namespace fs = std::filesystem;
using lesson_view::LessonFile;

TEST(LessonFile, isReadAgainOnceItsFileChanged) {
    tagwise_test::TempFolder folder("lesson-file");
    const fs::path path = folder.path() / "01 ü.dat";
    std::ofstream(path) << "first";
    LessonFile file(tagwise_test::utf8(path));
    EXPECT_FALSE(file.unchanged()) << "never loaded";
    EXPECT_TRUE(file.noteForLoad());
    EXPECT_TRUE(file.unchanged());
    EXPECT_FALSE(file.noteForLoad()) << "loaded again as it was";

    // The same size, a later time.
    std::ofstream(path) << "again";
    fs::last_write_time(path, fs::last_write_time(path) + std::chrono::seconds(2));
    EXPECT_FALSE(file.unchanged());
    EXPECT_TRUE(file.noteForLoad());
    EXPECT_TRUE(file.unchanged());

    // The same time, another size.
    const auto written = fs::last_write_time(path);
    std::ofstream(path) << "longer text";
    fs::last_write_time(path, written);
    EXPECT_FALSE(file.unchanged());
    EXPECT_TRUE(file.noteForLoad());

    fs::remove(path);
    EXPECT_FALSE(file.unchanged()) << "gone";
    EXPECT_TRUE(file.noteForLoad());
    EXPECT_FALSE(file.unchanged()) << "a file that cannot be read is never current";
}

TEST(LessonFile, theViewMadeReadyHoldsNone) {
    EXPECT_TRUE(LessonFile().none());
    EXPECT_FALSE(LessonFile("/a/b.dat").none());
    EXPECT_EQ(LessonFile("/a/b.dat").path(), "/a/b.dat");
}

}  // namespace
