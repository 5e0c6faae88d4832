// Characters a terminal would act on reach the cells as visible stand-ins of one cell, whether
// drawn as UTF-8 text (titles, names, input lines) or glyph by glyph (the editor's text); the
// text's other characters are drawn as they are, emoji sequences whole.
#include "framework/core/draw_buffer.h"

#include <gtest/gtest.h>

#include "framework/core/screen_cluster.h"
#include "framework/core/shown_glyph.h"
#include "framework/core/unicode_properties.h"

namespace {

struct TControlCase {
    const char* Name;
    char32_t Char;
    char32_t Shown;
};

const TControlCase ControlCases[] = {
    {"escape", 0x1B, U'←'},
    {"bell", 0x07, U'•'},
    {"delete", 0x7F, U'⌂'},
    {"csi", 0x9B, C1StandIn},
    {"next line", 0x85, C1StandIn},
    {"padding character", 0x80, C1StandIn},
    {"application command", 0x9F, C1StandIn},
    {"right-to-left override", 0x202E, BidiStandIn},
    {"left-to-right embedding", 0x202A, BidiStandIn},
    {"first strong isolate", 0x2068, BidiStandIn},
    {"pop directional isolate", 0x2069, BidiStandIn},
    {"right-to-left mark", 0x200F, BidiStandIn},
    {"arabic letter mark", 0x061C, BidiStandIn},
    {"no-break space", 0xA0, 0xA0},
    {"hebrew letter", U'א', U'א'},
    {"hyphen", 0x2010, 0x2010},
};

TEST(DrawBuffer, ControlsShowAsStandInsOfOneCell) {
    for (const TControlCase& c : ControlCases) {
        SCOPED_TRACE(c.Name);
        std::string text = "a";
        cp437::AppendUtf8(text, c.Char);
        text += "b";
        TDrawBuffer utf8;
        EXPECT_EQ(utf8.MoveUtf8(0, text, 0x07), 3);
        EXPECT_EQ(utf8[1].Char, c.Shown);
        EXPECT_EQ(utf8[2].Char, U'b');
        EXPECT_EQ(Utf8Width(text), 3);

        TDrawBuffer glyphs;
        glyphs.PutGlyph(0, c.Char, 1);
        EXPECT_EQ(glyphs[0].Char, c.Shown);
    }
}

// An emoji sequence in a title or a dialog is one character: its first character in a cell
// that names the whole sequence, in the cells it takes, named alike each time it is drawn;
// one that the room cuts shows as the cut glyph.
TEST(DrawBuffer, EmojiSequencesAreOneCellWhole) {
    if (!unicode::StartsEmoji(U'\U0001F468'))
        GTEST_SKIP() << "this build has no grapheme rules: its texts are code page 437";
    struct TCase {
        const char* Name;
        std::u32string Sequence;
        int Width;
    };
    const TCase cases[] = {
        {"family of four", U"\U0001F468\u200D\U0001F469\u200D\U0001F467\u200D\U0001F466", 2},
        {"flag", U"\U0001F1E9\U0001F1EA", 2},
        {"keycap", U"1\uFE0F\u20E3", 2},
        {"keycap without emoji selector", U"#\u20E3", 1},
        {"skin tone", U"\U0001F44D\U0001F3FD", 2},
        {"heart with emoji selector", U"\u2764\uFE0F", 2},
        {"tag sequence", U"\U0001F3F4\U000E0067\U000E0062\U000E0065\U000E006E\U000E0067\U000E007F",
         2},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        std::string text = "a";
        for (char32_t ch : c.Sequence)
            cp437::AppendUtf8(text, ch);
        text += "b";
        TDrawBuffer b;
        EXPECT_EQ(b.MoveUtf8(0, text, 0x07), 2 + c.Width);
        EXPECT_EQ(Utf8Width(text), 2 + c.Width);
        ASSERT_TRUE(b[1].HoldsCluster());
        EXPECT_EQ(b[1].Char, c.Sequence[0]);
        EXPECT_EQ(screen_cluster::Of(b[1].Marks[0]).Points, c.Sequence);
        EXPECT_EQ(screen_cluster::Of(b[1].Marks[0]).Width, c.Width);
        if (c.Width == 2) {
            EXPECT_EQ(b[2].Char, TScreenCell::WideTail);
        }
        EXPECT_EQ(b[1 + c.Width].Char, U'b');

        TDrawBuffer again;
        again.MoveUtf8(0, text, 0x07);
        EXPECT_EQ(again[1], b[1]);
        if (c.Width == 2) {
            TDrawBuffer cut;
            EXPECT_EQ(cut.MoveUtf8(0, text, 0x07, 2), 2);
            EXPECT_EQ(cut[1].Char, TDrawBuffer::CutGlyph);
            EXPECT_FALSE(cut[1].HoldsCluster());
        }
    }
}

}  // namespace
