// The settings header holds exactly the configured bytes, whatever they are.
// The build configures a probe copy of it with awkward values and writes the
// same values to files; this compares the two.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "about_settings_probe.h"

namespace {

std::string probeFile(const char* name) {
    const char* dir = std::getenv("TAGWISE_PROBE_DIR");
    if (!dir) {
        ADD_FAILURE() << "TAGWISE_PROBE_DIR is not set";
        return {};
    }
    const std::string path = std::string(dir) + "/" + name;
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in) << path;
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(Settings, valuesSurviveQuotesBackslashesControlsAndUtf8) {
    const std::string contact = probeFile("contact.txt");
    ASSERT_FALSE(contact.empty());
    EXPECT_EQ(settings::kContactAddress, contact);
    EXPECT_EQ(settings::kWebsiteUrl, probeFile("website.txt"));
}

}  // namespace
