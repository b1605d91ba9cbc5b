#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "fake_platform.h"
#include "navigation/catalogue.h"
#include "navigation/commands.h"
#include "navigation/module1.h"
#include "navigation/numeric_text.h"
#include "navigation/section_display.h"
#include "navigation/section_field.h"
#include "platform/product.h"

namespace {

using namespace navigation;
using tagwise_test::FakePlatform;

// ---------------------------------------------------------------------------
// Numeric value and short decimal text

struct ValueCase {
    const char* text;
    double value;
};

void PrintTo(const ValueCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }

class NumericValueTest : public ::testing::TestWithParam<ValueCase> {};

TEST_P(NumericValueTest, readsLongestLeadingNumber) {
    EXPECT_EQ(numericValue(GetParam().text), GetParam().value) << '"' << GetParam().text << '"';
}

INSTANTIATE_TEST_SUITE_P(Texts, NumericValueTest,
                         ::testing::Values(ValueCase{"01", 1}, ValueCase{"5", 5}, ValueCase{"14", 14},
                                           ValueCase{"", 0}, ValueCase{" 3", 3}, ValueCase{"3x", 3},
                                           ValueCase{"1 4", 14}, ValueCase{"\t1\n2 ", 12},
                                           ValueCase{"- 2", -2}, ValueCase{"+7", 7},
                                           ValueCase{".5", 0.5}, ValueCase{"5.", 5},
                                           ValueCase{"1.2.3", 1.2}, ValueCase{"--1", 0},
                                           ValueCase{"x3", 0}, ValueCase{".", 0},
                                           ValueCase{"-", 0}, ValueCase{"1e3", 1},
                                           ValueCase{"0x10", 0}, ValueCase{"\r5", 0}));

TEST(NumericValue, hugeAndTinyNumbersDoNotWrapOrFail) {
    EXPECT_TRUE(std::isinf(numericValue(std::string(400, '9'))));
    EXPECT_EQ(numericValue("0." + std::string(400, '0') + "1"), 0.0);
    EXPECT_FALSE(std::signbit(numericValue("-0")));
}

TEST(ShortDecimalText, wholeNumbersHaveNoPaddingOrPoint) {
    const std::vector<std::pair<double, std::string>> cases = {
        {5, "5"}, {10, "10"}, {14, "14"}, {0, "0"}, {-0.0, "0"}, {-3, "-3"}, {1e20, "100000000000000000000"}};
    for (const auto& [value, text] : cases) EXPECT_EQ(shortDecimalText(value), text) << value;
}

TEST(ShortDecimalText, fractionsReadBackAsTheSameValue) {
    for (double v : {4.5, 0.1, -2.25, 1e-7}) EXPECT_EQ(numericValue(shortDecimalText(v)), v) << v;
}

// ---------------------------------------------------------------------------
// Catalogue

TEST(Catalogue, rowsFollowTheirRules) {
    const std::vector<std::string> buttons = {
        "imgIntroduction", "imgBasics", "imgTextStyles", "imgParagraphs", "imgImages",
        "imgImagemaps",    "imgLists",  "imgTables",     "imgFrames",     "imgForms",
        "imgSound",        "imgVideo",  "imgOntheweb",   "imgConclusion"};
    ASSERT_EQ(kCatalogue.size(), 14u);
    for (int n = 1; n <= 14; ++n) {
        const Section& row = section(n);
        EXPECT_EQ(row.number, n);
        EXPECT_EQ(row.code, (n < 10 ? "0" : "") + std::to_string(n));
        EXPECT_EQ(row.indicator, n - 1);
        EXPECT_EQ(row.button, buttons[n - 1]);
    }
    EXPECT_EQ(section(13).caption, "On the Web");
}

// ---------------------------------------------------------------------------
// The field

TEST(SectionField, notifiesOnceInsideTheWriteAndOnlyOnRealChange) {
    SectionField field;
    std::vector<std::string> seen;
    field.onChange([&] { seen.push_back(field.text()); });
    EXPECT_EQ(field.text(), "");
    field.write("01");
    field.write("01");
    field.write("1");
    field.write("");
    EXPECT_EQ(seen, (std::vector<std::string>{"01", "1", ""}));
}

// ---------------------------------------------------------------------------
// Commands against the field alone

struct CommandCase {
    const char* before;
    enum { Next, Previous, Choose } command;
    int section;  // for Choose
    const char* after;
    bool notified;
};

void PrintTo(const CommandCase& c, std::ostream* os) {
    static const char* const names[] = {"Next", "Previous", "Choose"};
    *os << '"' << c.before << "\" " << names[c.command] << ' ' << c.section;
}

class CommandTest : public ::testing::TestWithParam<CommandCase> {};

TEST_P(CommandTest, writesTheFieldAsTheStateTableSays) {
    const CommandCase& c = GetParam();
    SectionField field;
    field.write(c.before);
    int notified = 0;
    field.onChange([&] { ++notified; });
    switch (c.command) {
        case CommandCase::Next: next(field); break;
        case CommandCase::Previous: previous(field); break;
        case CommandCase::Choose: chooseSection(field, c.section); break;
    }
    EXPECT_EQ(field.text(), c.after);
    EXPECT_EQ(notified, c.notified ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    StateTable, CommandTest,
    ::testing::Values(CommandCase{"01", CommandCase::Next, 0, "2", true},
                      CommandCase{"04", CommandCase::Next, 0, "5", true},
                      CommandCase{"9", CommandCase::Next, 0, "10", true},
                      CommandCase{"13", CommandCase::Next, 0, "14", true},
                      CommandCase{"14", CommandCase::Next, 0, "14", false},
                      CommandCase{"05", CommandCase::Previous, 0, "4", true},
                      CommandCase{"2", CommandCase::Previous, 0, "1", true},
                      CommandCase{"1", CommandCase::Previous, 0, "1", false},
                      CommandCase{"01", CommandCase::Previous, 0, "01", false},
                      CommandCase{"14", CommandCase::Previous, 0, "13", true},
                      CommandCase{"", CommandCase::Next, 0, "1", true},
                      CommandCase{"", CommandCase::Previous, 0, "", false},
                      CommandCase{"3x", CommandCase::Next, 0, "4", true},
                      CommandCase{"3x", CommandCase::Previous, 0, "2", true},
                      CommandCase{"5", CommandCase::Choose, 5, "05", true},
                      CommandCase{"05", CommandCase::Choose, 5, "05", false},
                      CommandCase{"10", CommandCase::Choose, 10, "10", false},
                      CommandCase{"01", CommandCase::Choose, 8, "08", true},
                      CommandCase{"12.5", CommandCase::Next, 0, "13.5", true},
                      CommandCase{"13.5", CommandCase::Next, 0, "13.5", false},
                      CommandCase{"1.5", CommandCase::Previous, 0, "1.5", false}));

TEST(Commands, thirteenNextsFromStartReachFourteenAndStop) {
    SectionField field;
    start(field);
    EXPECT_EQ(field.text(), "01");
    std::vector<std::string> texts;
    for (int i = 0; i < 14; ++i) {
        next(field);
        texts.push_back(field.text());
    }
    EXPECT_EQ(texts[0], "2");
    EXPECT_EQ(texts[8], "10");
    EXPECT_EQ(texts[12], "14");
    EXPECT_EQ(texts[13], "14");
}

// ---------------------------------------------------------------------------
// SelectSection

struct SelectCase {
    const char* text;
    const char* codeAfter;  // strCurFile, starting from "03"
    int ticked;             // -1: no indicator changes
};

void PrintTo(const SelectCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }

class SelectSectionTest : public ::testing::TestWithParam<SelectCase> {};

TEST_P(SelectSectionTest, setsCodeByTextAndIndicatorByRoundedValue) {
    FakePlatform platform;
    Module1 module;
    module.SelectSection("3", platform);
    platform.ticked = -1;
    const bool ok = module.SelectSection(GetParam().text, platform);
    EXPECT_EQ(module.strCurFile(), GetParam().codeAfter);
    EXPECT_EQ(platform.ticked, GetParam().ticked);
    EXPECT_EQ(ok, GetParam().ticked >= 0);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, SelectSectionTest,
    ::testing::Values(SelectCase{"1", "01", 0}, SelectCase{"9", "09", 8}, SelectCase{"14", "14", 13},
                      // not one of the fourteen texts: the code stays
                      SelectCase{"0", "03", -1}, SelectCase{"15", "03", -1},
                      SelectCase{"05", "03", 4}, SelectCase{"-1", "03", -1},
                      // half to even: 2.5 - 1 = 1.5 -> 2, 3.5 - 1 = 2.5 -> 2
                      SelectCase{"2.5", "03", 2}, SelectCase{"3.5", "03", 2},
                      SelectCase{"14.4", "03", 13}, SelectCase{"14.5", "03", -1},
                      SelectCase{"100000", "03", -1}, SelectCase{"1e400", "03", 0}));

// ---------------------------------------------------------------------------
// The display, wired as the main window wires it

struct Spine {
    FakePlatform platform;
    SectionField txtCurText;
    Module1 module;
    SectionDisplay display{txtCurText, module, platform};
    Spine() { txtCurText.onChange([this] { display.txtCurText_Change(); }); }
};

const std::string kMessage = "message 48 Tagwise 1.0: One or more data files are missing...!\n"
                             "The program will now quit. Please reinstall the program.";

TEST(SectionDisplay, startShowsSectionOne) {
    Spine s;
    s.platform.addAllPages();
    start(s.txtCurText);
    EXPECT_EQ(s.module.strCurFile(), "01");
    EXPECT_EQ(s.platform.log, (std::vector<std::string>{"tick 0", "measure /opt/tagwise/01.dat",
                                                        "navigate /opt/tagwise/01.dat"}));
}

TEST(SectionDisplay, missingFirstPageShowsMessageThenQuits) {
    Spine s;
    start(s.txtCurText);
    EXPECT_EQ(s.platform.log,
              (std::vector<std::string>{"tick 0", "measure /opt/tagwise/01.dat", kMessage, "end"}));
}

TEST(SectionDisplay, zeroBytePageCountsAsPresent) {
    Spine s;
    s.platform.files[s.platform.page(1)] = 0;
    start(s.txtCurText);
    EXPECT_FALSE(s.platform.ended);
    EXPECT_EQ(s.platform.log.back(), "navigate /opt/tagwise/01.dat");
}

TEST(SectionDisplay, missingLaterPageMovesCodeAndIndicatorFirst) {
    Spine s;
    s.platform.addAllPages();
    s.platform.files.erase(s.platform.page(6));
    chooseSection(s.txtCurText, 5);
    s.platform.log.clear();
    next(s.txtCurText);
    EXPECT_EQ(s.module.strCurFile(), "06");
    EXPECT_EQ(s.platform.log,
              (std::vector<std::string>{"tick 5", "measure /opt/tagwise/06.dat", kMessage, "end"}));
}

TEST(SectionDisplay, shortFormThenSectionButtonShowsSamePageAgain) {
    Spine s;
    s.platform.addAllPages();
    chooseSection(s.txtCurText, 4);
    next(s.txtCurText);  // "5"
    s.platform.log.clear();
    chooseSection(s.txtCurText, 5);  // "05": a change, so the display runs again
    EXPECT_EQ(s.platform.log, (std::vector<std::string>{"tick 4", "measure /opt/tagwise/05.dat",
                                                        "navigate /opt/tagwise/05.dat"}));
    // A page deleted meanwhile is noticed on that second run.
    next(s.txtCurText);
    previous(s.txtCurText);  // "5"
    s.platform.files.erase(s.platform.page(5));
    chooseSection(s.txtCurText, 5);
    EXPECT_TRUE(s.platform.ended);
}

TEST(SectionDisplay, textNamingNoSectionShowsLastPageAgain) {
    for (const char* text : {"", "abc", "0", "15"}) {
        Spine s;
        s.platform.addAllPages();
        chooseSection(s.txtCurText, 7);
        s.platform.log.clear();
        s.txtCurText.write(text);
        EXPECT_EQ(s.module.strCurFile(), "07") << text;
        EXPECT_EQ(s.platform.ticked, 6) << text;
        EXPECT_EQ(s.platform.log, (std::vector<std::string>{"measure /opt/tagwise/07.dat",
                                                            "navigate /opt/tagwise/07.dat"}))
            << text;
    }
}

TEST(SectionDisplay, beforeAnySelectionThePathHasNoCode) {
    Spine s;
    s.txtCurText.write("0");
    EXPECT_EQ(s.platform.log[0], "measure /opt/tagwise/.dat");
    EXPECT_TRUE(s.platform.ended);
}

TEST(SectionDisplay, pathJoinsWithForwardSlashOnly) {
    EXPECT_EQ(pageFilePath("C:\\Program Files\\Tagwise", "03"), "C:\\Program Files\\Tagwise/03.dat");
    EXPECT_EQ(pageFilePath("/a b/#c%d", "14"), "/a b/#c%d/14.dat");
}

// Platforms whose steps fail, to pin where the display goes on.
struct ThrowingTick : FakePlatform {
    void tickIndicator(int) override { throw std::runtime_error("no such indicator"); }
};
struct NoFolder : FakePlatform {
    std::optional<std::string> applicationFolder() override { return std::nullopt; }
};
struct ThrowingNavigate : FakePlatform {
    void navigate(const std::string&) override { throw std::runtime_error("navigation failed"); }
};

TEST(SectionDisplay, failingStepsContinueWhereTheTableSays) {
    {
        // selecting fails -> the page file is still measured and shown
        ThrowingTick p;
        p.addAllPages();
        SectionField f;
        Module1 m;
        SectionDisplay d(f, m, p);
        f.onChange([&] { d.txtCurText_Change(); });
        start(f);
        EXPECT_EQ(m.strCurFile(), "01");
        EXPECT_EQ(p.log, (std::vector<std::string>{"measure /opt/tagwise/01.dat",
                                                   "navigate /opt/tagwise/01.dat"}));
    }
    {
        // no application folder -> the message and the end
        NoFolder p;
        SectionField f;
        Module1 m;
        SectionDisplay d(f, m, p);
        EXPECT_NO_THROW(d.txtCurText_Change());
        EXPECT_EQ(p.log, (std::vector<std::string>{kMessage, "end"}));
    }
    {
        // navigating fails -> silently done, the program goes on
        ThrowingNavigate p;
        p.addAllPages();
        SectionField f;
        Module1 m;
        SectionDisplay d(f, m, p);
        f.onChange([&] { d.txtCurText_Change(); });
        EXPECT_NO_THROW(start(f));
        EXPECT_FALSE(p.ended);
    }
    {
        // the message cannot be shown -> the program still ends
        FakePlatform p;
        p.messageFails = true;
        SectionField f;
        Module1 m;
        SectionDisplay d(f, m, p);
        f.onChange([&] { d.txtCurText_Change(); });
        start(f);
        EXPECT_TRUE(p.ended);
    }
}

struct RecordsWhetherWriting : FakePlatform {
    const bool* writing = nullptr;
    std::vector<bool> navigatedWhileWriting;
    void navigate(const std::string& path) override {
        FakePlatform::navigate(path);
        navigatedWhileWriting.push_back(*writing);
    }
};

TEST(SectionDisplay, runsInsideTheWriteThatChangedTheField) {
    bool writing = false;
    RecordsWhetherWriting p;
    p.writing = &writing;
    p.addAllPages();
    SectionField f;
    Module1 m;
    SectionDisplay d(f, m, p);
    f.onChange([&] { d.txtCurText_Change(); });
    writing = true;
    start(f);
    next(f);
    writing = false;
    EXPECT_EQ(p.navigatedWhileWriting, (std::vector<bool>{true, true}));
}

}  // namespace
