// Bracket matching: a table of brackets at and before the cursor, nested, across lines, of
// mixed kinds, unmatched, beyond the search's reach and in both encodings, each found in a
// text whole and in one split by the buffer's gap; and which file names pair < and >.
#include "framework/editor/core/bracket_match.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/framework/editor/byte_literals.h"

namespace {

// Feeds FindBracketPair a table of texts and cursors and compares the pair it returns. Each row is
// run on two buffers that hold the same bytes but were built differently, so the answer may depend
// on the text alone. A separate test covers AnglesPairIn, which tells from a file name whether
// angle brackets count.
struct BracketCase {
    // Becomes part of the test's name, so it must be unique and made of letters and digits.
    const char* Name;
    std::string Text;
    // A byte offset from 0 to the length of Text; anything larger would make substr throw.
    std::size_t Cursor;
    bool Angles;
    // The bracket near the cursor comes first and its partner second, whatever their order in the
    // text: "(a)" with the cursor at 3 gives 2, then 0.
    std::optional<TBracketPair> Expected;
    // Stands last with a default so that only the rows about the reach need to give it.
    TByteCount Limit = BracketSearchLimit;
};

class BracketMatch : public ::testing::TestWithParam<BracketCase> {};

TEST_P(BracketMatch, FindsTheMatchOfTheBracketAtOrBeforeTheCursor) {
    const BracketCase& c = GetParam();
    const TTextBuffer whole(c.Text);
    const TByteOffset cursor(c.Cursor);
    EXPECT_EQ(FindBracketPair(whole, cursor, c.Angles, c.Limit), c.Expected);
    // The same text with the gap at the cursor, where typing puts it.
    TTextBuffer split(c.Text.substr(c.Cursor));
    // For "(a)" and cursor 1 the buffer starts as "a)" and gets "(" put in front, which leaves the
    // edit position at offset 1.
    split.Insert(0_at, c.Text.substr(0, c.Cursor));
    // Stops here if the texts differ, since the offsets expected below would then mean nothing.
    ASSERT_EQ(split.Text(), c.Text);
    EXPECT_EQ(FindBracketPair(split, cursor, c.Angles, c.Limit), c.Expected);
}

// The brackets lie at 0 and 101, so a limit of 100 bytes just misses the partner and 101 just
// reaches it, in both directions.
const std::string Long = "(" + std::string(100, 'x') + ")";

// Offsets count bytes, not characters: in the UTF-8 row two characters take five bytes, which puts
// the closing bracket at 6. Only the bracket's own kind is counted, so in "([)]" the one at 0
// pairs with 2 despite the open square bracket. The > of an arrow is passed over, so "<p->q>"
// pairs 0 with 5, not 3.
INSTANTIATE_TEST_SUITE_P(
    Pairs, BracketMatch,
    ::testing::Values(
        BracketCase{"OpeningAtTheCursor", "(a)", 0, false, TBracketPair{0_at, 2_at}},
        BracketCase{"ClosingBeforeTheCursor", "(a)", 3, false, TBracketPair{2_at, 0_at}},
        BracketCase{"OpeningBeforeTheCursor", "(a)", 1, false, TBracketPair{0_at, 2_at}},
        BracketCase{"AtTheCursorGoesBeforeBefore", ")(x)", 1, false, TBracketPair{1_at, 3_at}},
        BracketCase{"NoBracketNear", "a (b) c", 6, false, std::nullopt},
        BracketCase{"OuterOfNested", "f(a(b)c)", 1, false, TBracketPair{1_at, 7_at}},
        BracketCase{"InnerOfNested", "f(a(b)c)", 3, false, TBracketPair{3_at, 5_at}},
        BracketCase{"ClosingOfNested", "f(a(b)c)", 8, false, TBracketPair{7_at, 1_at}},
        BracketCase{"AcrossLines", "{\n  x[1];\n  {y}\n}", 0, false, TBracketPair{0_at, 16_at}},
        BracketCase{"AcrossCrLfLinesBackwards", "[\r\n a\r\n]", 8, false, TBracketPair{7_at, 0_at}},
        BracketCase{"SquareInsideCurly", "{\n  x[1];\n}", 6, false, TBracketPair{5_at, 7_at}},
        BracketCase{"KindsNestOnTheirOwn", "([)]", 0, false, TBracketPair{0_at, 2_at}},
        BracketCase{"UnmatchedOpening", "(()", 0, false, std::nullopt},
        BracketCase{"UnmatchedClosing", "())", 3, false, std::nullopt},
        BracketCase{"EmptyText", "", 0, false, std::nullopt},
        BracketCase{"AnglesOnlyWhereTheyPair", "<a>", 0, false, std::nullopt},
        BracketCase{"AnglesInCLikeTexts", "v<int> x", 1, true, TBracketPair{1_at, 5_at}},
        BracketCase{"AnArrowIsNoBracket", "<p->q>", 0, true, TBracketPair{0_at, 5_at}},
        BracketCase{"AnArrowIsNoBracketBackwards", "<p->q>", 6, true, TBracketPair{5_at, 0_at}},
        BracketCase{"AnArrowAtTheCursor", "a->b", 3, true, std::nullopt},
        BracketCase{"Utf8Characters", "(\xC3\xA4\xE2\x82\xAC)", 0, false, TBracketPair{0_at, 6_at}},
        BracketCase{"CodePage437Characters", "[\x84\x94]", 4, false, TBracketPair{3_at, 0_at}},
        BracketCase{"BeyondTheReach", Long, 0, false, std::nullopt, 100_bytes},
        BracketCase{"JustWithinTheReach", Long, 0, false, TBracketPair{0_at, 101_at}, 101_bytes},
        BracketCase{"BeyondTheReachBackwards", Long, 102, false, std::nullopt, 100_bytes},
        BracketCase{"JustWithinTheReachBackwards", Long, 102, false, TBracketPair{101_at, 0_at},
                    101_bytes}),
    [](const ::testing::TestParamInfo<BracketCase>& info) { return info.param.Name; });

TEST(BracketMatch, AnglesPairInCLikeFilesByTheirExtension) {
    // Upper-case extensions count too, as do paths with backslashes.
    for (const char* name :
         {"a.c", "/src/X.CPP", "lib.rs", "main.go", "App.java", "x.ts", "C:\\SRC\\KE.H", "t.hh"})
        EXPECT_TRUE(AnglesPairIn(name)) << name;
    // A dot in a directory's name gives no extension, and neither does a bare "c" without a dot.
    for (const char* name : {"notes.txt", "Makefile", "page.html", "dir.c/readme", "", "c"})
        EXPECT_FALSE(AnglesPairIn(name)) << name;
}

}  // namespace
