// ShownGlyph: the character a screen cell shows for a character of a text or a name. Characters
// a terminal would act on instead of showing (C0, DEL, C1, the bidi controls that reorder what
// follows), characters that show nothing (zero-width and format characters) and code points
// that are no characters (noncharacters, unassigned ones) get a visible stand-in of one cell,
// whose width every terminal counts alike; every other character shows as itself.
#pragma once

#include "framework/core/code_page_437.h"
#include "framework/core/unicode_properties.h"

// Shown for a C1 control (U+0080-U+009F): SYMBOL FOR SUBSTITUTE, a character standing for
// another.
inline constexpr char32_t C1StandIn = U'\u2426';
// Shown for a bidi control: arrows both ways, a change of direction that is not carried out.
inline constexpr char32_t BidiStandIn = U'\u21C4';
// Shown for a zero-width or format character (a zero-width space, a joiner, a byte order mark
// inside the text, a soft hyphen, a variation selector on its own): a box for what is there
// but takes no room.
inline constexpr char32_t InvisibleStandIn = U'\u237D';
// Shown for a noncharacter or an unassigned code point: a question in a box.
inline constexpr char32_t NoCharacterStandIn = U'\u2370';

// The embeddings, overrides, isolates and marks that change the direction of text around them.
constexpr bool IsBidiControl(char32_t ch) {
    return (ch >= 0x202A && ch <= 0x202E) || (ch >= 0x2066 && ch <= 0x2069) || ch == 0x200E ||
           ch == 0x200F || ch == 0x061C;
}

inline char32_t ShownGlyph(char32_t ch) {
    // Most characters take the first test or the second.
    if (ch >= 0x20 && ch < 0x7F)
        return ch;
    if (ch >= 0xAE && ch < 0x378)
        return ch;
    if (ch < 0x20 || ch == 0x7F)
        return cp437::Glyphs[ch];  // the PC's glyphs: a bell shows as •, ESC as ←
    if (ch <= 0x9F)
        return C1StandIn;
    if (IsBidiControl(ch))
        return BidiStandIn;
    switch (unicode::WidthDoubt(ch)) {
        case unicode::TWidthDoubt::Invisible:
            return InvisibleStandIn;
        case unicode::TWidthDoubt::NoCharacter:
            return NoCharacterStandIn;
        default:
            return ch;
    }
}
