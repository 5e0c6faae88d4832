// FindForward: case folding with the code page 437 umlauts and those of every other encoding,
// whole-word rules, bytes that are no UTF-8, and matches at every place relative to the gap,
// checked against a plain search of the same bytes.
#include "framework/editor/core/text_search.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "framework/core/code_page_437.h"
#include "framework/editor/core/single_byte_encodings.h"
#include "framework/editor/core/text_conversion.h"
#include "framework/editor/core/text_metrics.h"

namespace {

// The model: a byte-by-byte search with the same rules.
// Where the search finds the pattern from `from` on, as a number; npos when nowhere.
std::size_t Found(const TTextBuffer& text, std::string_view pattern, std::size_t from,
                  std::uint32_t options, TTextEncoding encoding = TTextEncoding::Cp437) {
    return FindForward(text, pattern, TByteOffset(from), options, encoding).Bytes();
}

std::size_t ModelFind(const std::string& text, const std::string& pattern, std::size_t from,
                      std::uint32_t options) {
    auto same = [&](char a, char b) {
        if (options & efCaseSensitive)
            return a == b;
        return FoldCase(static_cast<unsigned char>(a)) == FoldCase(static_cast<unsigned char>(b));
    };
    auto word = [&](std::size_t i) { return IsWordByte(static_cast<unsigned char>(text[i])); };
    if (pattern.empty())
        return std::string::npos;
    for (std::size_t at = from; at + pattern.size() <= text.size(); ++at) {
        if (!std::equal(pattern.begin(), pattern.end(), text.begin() + at, same))
            continue;
        if ((options & efWholeWordsOnly) &&
            ((at > 0 && word(at - 1)) ||
             (at + pattern.size() < text.size() && word(at + pattern.size())))) {
            continue;
        }
        return at;
    }
    return std::string::npos;
}

}  // namespace

TEST(TextSearch, CaseAndWholeWordRules) {
    struct Case {
        std::string Text;
        std::string Pattern;
        std::uint32_t Options;
        std::size_t Expected;
    };
    const std::size_t none = std::string::npos;
    const std::vector<Case> cases = {
        {"Hello hello", "hello", efCaseSensitive, 6},
        {"Hello hello", "HELLO", 0, 0},
        {"Hello hello", "HELLO", efCaseSensitive, none},
        {std::string("Größe GRÖSSE"_cp), std::string("größe"_cp), 0, 0},
        {std::string("xx ÄRGER"_cp), std::string("ärger"_cp), 0, 3},
        {std::string("xx ÄRGER"_cp), std::string("ärger"_cp), efCaseSensitive, none},
        {std::string("Über über"_cp), std::string("ÜBER"_cp), 0, 0},
        {std::string("Öl öl"_cp), std::string("öl"_cp), efCaseSensitive, 3},
        {"concat cat", "cat", efWholeWordsOnly, 7},
        {"cats cat_ cat.", "cat", efWholeWordsOnly, 10},
        {"cat", "cat", efWholeWordsOnly, 0},
        {"a1cat cat1 (cat)", "cat", efWholeWordsOnly, 12},
        {std::string("Müll M"_cp), "M", efWholeWordsOnly | efCaseSensitive, 5},
        {std::string("ßcat │cat│"_cp), "cat", efWholeWordsOnly, 6},
        {"CAT cat", "cat", efWholeWordsOnly | efCaseSensitive, 4},
        {"abc", "", 0, none},
        {"ab", "abc", 0, none},
        {std::string("a\0b\0c", 5), std::string("\0c", 2), efCaseSensitive, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(cp437::ToUtf8(c.Text) + " / " + cp437::ToUtf8(c.Pattern));
        TTextBuffer text(c.Text);
        EXPECT_EQ(Found(text, c.Pattern, 0, c.Options), c.Expected);
        EXPECT_EQ(ModelFind(c.Text, c.Pattern, 0, c.Options), c.Expected);
    }
}

TEST(TextSearch, FindsMatchesOnEitherSideOfAndAcrossTheGap) {
    const std::string text = "the Quick brown fox; quick QUICK quick.";
    const std::vector<std::string> patterns = {"quick", "k b", "x; q", "the", ".", "QUICK quick."};
    for (std::size_t gapAt = 0; gapAt <= text.size(); ++gapAt) {
        TTextBuffer buffer(text);
        buffer.Insert(TByteOffset(gapAt), "#");
        buffer.Delete(TByteOffset(gapAt), TByteCount(1));
        for (const auto& pattern : patterns) {
            for (std::uint32_t options : {0u, efCaseSensitive, efWholeWordsOnly}) {
                for (std::size_t from = 0; from <= text.size(); from += 3) {
                    ASSERT_EQ(Found(buffer, pattern, from, options),
                              ModelFind(text, pattern, from, options))
                        << "gap " << gapAt << " pattern " << pattern << " from " << from
                        << " options " << options;
                }
            }
        }
    }
}

TEST(TextSearch, FoldTableFoldsOnlyLetterPairs) {
    EXPECT_EQ(FoldCase('Q'), 'q');
    EXPECT_EQ(FoldCase(0x8E), 0x84);  // Ä
    EXPECT_EQ(FoldCase(0x99), 0x94);  // Ö
    EXPECT_EQ(FoldCase(0x9A), 0x81);  // Ü
    EXPECT_EQ(FoldCase(0xE1), 0xE1);  // ß has no capital here
    // '[' and '@' are the neighbours of 'Z' and 'A'; setting bit 0x20 without a range check would
    // turn them into '{' and '`'.
    EXPECT_EQ(FoldCase('['), '[');    // not '{'
    EXPECT_EQ(FoldCase('@'), '@');
}

namespace {

// One search text, typed as Unicode, in both kinds of text: the editor converts it to the
// text's encoding first.
TEST(TextSearchEncodings, UmlautsFoldAndWordsCountUnicodeLetters) {
    struct TCase {
        std::string Text;  // UTF-8; searched too in each single-byte encoding that has it
        std::string Pattern;
        std::uint32_t Options;
        std::size_t Utf8At;  // NotFound when no match
    };
    const std::size_t No = std::string::npos;
    const TCase cases[] = {
        {"Grüße aus Köln", "Köln", 0, 12},
        {"Grüße aus KÖLN", "köln", 0, 12},
        {"ÄÖÜ äöü", "äöü", 0, 0},
        {"ÄÖÜ äöü", "äöü", efCaseSensitive, 7},
        {"Straße STRASSE", "straße", 0, 0},
        {"ÉCOLE école", "école", 0, 0},
        {"Kölner", "Köln", efWholeWordsOnly, No},
        {"Köln, Kölner", "köln", efWholeWordsOnly, 0},
        {"中Köln Köln", "Köln", efWholeWordsOnly, 9},  // CJK letters join words too
        {"éköln ä-köln", "köln", efWholeWordsOnly, 11},
        {"x ÷ × y", "×", 0, 5},  // not the small and capital of each other
    };
    const TTextEncoding singleByte[] = {TTextEncoding::Cp437, TTextEncoding::Latin1,
                                        TTextEncoding::Latin9, TTextEncoding::Cp1252};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Text + " / " + c.Pattern);
        TTextBuffer utf8(c.Text);
        EXPECT_EQ(Found(utf8, c.Pattern, 0, c.Options, TTextEncoding::Utf8), c.Utf8At);
        for (TTextEncoding encoding : singleByte) {
            std::string text;
            std::string pattern;
            std::string before;
            char32_t missing = 0;
            if (!ConvertText(c.Text, TTextEncoding::Utf8, encoding, text, missing) ||
                !ConvertText(c.Pattern, TTextEncoding::Utf8, encoding, pattern, missing))
                continue;
            if (c.Utf8At != No)
                ConvertText(c.Text.substr(0, c.Utf8At), TTextEncoding::Utf8, encoding, before,
                            missing);
            const TTextBuffer single(text);
            EXPECT_EQ(Found(single, pattern, 0, c.Options, encoding),
                      c.Utf8At == No ? No : before.size())
                << EncodingName(encoding);
        }
    }
}

// The letters only some single-byte encodings have fold in those.
TEST(TextSearchEncodings, EachSingleByteEncodingFoldsItsOwnLetters) {
    const TTextBuffer latin9(
        "\xbc"
        "UVRE \xbd"
        "uvre");  // ŒUVRE œuvre
    EXPECT_EQ(Found(latin9,
                    "\xbd"
                    "uvre",
                    0, 0, TTextEncoding::Latin9),
              0u);
    EXPECT_EQ(Found(latin9,
                    "\xbd"
                    "uvre",
                    0, 0, TTextEncoding::Latin1),
              6u)
        << "½ and ¼ are no letters";
    const TTextBuffer cp1252(
        "\x8a"
        "IBENIK \x9a"
        "ibenik");  // ŠIBENIK šibenik
    EXPECT_EQ(Found(cp1252,
                    "\x9a"
                    "ibenik",
                    0, 0, TTextEncoding::Cp1252),
              0u);
    EXPECT_EQ(Found(cp1252,
                    "\x9a"
                    "ibenik",
                    0, 0, TTextEncoding::Cp437),
              8u);
}

// A byte that is no UTF-8 is a character of its own: no match starts or ends inside it.
TEST(TextSearchEncodings, NoMatchInsideBytesThatAreNoUtf8) {
    struct TCase {
        std::string Text;
        std::string Pattern;
        std::size_t At;
    };
    const TCase cases[] = {
        {"G\xfcltig: Gr\xc3\xbc\xc3\x9f"
         "e",
         "ü", 10},
        {"\xa4\x84 ä", "Ä", 3},          // umlauts' second bytes on their own
        {"\xc3 \x84 \xc3\x84", "ä", 4},  // a lead and a second byte apart
        {"\xe2\x82 €", "€", 3},          // a cut euro sign before a whole one
        {"\xf0\xc3\x9c"
         "ber",
         "über", 1},  // a cut lead before a letter
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Pattern);
        const TTextBuffer text(c.Text);
        EXPECT_EQ(Found(text, c.Pattern, 0, 0, TTextEncoding::Utf8), c.At);
        EXPECT_EQ(Found(text, c.Pattern, c.At + 1, 0, TTextEncoding::Utf8), std::string::npos);
    }
}

// UTF-8 folding looks at the byte before an umlaut's second byte: other characters that share
// the byte do not fold.
TEST(TextSearchEncodings, Utf8FoldingKeepsOtherCharactersApart) {
    TTextBuffer text("\xc4\x84 \xc3\x84");  // Ą then Ä
    EXPECT_EQ(Found(text, "\xc3\xa4", 0, 0, TTextEncoding::Utf8), 3u);
    TTextBuffer gap("xxxxKÖLNxxxx");
    gap.Insert(TByteOffset(6), "#");
    gap.Delete(TByteOffset(6), TByteCount(1));
    EXPECT_EQ(Found(gap, "köln", 0, 0, TTextEncoding::Utf8), 4u) << "a match over the gap";
}

}  // namespace
