// TextMetrics: stepping over CR LF, tab columns and column-to-position in both directions, with
// the gap inside the line.
#include "framework/editor/text_metrics.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(TextMetrics, StepsOverCrLfAsOneCharacter) {
    TextBuffer text("a\r\nb\rc");
    TextMetrics m;
    std::vector<std::size_t> forward;
    for (std::size_t p = 0; p < text.Size(); p = m.NextChar(text, p))
        forward.push_back(p);
    EXPECT_EQ(forward, (std::vector<std::size_t>{0, 1, 3, 4, 5}));
    std::vector<std::size_t> back;
    for (std::size_t p = text.Size(); p > 0;)
        back.push_back(p = m.PrevChar(text, p));
    EXPECT_EQ(back, (std::vector<std::size_t>{5, 4, 3, 1, 0}));
    EXPECT_EQ(m.NextChar(text, 99), text.Size());
    EXPECT_EQ(m.CharWidth(text, 1, 1), 0u);  // the line end takes no column
    EXPECT_EQ(m.CharWidth(text, 4, 0), 1u);  // a lone CR is shown as a glyph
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
    TextMetrics m;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Line);
        for (std::size_t gapAt : {std::size_t{0}, c.Pos / 2 + 1}) {
            TextBuffer text("x\n" + c.Line + "\r\nnext");
            text.Insert(gapAt + 2, "#");
            text.Delete(gapAt + 2, 1);
            EXPECT_EQ(m.ColumnOf(text, 2 + c.Pos), c.Column);
            EXPECT_EQ(m.PositionOfColumn(text, 2, c.Column), 2 + c.Pos);
        }
    }
}

TEST(TextMetrics, ColumnInsideATabOrPastTheEnd) {
    TextBuffer text("a\tb\r\nz");
    TextMetrics m;
    EXPECT_EQ(m.PositionOfColumn(text, 0, 5), 1u);  // inside the tab: the tab
    EXPECT_EQ(m.PositionOfColumn(text, 0, 8), 2u);
    EXPECT_EQ(m.PositionOfColumn(text, 0, 40), 3u);  // past the end: the line end (the CR)
    EXPECT_EQ(m.PositionOfColumn(text, 5, 3), 6u);   // last line ends at the end of the text
    EXPECT_EQ(m.CharWidth(text, 1, 1), 7u);
    EXPECT_EQ(m.CharWidth(text, 1, 3), 5u);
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
