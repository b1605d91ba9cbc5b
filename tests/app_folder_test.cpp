// The application folder as the platform reports it: the folder that holds
// this very program, absolute, in UTF-8, without a trailing separator.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/app_folder.h"
#include "temp_folder.h"

namespace {

namespace fs = std::filesystem;

TEST(ExecutableFolder, isTheFolderThatHoldsTheRunningProgram) {
    const auto folder = platform::executableFolder();
    ASSERT_TRUE(folder);
    const fs::path path = tagwise_test::fromUtf8(*folder);
    EXPECT_TRUE(path.is_absolute()) << *folder;
    EXPECT_TRUE(fs::is_directory(path)) << *folder;
    EXPECT_TRUE(fs::is_regular_file(path / TAGWISE_TEST_PROGRAM)) << *folder;
    // Page paths are built as folder + "/" + code + ".dat".
    ASSERT_FALSE(folder->empty());
    EXPECT_NE(folder->back(), '/');
    EXPECT_NE(folder->back(), '\\');
}

}  // namespace
