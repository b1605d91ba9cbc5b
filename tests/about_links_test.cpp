// The About window's display-free parts: the URLs it builds, their form at
// the desktop, caption text, and the real link opener against a private
// desktop whose URL handler records what it is started with.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "about_url_desktop.h"
#include "about_window/layout.h"
#include "about_window/links.h"
#include "about_window/shell_open.h"

namespace {

using namespace about_window;
tagwise_test::UrlDesktop* desktop = nullptr;

// ---------------------------------------------------------------------------
// Mail URL

struct MailCase {
    const char* address;
    const char* url;
};

class MailUrlTest : public ::testing::TestWithParam<MailCase> {};

TEST_P(MailUrlTest, joinsPartsAsTheyAre) {
    EXPECT_EQ(mailUrl(GetParam().address), GetParam().url);
}

INSTANTIATE_TEST_SUITE_P(
    Addresses, MailUrlTest,
    ::testing::Values(MailCase{"support@tagwise.example", "mailto:support@tagwise.example?subject=Tagwise 1.0"},
                      MailCase{"", "mailto:?subject=Tagwise 1.0"},
                      MailCase{"a b@x", "mailto:a b@x?subject=Tagwise 1.0"},
                      MailCase{"a?subject=x", "mailto:a?subject=x?subject=Tagwise 1.0"},
                      MailCase{"%20\"'`;$(x)", "mailto:%20\"'`;$(x)?subject=Tagwise 1.0"}));

// ---------------------------------------------------------------------------
// URI form at the desktop boundary

struct UriCase {
    std::string_view url;
    const char* uri;
};

class ToUriTest : public ::testing::TestWithParam<UriCase> {};

TEST_P(ToUriTest, escapesOnlyWhatAUriCannotHold) {
    EXPECT_EQ(toUri(GetParam().url), GetParam().uri);
}

INSTANTIATE_TEST_SUITE_P(
    Urls, ToUriTest,
    ::testing::Values(
        UriCase{"mailto:support@tagwise.example?subject=Tagwise 1.0",
                "mailto:support@tagwise.example?subject=Tagwise%201.0"},
        UriCase{"https://www.tagwise.example/a/b?x=1&y=2#top", "https://www.tagwise.example/a/b?x=1&y=2#top"},
        // every reserved character stays, wherever it stands: shlwapi's
        // escaper would encode "&", "[" and "]", and "/", "?", "#" in a segment
        UriCase{"-._~:/?#[]@!$&'()*+,;=", "-._~:/?#[]@!$&'()*+,;="},
        UriCase{"a\"b`c<d>e\\f^g{h|i}j", "a%22b%60c%3Cd%3Ee%5Cf%5Eg%7Bh%7Ci%7Dj"},
        UriCase{"tab\there\nnl\x7f", "tab%09here%0Anl%7F"},
        UriCase{" lead and trail ", "%20lead%20and%20trail%20"},
        // non-ASCII as its UTF-8 bytes, a character beyond 16 bits included
        UriCase{"caf\xc3\xa9", "caf%C3%A9"}, UriCase{"\xe6\xbc\xa2 \xf0\x9f\x98\x80", "%E6%BC%A2%20%F0%9F%98%80"},
        // a NUL would end the URI at the desktop; GLib's escaper keeps it
        // when told which reserved characters to keep
        UriCase{std::string_view("a\0b?\0", 5), "a%00b?%00"},
        // existing escapes are kept as they are written; a '%' that starts
        // none is escaped, also right before or after one
        UriCase{"a%20b%2fc", "a%20b%2fc"}, UriCase{"100%", "100%25"}, UriCase{"%", "%25"},
        UriCase{"%4", "%254"}, UriCase{"%zz", "%25zz"}, UriCase{"%%41%", "%25%41%25"},
        UriCase{"%4%41 %2", "%254%41%20%252"}, UriCase{"%41", "%41"},
        // mail URLs as the hostile addresses make them
        UriCase{"mailto:\"quoted name\"@example.org?subject=Tagwise 1.0",
                "mailto:%22quoted%20name%22@example.org?subject=Tagwise%201.0"},
        UriCase{"mailto:caf\xc3\xa9 & co@example.org?subject=Tagwise 1.0",
                "mailto:caf%C3%A9%20&%20co@example.org?subject=Tagwise%201.0"},
        UriCase{"mailto:a?subject=x#y/z?subject=Tagwise 1.0", "mailto:a?subject=x#y/z?subject=Tagwise%201.0"},
        UriCase{"", ""}));

// ---------------------------------------------------------------------------
// Captions

TEST(DisplayCaption, doubledAmpersandReadsAsOneAndNoAccessKeyIsMarked) {
    EXPECT_EQ(displayCaption("Designed && Developed by:"), "Designed & Developed by:");
    EXPECT_EQ(displayCaption("Comments && Suggestions:"), "Comments & Suggestions:");
    EXPECT_EQ(displayCaption("&&&&"), "&&");
    EXPECT_EQ(displayCaption("&File"), "File");
    EXPECT_EQ(displayCaption("end&"), "end");
    EXPECT_EQ(displayCaption("Website:"), "Website:");
}

// ---------------------------------------------------------------------------
// The real link opener

// Contact addresses a release might configure, some hostile to a POSIX
// shell or to a Windows command line.
std::vector<std::string> hostileAddresses() {
    const std::string pwn = desktop->pwnCommand();
    return {
        "support@tagwise.example",
        "first last@example.org",
        "\"quoted name\"@example.org",
        "a;" + pwn + ";b@example.org",
        "$(" + pwn + ")@example.org",
        "`" + pwn + "`@example.org",
        "x' ; " + pwn + " ; '\"$(" + pwn + ")\"`" + pwn + "`\\@example.org",
        "x\" & " + pwn + " & \"@example.org",
        "a|" + pwn + "|b^@example.org",
        "caf\xc3\xa9 & co@example.org",
    };
}

TEST(ShellOpen, mailUrlArrivesAsOneArgumentWithItsSubjectAndRunsNothingElse) {
    for (const std::string& address : hostileAddresses()) {
        SCOPED_TRACE(address);
        desktop->forgetRuns();
        const std::string url = mailUrl(address);
        shellOpen(url);

        const auto runs = desktop->waitForRuns(1);
        ASSERT_EQ(runs.size(), 1u);
        ASSERT_EQ(runs[0].size(), 1u);
        const std::string& uri = runs[0][0];
        EXPECT_EQ(uri.find_first_of(" \"`\\"), std::string::npos) << uri;
        EXPECT_EQ(tagwise_test::percentDecoded(uri), url);
        const auto subject = uri.rfind("?subject=");
        ASSERT_NE(subject, std::string::npos);
        EXPECT_EQ(tagwise_test::percentDecoded(uri.substr(subject + 9)), "Tagwise 1.0");
        EXPECT_FALSE(std::filesystem::exists(desktop->marker())) << "a shell evaluated the URL";
    }
}

TEST(ShellOpen, websiteUrlArrivesUnchangedWhenAlreadyValid) {
    desktop->forgetRuns();
    shellOpen("https://www.tagwise.example/help?topic=about&lang=en#top");
    const auto runs = desktop->waitForRuns(1);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0], std::vector<std::string>{"https://www.tagwise.example/help?topic=about&lang=en#top"});
}

TEST(ShellOpen, eachCallIsOneRequest) {
    desktop->forgetRuns();
    shellOpen(mailUrl("support@tagwise.example"));
    shellOpen(mailUrl("support@tagwise.example"));
    EXPECT_EQ(desktop->waitForRuns(2).size(), 2u);
}

TEST(ShellOpen, urlWithoutHandlerIsIgnoredQuietly) {
    desktop->forgetRuns();
    shellOpen("x-tagwise-nothing:at-all");
    shellOpen("not a url");
    shellOpen("");
    EXPECT_TRUE(desktop->waitForRuns(0).empty());
}

}  // namespace

int main(int argc, char** argv) {
    // Before GLib first looks at the XDG variables.
    auto privateDesktop = std::make_unique<tagwise_test::UrlDesktop>();
    desktop = privateDesktop.get();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
