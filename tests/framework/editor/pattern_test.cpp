// Pattern search: what matches where (tables in UTF-8 and code page 437 texts), the problems a
// pattern can have and where they stand, replacements, patterns that would take a backtracking
// matcher forever, and a seeded comparison with the standard library's matcher.
#include <gtest/gtest.h>

#include <ostream>
#include <random>
#include <regex>
#include <string>
#include <variant>

#include "framework/core/utf8.h"
#include "framework/editor/pattern/pattern.h"
#include "framework/editor/pattern/pattern_search.h"
#include "tests/framework/editor/byte_literals.h"

namespace {

// Turns a UTF-8 literal into the code points that the pattern and replacement parsers take. The
// index moves by bytes while the output grows by characters: "Größe" is 7 bytes and gives 5
// elements.
std::u32string U32(std::string_view utf8Text) {
    std::u32string out;
    for (std::size_t i = 0; i < utf8Text.size();) {
        std::size_t length = 0;
        // Decode reports through its last argument how many bytes it used. The loop ends only
        // because that number is at least 1 for each character.
        out += utf8::Decode(utf8Text, i, length);
        i += length;
    }
    return out;
}

// Compiles a pattern that the test expects to be valid. A pattern with a problem is recorded as a
// test failure, not thrown, so the caller runs on and still reports its own comparison.
TPattern Compiled(std::string_view pattern, TPatternOptions options = {}) {
    auto result = TPattern::Compile(U32(pattern), options);
    if (auto* error = std::get_if<TPatternError>(&result)) {
        ADD_FAILURE() << pattern << ": problem " << static_cast<int>(error->Problem) << " at "
                      << error->Position.Count();
        // The caller needs some pattern to go on with after the failure is recorded, so a trivial
        // one is returned.
        return std::get<TPattern>(TPattern::Compile(U"x"));
    }
    // The pattern is inside the variant, so returning it by name would not move it. The explicit
    // move takes it out of the local result.
    return std::move(std::get<TPattern>(result));
}

// The match as "text[start,end)" plus each group as "(group)", or "-" for none.
std::string Describe(const TTextBuffer& text, const std::optional<TPatternMatch>& match) {
    // A match is written as its text, "@", the byte offset of its start and then the groups. "-"
    // cannot be confused with a match, since a match has the "@" even when its text is empty: "@0"
    // is an empty match at the start.
    if (!match)
        return "-";
    // The offset counts bytes, not characters. In "ÄGr Gr" the Ä takes two bytes, so the second Gr
    // is reported at 5.
    std::string out = text.Text(match->Start, match->End - match->Start) + "@" +
                      std::to_string(match->Start.Bytes());
    // Groups has two entries for each group, a start and an end, and the whole match takes the
    // first pair. With 6 entries the loop therefore visits groups 1 and 2.
    for (std::size_t g = 1; 2 * g < match->Groups.size(); ++g) {
        out += "(";
        // A group that took no part has no range to read, so its text must not be fetched. It is
        // written as "()", the same as a group that matched an empty piece.
        if (match->GroupStart(g) != TTextBuffer::NotFound)
            out += text.Text(match->GroupStart(g), match->GroupEnd(g) - match->GroupStart(g));
        out += ")";
    }
    return out;
}

// One row of the match table. The two options come last and default to off, so rows that need
// neither can leave them out; a row that wants only WholeWords must still give IgnoreCase.
struct TMatchCase {
    const char* Name;
    const char* Pattern;
    const char* Text;  // UTF-8
    // In the form that Describe writes, with byte offsets into Text.
    const char* Expected;
    bool IgnoreCase = false;
    bool WholeWords = false;
};

// googletest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// type. Without it a failing case would be shown as raw bytes.
void PrintTo(const TMatchCase& c, std::ostream* out) {
    *out << c.Name;
}

// Only the table's cases use this fixture. They run as Cases/PatternMatch, while the plain TESTs
// named PatternMatch form a suite of their own.
class PatternMatch : public ::testing::TestWithParam<TMatchCase> {};

TEST_P(PatternMatch, FindsTheLeftmostMatchWithItsGroups) {
    const TMatchCase& c = GetParam();
    // The options are filled by position: ignoring case first, whole words second.
    const TPattern pattern = Compiled(c.Pattern, {c.IgnoreCase, c.WholeWords});
    const TTextBuffer text(c.Text);
    EXPECT_EQ(Describe(text, FindPattern(pattern, text, Utf8PatternReading, 0_at)), c.Expected)
        << c.Pattern;
}

// The first column becomes part of the test's name, so it must be unique and made of letters,
// digits or underscores. Alternatives are tried in order, not by length: "a|ab" on "xab" gives
// "a". An earlier start beats a longer match: "b+|a" on "ab" gives "a@0". Case is ignored
// character by character, so ß matches ẞ but not SS, and "grüße" is found only at byte 8 of
// "GRÜSSE GRÜẞE".
INSTANTIATE_TEST_SUITE_P(
    Cases, PatternMatch,
    ::testing::Values(TMatchCase{"Literal", "lo", "Hallo Welt", "lo@3"},
                      TMatchCase{"None", "xyz", "Hallo Welt", "-"},
                      TMatchCase{"FirstAlternativeWins", "a|ab", "xab", "a@1"},
                      TMatchCase{"LeftmostBeforeLonger", "b+|a", "ab", "a@0"},
                      TMatchCase{"GreedyStar", "a.*b", "a1b2b3", "a1b2b@0"},
                      TMatchCase{"LazyStar", "a.*?b", "a1b2b3", "a1b@0"},
                      TMatchCase{"Groups", "(\\w+)=(\\d+)", "x: breite=80;",
                                 "breite=80@3(breite)(80)"},
                      TMatchCase{"UnusedGroup", "(a)|(b)", "b", "b@0()(b)"},
                      TMatchCase{"NonCapturing", "(?:ab)+(c)", "ababc", "ababc@0(c)"},
                      TMatchCase{"Counted", "\\d{2,3}", "1 12345", "123@2"},
                      TMatchCase{"CountedExact", "x{3}", "xx xxxx", "xxx@3"},
                      TMatchCase{"LiteralBrace", "a{", "a{", "a{@0"},
                      TMatchCase{"Class", "[A-Fa-f0-9]+", "0x1fZ", "0@0"},
                      TMatchCase{"NegatedClass", "[^ ]+", "  wort ", "wort@2"},
                      TMatchCase{"PosixClass", "[[:upper:]][[:lower:]]+", "abc Wort", "Wort@4"},
                      TMatchCase{"LineStart", "^b", "ab\nbc", "b@3"},
                      TMatchCase{"LineEnd", "c$", "cab\nabc\n", "c@6"},
                      TMatchCase{"LineEndBeforeCrLf", "c$", "abc\r\nx", "c@2"},
                      TMatchCase{"NeverAcrossLines", "a.b", "a\nb a-b", "a-b@4"},
                      TMatchCase{"DotSkipsCrOfCrLf", "a.", "a\r\nab", "ab@3"},
                      TMatchCase{"WordBoundary", "\\bcat\\b", "concat cat", "cat@7"},
                      TMatchCase{"WordStartAndEnd", "\\<in\\>", "inn in", "in@4"},
                      TMatchCase{"NotWordBoundary", "\\Bat", "at cat", "at@4"},
                      TMatchCase{"WholeWordOption", "in", "inn Kin in", "in@8", false, true},
                      TMatchCase{"UmlautWordBoundary", "\\bGr", "ÄGr Gr", "Gr@5"},
                      TMatchCase{"DotIsOneCharacter", "Gr.ße", "Größe", "Größe@0"},
                      TMatchCase{"ClassOfUmlauts", "[äöü]+", "Köln", "ö@1"},
                      TMatchCase{"IgnoreCaseUmlaut", "grüße", "GRÜSSE GRÜẞE", "GRÜẞE@8", true},
                      TMatchCase{"IgnoreCaseClass", "[a-c]+", "xABCd", "ABC@1", true},
                      TMatchCase{"IgnoreCaseGreek", "σ", "ΣΑ", "Σ@0", true},
                      TMatchCase{"Escapes", "\\.\\*\\x41\\x{e4}", "a.*Aä", ".*Aä@1"},
                      TMatchCase{"Tab", "a\\tb", "a\tb", "a\tb@0"},
                      TMatchCase{"EmptyPatternMatchesAtStart", "", "abc", "@0"},
                      TMatchCase{"EmptyAlternative", "x|", "abc", "@0"},
                      TMatchCase{"OptionalGroupEmpty", "a(b)?c", "ac", "ac@0()"},
                      TMatchCase{"DigitsAndSpaces", "\\d+\\s+\\S", "port  8080  tcp", "8080  t@6"}),
    [](const auto& info) { return std::string(info.param.Name); });

// The literal is split because a hex escape takes in all hex digits that follow it, and the e
// would become part of \xE1.
TEST(PatternMatch, CodePage437TextsMatchByTheirCharacters) {
    // 0x84 is ä, 0x94 ö and 0xE1 ß in code page 437.
    const TTextBuffer text(
        std::string_view("K\x94ln Gr\x81\xE1"
                         "e",
                         10));
    EXPECT_EQ(Describe(text, FindPattern(Compiled("ö"), text, Cp437PatternReading, 0_at)),
              "\x94@1");
    // The first alternative fails because the text has one ß where the pattern has two letters S.
    // The second matches from byte 5, after the four bytes of the first word and the space.
    EXPECT_EQ(Describe(text, FindPattern(Compiled("GRÜSSE|grüße", {true, false}), text,
                                         Cp437PatternReading, 0_at)),
              "Gr\x81\xE1"
              "e@5");
    // The bytes for ü and ß have to count as word characters here, or the match would begin at the
    // final e. The first word is passed over because a space follows it, not the line's end.
    EXPECT_EQ(Describe(text, FindPattern(Compiled("\\w+$"), text, Cp437PatternReading, 0_at)),
              "Gr\x81\xE1"
              "e@5");
}

// One buffer is searched with different readings, so the reading alone decides what a byte means.
TEST(PatternMatch, SingleByteTextsMatchByTheirEncodingsCharacters) {
    // 0xF6 is ö in all three; 0x80 the euro sign in Windows-1252, 0xA4 in ISO 8859-15.
    const TTextBuffer text("K\xf6ln 5\x80 5\xa4");
    EXPECT_EQ(Describe(text, FindPattern(Compiled("ö"), text,
                                         PatternReadingOf(TTextEncoding::Latin1), 0_at)),
              "\xf6@1");
    EXPECT_EQ(Describe(text, FindPattern(Compiled("\\d€"), text,
                                         PatternReadingOf(TTextEncoding::Cp1252), 0_at)),
              "5\x80@5");
    // Here 0x80 is no euro sign, so the 5 at byte 5 is passed over and the match is the one at
    // byte 8.
    EXPECT_EQ(Describe(text, FindPattern(Compiled("\\d€"), text,
                                         PatternReadingOf(TTextEncoding::Latin9), 0_at)),
              "5\xa4@8");
    // Latin-1 has no euro sign, so neither of the two bytes may match.
    EXPECT_FALSE(FindPattern(Compiled("€"), text, PatternReadingOf(TTextEncoding::Latin1), 0_at));
}

// The literals are split before each b, which would otherwise be read as another hex digit of the
// escape in front of it.
TEST(PatternMatch, AnInvalidByteIsOneCharacterThatNoLetterMatches) {
    const TTextBuffer text(
        std::string_view("a\xFF"
                         "b a\xC3\xA4"
                         "b",
                         9));
    EXPECT_EQ(Describe(text, FindPattern(Compiled("a.b"), text, Utf8PatternReading, 0_at)),
              "a\xFF"
              "b@0");
    // A negated class accepts the invalid byte just as the dot does.
    EXPECT_EQ(Describe(text, FindPattern(Compiled("a[^x]b"), text, Utf8PatternReading, 0_at)),
              "a\xFF"
              "b@0");
    EXPECT_EQ(Describe(text, FindPattern(Compiled("aäb"), text, Utf8PatternReading, 0_at)),
              "a\xC3\xA4"
              "b@4");
    // The escape names the character U+00FF, which UTF-8 writes as two bytes. The lone byte 0xFF
    // in the text is not that character.
    EXPECT_EQ(Describe(text, FindPattern(Compiled("\\xff"), text, Utf8PatternReading, 0_at)), "-");
}

TEST(PatternMatch, StartsLimitsAndTheGap) {
    TTextBuffer text("eins zwei drei zwei");
    const TPattern pattern = Compiled("z(w)ei");
    // The word at 5 begins before the start of the search, so the one at 15 is found.
    EXPECT_EQ(Describe(text, FindPattern(pattern, text, Utf8PatternReading, 6_at)), "zwei@15(w)");
    // The second word covers bytes 15 to 18, and a limit of 18 cuts off its last letter. A match
    // must end at or before the limit.
    EXPECT_EQ(Describe(text, FindPattern(pattern, text, Utf8PatternReading, 6_at, 18_at)), "-");
    // The limit is not a line end for $.
    EXPECT_EQ(Describe(text, FindPattern(Compiled("ei$"), text, Utf8PatternReading, 0_at, 9_at)),
              "-");
    // A match across the gap of the buffer.
    text.Insert(7_at, "");
    // Taking out the e at 7 and putting it back leaves the text as it was, but the edits fall
    // inside the word at 5. The match there must still be found whole.
    text.Delete(7_at, 1_bytes);
    text.Insert(7_at, "e");
    EXPECT_EQ(Describe(text, FindPattern(pattern, text, Utf8PatternReading, 0_at)), "zwei@5(w)");
    // \b at the start of the search looks at the character before it.
    EXPECT_EQ(Describe(text, FindPattern(Compiled("\\bwei"), text, Utf8PatternReading, 6_at)), "-");
}

// One row of the table of refused patterns. Position counts from 0 within the pattern.
struct TErrorCase {
    const char* Name;
    const char* Pattern;
    TPatternProblem Problem;
    std::size_t Position;
};

void PrintTo(const TErrorCase& c, std::ostream* out) {
    *out << c.Name;
}

class PatternProblem : public ::testing::TestWithParam<TErrorCase> {};

TEST_P(PatternProblem, IsNamedWithItsPosition) {
    const TErrorCase& c = GetParam();
    const auto result = TPattern::Compile(U32(c.Pattern));
    // This has to be an ASSERT: if the pattern compiled after all, the std::get calls below would
    // throw.
    ASSERT_TRUE(std::holds_alternative<TPatternError>(result)) << c.Pattern;
    EXPECT_EQ(std::get<TPatternError>(result).Problem, c.Problem) << c.Pattern;
    EXPECT_EQ(std::get<TPatternError>(result).Position.Count(), c.Position) << c.Pattern;
}

// The position mostly names the start of the faulty piece, not where parsing stopped: "ab(cd"
// gives 2, the open parenthesis, and "a{5000}" gives 1, the brace. ProgramTooLarge differs: a
// count of 1000 is accepted by itself, but nesting two makes a million copies, and the problem is
// placed at 15, the end of the pattern. \x{110000} is one above the largest code point.
INSTANTIATE_TEST_SUITE_P(
    Cases, PatternProblem,
    ::testing::Values(TErrorCase{"OpenGroup", "ab(cd", TPatternProblem::MissingParen, 2},
                      TErrorCase{"StrayParen", "ab)c", TPatternProblem::UnexpectedParen, 2},
                      TErrorCase{"OpenBracket", "x[abc", TPatternProblem::MissingBracket, 1},
                      TErrorCase{"StarFirst", "*a", TPatternProblem::NothingToRepeat, 0},
                      TErrorCase{"StarAfterBar", "a|+", TPatternProblem::NothingToRepeat, 2},
                      TErrorCase{"DoubleRepeat", "a**", TPatternProblem::NothingToRepeat, 2},
                      TErrorCase{"RepeatedAnchor", "^*", TPatternProblem::NothingToRepeat, 1},
                      TErrorCase{"BackwardsCount", "a{3,2}", TPatternProblem::BadRepeat, 1},
                      TErrorCase{"HugeCount", "a{5000}", TPatternProblem::BadRepeat, 1},
                      TErrorCase{"OpenCount", "a{3", TPatternProblem::BadRepeat, 1},
                      TErrorCase{"BackwardsRange", "[z-a]", TPatternProblem::BadRange, 1},
                      TErrorCase{"UnknownEscape", "a\\q", TPatternProblem::BadEscape, 1},
                      TErrorCase{"TrailingBackslash", "ab\\", TPatternProblem::BadEscape, 2},
                      TErrorCase{"BadHex", "\\x{110000}", TPatternProblem::BadEscape, 0},
                      TErrorCase{"UnknownClass", "[[:nope:]]", TPatternProblem::BadClassName, 1},
                      TErrorCase{"ProgramTooLarge", "(a{1000}){1000}", TPatternProblem::TooComplex,
                                 15}),
    [](const auto& info) { return std::string(info.param.Name); });

// The parser has to stop at a nesting limit and return an error, since a call for each of the 5000
// parentheses could use up the stack. Where the problem is placed is not checked.
TEST(PatternProblem, DeepNestingIsRefusedNotRecursedInto) {
    const std::string deep = std::string(5000, '(') + "a" + std::string(5000, ')');
    const auto result = TPattern::Compile(U32(deep));
    ASSERT_TRUE(std::holds_alternative<TPatternError>(result));
    EXPECT_EQ(std::get<TPatternError>(result).Problem, TPatternProblem::TooComplex);
}

// Patterns that take a backtracking matcher exponential time finish here in one pass over the
// line; with the line a quarter of a megabyte long, a backtracking matcher would not end within the
// suite.
TEST(PatternMatch, PathologicalPatternsRunInOnePass) {
    const std::string line(1 << 18, 'a');
    const TTextBuffer text(line);
    // Each pattern needs a character the line does not have, or one after its end, so no match
    // exists. A matcher that tries the ways of splitting the run of a's one by one would have to
    // go through all of them before giving up.
    for (const char* p : {"(a*)*b", "(a|aa)*c", "(a+)+$x", "(.*a){20}b", "a*a*a*a*a*a*a*b"}) {
        EXPECT_EQ(Describe(text, FindPattern(Compiled(p), text, Utf8PatternReading, 0_at)), "-")
            << p;
    }
}

// One row of the replacement table. Expected is in the form the test builds: literal text as it
// is, group N as <N>, and a problem as its number and position.
struct TReplacementCase {
    const char* Name;
    const char* Replacement;
    // How many groups the pattern is taken to have, which bounds the references. With 2, \1 and \2
    // are accepted and \3 is a problem; \0 is accepted as well and is not counted.
    std::size_t Groups;
    const char* Expected;  // literal pieces as text, groups as \N
};

void PrintTo(const TReplacementCase& c, std::ostream* out) {
    *out << c.Name;
}

class Replacement : public ::testing::TestWithParam<TReplacementCase> {};

TEST_P(Replacement, IsParsedIntoTextAndGroups) {
    const TReplacementCase& c = GetParam();
    const auto result = ParseReplacement(U32(c.Replacement), c.Groups);
    std::string described;
    if (const auto* error = std::get_if<TPatternError>(&result)) {
        described = "error " + std::to_string(static_cast<int>(error->Problem)) + " at " +
                    std::to_string(error->Position.Count());
    } else {
        for (const TReplacementPiece& piece : std::get<0>(result)) {
            // A group number of 0 or more marks a reference, and 0 is a valid one. A negative
            // number marks a literal piece.
            if (piece.Group >= 0) {
                described += "<" + std::to_string(piece.Group) + ">";
            } else {
                for (const char32_t ch : piece.Literal)
                    utf8::Append(described, ch);
            }
        }
    }
    EXPECT_EQ(described, c.Expected);
}

// The numbers in the error rows are the values of TPatternProblem's enumerators, so reordering
// that enum changes what these rows must expect.
INSTANTIATE_TEST_SUITE_P(
    Cases, Replacement,
    ::testing::Values(TReplacementCase{"Plain", "Größe", 0, "Größe"},
                      TReplacementCase{"Groups", "\\2-\\1 (\\0)", 2, "<2>-<1> (<0>)"},
                      TReplacementCase{"Backslash", "a\\\\b\\tc", 0, "a\\b\tc"},
                      TReplacementCase{"MissingGroup", "x\\3", 2, "error 9 at 1"},
                      TReplacementCase{"TrailingBackslash", "x\\", 0, "error 6 at 1"}),
    [](const auto& info) { return std::string(info.param.Name); });

// Random patterns over a small alphabet, checked against std::regex (ECMAScript, leftmost first
// like this matcher) on random lines: the whole match must agree. Quantified bodies that can
// match empty are left out, where the two define the repeat differently.
std::string RandomPattern(std::mt19937& random, int depth) {
    // Gives a number from 0 to n - 1, so n must be above 0.
    const auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    std::string out;
    const int atoms = 1 + pick(3);
    for (int i = 0; i < atoms; ++i) {
        std::string atom;
        // The last two kinds of atom call this function again. From depth 3 on only the first four
        // can be picked, so groups nest at most three deep and the recursion ends.
        switch (depth > 2 ? pick(4) : pick(6)) {
            case 0:
                atom = std::string(1, "abc"[pick(3)]);
                break;
            case 1:
                atom = ".";
                break;
            case 2:
                atom = pick(2) ? "[ab]" : "[^a]";
                break;
            case 3:
                // Two letters form one atom here, so a repeat added below applies only to the b:
                // "cb" with "*" means a c followed by any number of b's.
                atom = std::string(1, "abc"[pick(3)]) + "b";
                break;
            case 4:
                atom = "(" + RandomPattern(random, depth + 1) + ")";
                break;
            default:
                // The parentheses keep the bar from splitting the atoms on either side of this
                // one.
                atom = "(" + RandomPattern(random, depth + 1) + "|" +
                       RandomPattern(random, depth + 1) + ")";
                break;
        }
        // The empty entry stands twice, so a quarter of the picks add no repeat. The number of
        // entries must match the pick below.
        static const char* const repeats[] = {"", "", "*", "+", "?", "*?", "+?", "{1,2}"};
        // Judged from the text alone, and more strictly than needed: "(a|b)" cannot match empty
        // but gets no repeat either. "+" and "{1,2}" are not looked for, since they need at least
        // one pass of their body.
        const bool nullable = atom.find_first_of("*?|") != std::string::npos;
        if (!nullable)
            atom += repeats[pick(8)];
        out += atom;
    }
    return out;
}

TEST(PatternMatch, AgreesWithTheStandardMatcherOnRandomPatterns) {
    const unsigned seed = 20270104;
    std::mt19937 random(seed);
    for (int round = 0; round < 3000; ++round) {
        const std::string pattern = RandomPattern(random, 0);
        std::string line;
        const int length = static_cast<int>(random() % 12);
        // The line has 0 to 11 characters. a and b stand twice in the six choices, which makes
        // matches more frequent; the space is matched only by "." and "[^a]".
        for (int i = 0; i < length; ++i)
            line += "abcab "[random() % 6];
        const std::regex reference(pattern, std::regex::ECMAScript);
        std::smatch expected;
        // The match results point into the line, so the line must stay unchanged while they are
        // read. The alphabet is ASCII, so the character position here equals the byte offset
        // reported below.
        const std::string want = std::regex_search(line, expected, reference)
                                     ? expected.str(0) + "@" + std::to_string(expected.position(0))
                                     : "-";
        const TTextBuffer text(line);
        const auto got = FindPattern(Compiled(pattern), text, Utf8PatternReading, 0_at);
        const std::string have = got ? text.Text(got->Start, got->End - got->Start) + "@" +
                                           std::to_string(got->Start.Bytes())
                                     : "-";
        // The pattern and line are printed so that a disagreement can be tried by itself. ASSERT
        // ends the test at the first one.
        ASSERT_EQ(have, want) << "seed " << seed << " round " << round << ": /" << pattern
                              << "/ on \"" << line << "\"";
    }
}

}  // namespace
