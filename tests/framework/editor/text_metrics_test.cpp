// TTextMetrics: stepping over CR LF, tab columns and column-to-position in both directions, with
// the gap inside the line; UTF-8 with bytes that are no UTF-8; the single-byte encodings.
#include "framework/editor/core/text_metrics.h"

#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <type_traits>
#include <vector>

#include "framework/editor/core/single_byte_encodings.h"
#include "tests/framework/editor/byte_literals.h"

TEST(TextMetrics, StepsOverCrLfAsOneCharacter) {
    TTextBuffer text("a\r\nb\rc");
    TTextMetrics m;
    std::vector<std::size_t> forward;
    for (TByteOffset p; p < text.End(); p = m.NextChar(text, p))
        forward.push_back(p.Bytes());
    EXPECT_EQ(forward, (std::vector<std::size_t>{0, 1, 3, 4, 5}));
    std::vector<std::size_t> back;
    for (TByteOffset p = text.End(); p > 0_at;) {
        p = m.PrevChar(text, p);
        back.push_back(p.Bytes());
    }
    EXPECT_EQ(back, (std::vector<std::size_t>{5, 4, 3, 1, 0}));
    EXPECT_EQ(m.NextChar(text, 99_at), text.End());
    EXPECT_EQ(m.CharWidth(text, 1_at, TColumnCount(1)).Count(), 0u);  // the line end takes none
    EXPECT_EQ(m.CharWidth(text, 4_at, TColumnCount(0)).Count(), 1u);  // a lone CR: a glyph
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
            text.Insert(TByteOffset(gapAt + 2), "#");
            text.Delete(TByteOffset(gapAt + 2), 1_bytes);
            EXPECT_EQ(m.ColumnOf(text, TByteOffset(2 + c.Pos)).Count(), c.Column);
            EXPECT_EQ(m.PositionOfColumn(text, 2_at, TColumnCount(c.Column)).Bytes(), 2 + c.Pos);
        }
    }
}

TEST(TextMetrics, ColumnInsideATabOrPastTheEnd) {
    TTextBuffer text("a\tb\r\nz");
    TTextMetrics m;
    EXPECT_EQ(m.PositionOfColumn(text, 0_at, TColumnCount(5)), 1_at);  // inside the tab: the tab
    EXPECT_EQ(m.PositionOfColumn(text, 0_at, TColumnCount(8)), 2_at);
    EXPECT_EQ(m.PositionOfColumn(text, 0_at, TColumnCount(40)),
              3_at);  // past the end: the line end (the CR)
    EXPECT_EQ(m.PositionOfColumn(text, 5_at, TColumnCount(3)),
              6_at);  // last line ends at the end of the text
    EXPECT_EQ(m.CharWidth(text, 1_at, TColumnCount(1)).Count(), 7u);
    EXPECT_EQ(m.CharWidth(text, 1_at, TColumnCount(3)).Count(), 5u);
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
            text.Insert(TByteOffset(gapAt), "#");
            text.Delete(TByteOffset(gapAt), 1_bytes);
            for (std::size_t i = 0; i < c.Starts.size(); ++i) {
                const TByteOffset start(c.Starts[i]);
                const TByteOffset end(i + 1 < c.Starts.size() ? c.Starts[i + 1] : c.Line.size());
                EXPECT_EQ(m.NextChar(text, start), end);
                EXPECT_EQ(m.PrevChar(text, end), start);
                EXPECT_EQ(m.ColumnOf(text, start).Count(), c.Columns[i]);
                if (c.Line.compare(c.Starts[i], 3, "\xef\xbb\xbf") != 0) {
                    EXPECT_EQ(m.PositionOfColumn(text, 0_at, TColumnCount(c.Columns[i])), start);
                }
            }
            const TByteOffset lineEnd(c.Line.size());
            EXPECT_EQ(m.NextChar(text, lineEnd), lineEnd + 1_bytes) << "the line end";
            EXPECT_EQ(m.PrevChar(text, lineEnd + 1_bytes), lineEnd) << "back over it";
        }
    }
}

TEST(Utf8TextMetrics, AByteThatIsNoUtf8ShowsAsTheInvalidByteGlyph) {
    const TTextMetrics m(TTextEncoding::Utf8);
    for (const std::string bad : {"\x80", "\xff", "\xc3", "\xed\xa0\x80", "\xf0\x8f\xbf\xbf"}) {
        TTextBuffer text(bad + "\xcc\x81x");  // a combining mark after it stands alone
        EXPECT_EQ(m.Glyph(text, 0_at, m.NextChar(text, 0_at)).Char, InvalidByteGlyph) << bad;
        EXPECT_EQ(m.CharWidth(text, 0_at, TColumnCount(0)).Count(), 1u) << bad;
        EXPECT_FALSE(m.IsWordChar(text, 0_at)) << bad;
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
        for (TByteOffset p; p < text.End(); p = m.NextChar(text, p)) {
            shown += m.Glyph(text, p, m.NextChar(text, p)).Char;
            words += m.IsWordChar(text, p) ? 'w' : '.';
            EXPECT_EQ(m.CharWidth(text, p, TColumnCount(p.Bytes())).Count(), 1u);  // a byte each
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
    for (TByteOffset p; p < text.End(); p = m.NextChar(text, p))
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
