// Trimming, upper-casing, number formatting and banners, in each build's variant.
#include "kommando/string_helpers.h"

#include <gtest/gtest.h>

#include "build_rules/build.h"
#include "framework/core/code_page_437.h"
#include "framework/host/fake_host.h"

namespace {

const ShortString Char255(1, static_cast<char>(255));

TEST(Trim, RemovesBlanksAndChar255TabsOnlyAtTheEnd) {
    struct Case {
        ShortString In;
        ShortString Left;
        ShortString Right;
    };
    // Both functions get the untouched In, so the two columns are independent. In " \t " LTrim
    // drops one blank and stops at the tab, while RTrim goes back through blank, tab and blank and
    // leaves nothing.
    const Case cases[] = {
        {"  a b  ", "a b  ", "  a b"},
        {"\ta\t", "\ta\t", "\ta"},
        {Char255 + " x " + Char255, "x " + Char255, Char255 + " x"},
        {ShortString(255, ' '), "", ""},
        {" \t ", "\t ", ""},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LTrim(c.In), c.Left) << '[' << c.In.str() << ']';
        EXPECT_EQ(RTrim(c.In), c.Right) << '[' << c.In.str() << ']';
    }
}

TEST(UpStr, MapsAsciiAndTheThreeUmlautsOnly) {
    EXPECT_EQ(UpStr(ShortString("Größe über äußerst"_cp)), "GRÖßE ÜBER ÄUßERST"_cp);
    EXPECT_EQ(UpStr(ShortString("é à ç ñ ß"_cp)), ShortString("é à ç ñ ß"_cp));
    // These are the neighbours of both letter ranges: @ and [ enclose A to Z, ` and { enclose a to
    // z, so a bound that is off by one shows up here.
    EXPECT_EQ(UpStr("az{}@[`"), "AZ{}@[`");
    for (int ch = 0; ch < 256; ++ch) {
        char c = static_cast<char>(ch);
        // 132, 148 and 129 are ä, ö and ü in code page 437. The loop checks only whether a byte
        // changes; the strings above check what it becomes.
        bool mapped = (ch >= 'a' && ch <= 'z') || ch == 132 || ch == 148 || ch == 129;
        EXPECT_EQ(UpChar(c) != c, mapped) << ch;
    }
}

TEST(FormatNumber, ThreeWideBelowThousandThenGermanGroups) {
    // Groups start at 1000 and only for positive numbers: -1234 gets no dot. The smallest value is
    // written as a difference because 2147483648 does not fit a 32-bit int.
    const std::pair<std::int32_t, const char*> cases[] = {
        {0, "  0"},
        {5, "  5"},
        {42, " 42"},
        {999, "999"},
        {-1, " -1"},
        {-1234, "-1234"},
        {-2147483647 - 1, "-2147483648"},
        {1000, "1.000"},
        {1234567, "1.234.567"},
        {2097152000, "2.097.152.000"},
        {2147483647, "2.147.483.647"},
    };
    for (auto [n, text] : cases)
        EXPECT_EQ(FormatNumber(n), text) << n;
}

TEST(MinInt, IsTheSmaller) {
    EXPECT_EQ(MinInt(3, -4), -4);
    EXPECT_EQ(MinInt(-2147483647 - 1, 2147483647), -2147483647 - 1);
}

class BannerTest : public ::testing::Test {
  protected:
    TFakeHost Host;
    TScopedHost Scope{Host};
};

TEST_F(BannerTest, WidthFollowsTheConsolePerBuild) {
    struct Case {
        int Columns;
        std::int32_t Linux;
        std::int32_t Others;
    };
    // Linux takes the smaller of the columns and 80, less 2, even below zero: 0 gives -2. The
    // others take the columns less 2 from 18 to 80, and 79 outside that range.
    const Case cases[] = {
        {80, 78, 78}, {132, 78, 79}, {81, 78, 79}, {40, 38, 38},
        {18, 16, 16}, {17, 15, 79},  {0, -2, 79},
    };
    for (const auto& c : cases) {
        Host.Width = c.Columns;
        EXPECT_EQ(BannerWidth(), PerBuild(c.Linux, c.Others, c.Others)) << c.Columns;
    }
}

TEST_F(BannerTest, PadsToTheWidthWithEachBuildsEnding) {
    ShortString expected = "----=[ Hallo ]=";
    expected.resize(78, '-');
    EXPECT_EQ(Banner("Hallo"), expected);
    Host.Width = 20;
    // Width 18: Linux pads its shorter ending, the others' line is already longer.
    EXPECT_EQ(Banner("Hallo"), ShortString(PerBuild("----=[ Hallo ]=---", "----=[ Hallo ]=----",
                                                    "----=[ Hallo ]=----")));
}

TEST_F(BannerTest, LongTextIsNotPaddedAndCutOnlyAt255) {
    EXPECT_EQ(Banner(ShortString(100, 'x')).size(), PerBuild(111u, 114u, 114u));
    // Seven characters stand before the text, so 248 of the 250 x fit into 255 and the closing
    // part is lost; the last character is therefore an x.
    ShortString longest = Banner(ShortString(250, 'x'));
    EXPECT_EQ(longest.size(), 255u);
    EXPECT_EQ(longest.back(), 'x');
}

}  // namespace
