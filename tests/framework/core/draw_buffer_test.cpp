// Characters a terminal would act on reach the cells as visible stand-ins of one cell, whether
// drawn as UTF-8 text (titles, names, input lines) or glyph by glyph (the editor's text); the
// text's other characters are drawn as they are.
#include "framework/core/draw_buffer.h"

#include <gtest/gtest.h>

#include "framework/core/shown_glyph.h"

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

}  // namespace
