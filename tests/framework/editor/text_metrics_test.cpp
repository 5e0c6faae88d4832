// TTextMetrics: stepping over CR LF, tab columns and column-to-position in both directions, with
// the gap inside the line; UTF-8 with bytes that are no UTF-8; the single-byte encodings.
#include "framework/editor/core/text_metrics.h"

#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <type_traits>
#include <vector>

#include "framework/editor/core/single_byte_encodings.h"

// Columns are no byte offsets: a number becomes one only when it is named so.
static_assert(!std::is_convertible_v<std::size_t, TColumnCount>);
static_assert(!std::is_convertible_v<TColumnCount, std::size_t>);

TEST(TextMetrics, StepsOverCrLfAsOneCharacter) {
    TTextBuffer text("a\r\nb\rc");
    TTextMetrics m;
    std::vector<std::size_t> forward;
    for (std::size_t p = 0; p < text.Size(); p = m.NextChar(text, p))
        forward.push_back(p);
    EXPECT_EQ(forward, (std::vector<std::size_t>{0, 1, 3, 4, 5}));
    std::vector<std::size_t> back;
    for (std::size_t p = text.Size(); p > 0;)
        back.push_back(p = m.PrevChar(text, p));
    EXPECT_EQ(back, (std::vector<std::size_t>{5, 4, 3, 1, 0}));
    EXPECT_EQ(m.NextChar(text, 99), text.Size());
    EXPECT_EQ(m.CharWidth(text, 1, TColumnCount(1)).Count(), 0u);  // the line end takes no column
    EXPECT_EQ(m.CharWidth(text, 4, TColumnCount(0)).Count(), 1u);  // a lone CR is shown as a glyph
}

TEST(TextMetrics, ColumnsWithTabsBothWays) {
    struct Case {
        std::string Line;
        std::size_t Pos;
        std::size_t Column;
    };
    const std::vector<Case> cases = {
        {"abc", 2, 2},          {"\tx", 1, 8},   {"ab\tx", 3, 8},        {"1234567\tx", 8, 8},
        {"12345678\tx", 9, 16}, {"\t\t", 2, 16}, {"\x84\xE1\xFF", 3, 3}, {"a\tb\tc", 4, 16},
    };
    TTextMetrics m;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Line);
        for (std::size_t gapAt : {std::size_t{0}, c.Pos / 2 + 1}) {
            TTextBuffer text("x\n" + c.Line + "\r\nnext");
            text.Insert(gapAt + 2, "#");
            text.Delete(gapAt + 2, 1);
            EXPECT_EQ(m.ColumnOf(text, 2 + c.Pos).Count(), c.Column);
            EXPECT_EQ(m.PositionOfColumn(text, 2, TColumnCount(c.Column)), 2 + c.Pos);
        }
    }
}

TEST(TextMetrics, ColumnInsideATabOrPastTheEnd) {
    TTextBuffer text("a\tb\r\nz");
    TTextMetrics m;
    EXPECT_EQ(m.PositionOfColumn(text, 0, TColumnCount(5)), 1u);  // inside the tab: the tab
    EXPECT_EQ(m.PositionOfColumn(text, 0, TColumnCount(8)), 2u);
    EXPECT_EQ(m.PositionOfColumn(text, 0, TColumnCount(40)),
              3u);  // past the end: the line end (the CR)
    EXPECT_EQ(m.PositionOfColumn(text, 5, TColumnCount(3)),
              6u);  // last line ends at the end of the text
    EXPECT_EQ(m.CharWidth(text, 1, TColumnCount(1)).Count(), 7u);
    EXPECT_EQ(m.CharWidth(text, 1, TColumnCount(3)).Count(), 5u);
}

TEST(TextMetrics, WordBytes) {
    for (unsigned char c : std::string("azAZ09_\x84\x8E\x94\x99\x81\x9A\xE1")) {
        EXPECT_TRUE(IsWordByte(c)) << int(c);
    }
    for (unsigned char c : std::string(" .-\t\r\n\xB3\xC4\xDB\xFA\xFF")) {
        EXPECT_FALSE(IsWordByte(c)) << int(c);
    }
    EXPECT_FALSE(IsWordByte(0));
}

// UTF-8 texts: every character boundary, its column and width, through a gap anywhere, and
// stepping both ways over the same clusters.
TEST(Utf8TextMetrics, BoundariesColumnsAndWidths) {
    struct TCase {
        std::string Line;
        std::vector<std::size_t> Starts;   // byte offsets where characters start
        std::vector<std::size_t> Columns;  // their columns
    };
    // n offsets or columns counting up from `from`, then `rest`.
    auto upFrom = [](std::size_t from, std::size_t n, std::vector<std::size_t> rest = {}) {
        std::vector<std::size_t> v(n);
        std::iota(v.begin(), v.end(), from);
        v.insert(v.end(), rest.begin(), rest.end());
        return v;
    };
    const TCase cases[] = {
        {"abc", {0, 1, 2}, {0, 1, 2}},
        // Runs of ASCII longer than a scan's step: the last letter of one takes a combining mark,
        // and a tab parts two.
        {std::string(20, 'a') + "e\xcc\x81!", upFrom(0, 21, {23}), upFrom(0, 21, {21})},
        {std::string(20, 'a') + "\t" + std::string(20, 'b'), upFrom(0, 41),
         upFrom(0, 21, upFrom(24, 20))},
        {"Grüße", {0, 1, 2, 4, 6}, {0, 1, 2, 3, 4}},
        {"中a文", {0, 3, 4}, {0, 2, 3}},
        {"e\xcc\x81x", {0, 3}, {0, 1}},                // e with a combining acute
        {"a\xf0\x9f\x98\x80z", {0, 1, 5}, {0, 1, 3}},  // an emoji, two columns
        {"\xf0\x9f\x91\xa8\xe2\x80\x8d\xf0\x9f\x91\xa9!", {0, 11}, {0, 2}},  // a joined pair
        {"\xef\xbb\xbfx", {0, 3}, {0, 0}},  // the BOM takes no column
        {"\t中\t!", {0, 1, 4, 5}, {0, 8, 10, 16}},
        // Bytes that are no UTF-8 are one character and one column each.
        {"\xff"
         "ab",
         {0, 1, 2},
         {0, 1, 2}},
        {"G\xfcltig", {0, 1, 2, 3, 4, 5}, {0, 1, 2, 3, 4, 5}},
        {"ä\xe2\x82", {0, 2, 3}, {0, 1, 2}},  // a character cut at the end
        {"\xc3\xa4\xa4"
         "ö",
         {0, 2, 3},
         {0, 1, 2}},  // a continuation too many
        {"\xe4\xb8"
         "x中",
         {0, 1, 2, 3},
         {0, 1, 2, 3}},                                           // cut, then more text
        {"\xf0\x8f\xbf\xbfz", {0, 1, 2, 3, 4}, {0, 1, 2, 3, 4}},  // overlong
    };
    const TTextMetrics m(TTextEncoding::Utf8);
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Line);
        for (std::size_t gapAt = 0; gapAt <= c.Line.size(); gapAt += 2) {
            TTextBuffer text(c.Line + "\nnext");
            text.Insert(gapAt, "#");
            text.Delete(gapAt, 1);
            for (std::size_t i = 0; i < c.Starts.size(); ++i) {
                const std::size_t end = i + 1 < c.Starts.size() ? c.Starts[i + 1] : c.Line.size();
                EXPECT_EQ(m.NextChar(text, c.Starts[i]), end);
                EXPECT_EQ(m.PrevChar(text, end), c.Starts[i]);
                EXPECT_EQ(m.ColumnOf(text, c.Starts[i]).Count(), c.Columns[i]);
                if (c.Line.compare(c.Starts[i], 3, "\xef\xbb\xbf") != 0) {
                    EXPECT_EQ(m.PositionOfColumn(text, 0, TColumnCount(c.Columns[i])), c.Starts[i]);
                }
            }
            EXPECT_EQ(m.NextChar(text, c.Line.size()), c.Line.size() + 1) << "the line end";
            EXPECT_EQ(m.PrevChar(text, c.Line.size() + 1), c.Line.size()) << "back over it";
        }
    }
}

TEST(Utf8TextMetrics, AByteThatIsNoUtf8ShowsAsTheInvalidByteGlyph) {
    const TTextMetrics m(TTextEncoding::Utf8);
    for (const std::string bad : {"\x80", "\xff", "\xc3", "\xed\xa0\x80", "\xf0\x8f\xbf\xbf"}) {
        TTextBuffer text(bad + "\xcc\x81x");  // a combining mark after it stands alone
        EXPECT_EQ(m.Glyph(text, 0, m.NextChar(text, 0)).Char, InvalidByteGlyph) << bad;
        EXPECT_EQ(m.CharWidth(text, 0, TColumnCount(0)).Count(), 1u) << bad;
        EXPECT_FALSE(m.IsWordChar(text, 0)) << bad;
    }
}

// The single-byte encodings: each byte one character, shown and typed as its encoding has it.
TEST(SingleByteTextMetrics, GlyphsWordsAndTypedCharacters) {
    struct TCase {
        TTextEncoding Encoding;
        std::string Bytes;
        std::u32string Shown;
        std::string Words;
        std::u32string Lacking;  // characters it cannot take
    };
    const TCase cases[] = {
        {TTextEncoding::Cp437, "K\x94ln \xc4\x80", U"Köln ─Ç", "wwww..w", U"€"},
        {TTextEncoding::Latin1, "K\xf6ln \xa4\xe9", U"Köln ¤é", "wwww..w", U"€Œ"},
        {TTextEncoding::Latin9, "K\xf6ln \xa4\xbd", U"Köln €œ", "wwww..w", U"¤½"},
        {TTextEncoding::Cp1252, "K\xf6ln \x80\x9c", U"Köln €œ", "wwww..w", U"Ω"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::string(EncodingName(c.Encoding)));
        const TTextMetrics m(c.Encoding);
        const TTextBuffer text(c.Bytes);
        std::u32string shown;
        std::string words;
        for (std::size_t p = 0; p < text.Size(); p = m.NextChar(text, p)) {
            shown += m.Glyph(text, p, m.NextChar(text, p)).Char;
            words += m.IsWordChar(text, p) ? 'w' : '.';
            EXPECT_EQ(m.CharWidth(text, p, TColumnCount(p)).Count(), 1u);  // one column a byte
        }
        EXPECT_EQ(shown, c.Shown);
        EXPECT_EQ(words, c.Words);
        std::string typed;
        for (char32_t ch : c.Shown)
            EXPECT_TRUE(m.Encode(ch, typed));
        EXPECT_EQ(typed, c.Bytes);
        for (char32_t ch : c.Lacking)
            EXPECT_FALSE(m.Encode(ch, typed)) << static_cast<std::uint32_t>(ch);
    }
}

TEST(Utf8TextMetrics, WordCharactersAndEncoding) {
    const TTextMetrics m(TTextEncoding::Utf8);
    TTextBuffer text("Köln-中文 ß€_1");
    std::string letters;
    for (std::size_t p = 0; p < text.Size(); p = m.NextChar(text, p))
        letters += m.IsWordChar(text, p) ? 'w' : '.';
    EXPECT_EQ(letters, "wwww.ww.w.ww");
    std::string out;
    EXPECT_TRUE(m.Encode(U'€', out));
    EXPECT_EQ(out, "€");
    const TTextMetrics cp(TTextEncoding::Cp437);
    out.clear();
    EXPECT_TRUE(cp.Encode(U'ä', out));
    EXPECT_FALSE(cp.Encode(U'€', out));
    EXPECT_EQ(out, "\x84");
}
