// The model's glyphs: the PC's pictures for C0 and DEL, one symbol for every C1 control and
// one for every bidi control; code page 437, ISO 8859-15 and Windows-1252 as printed in their
// charts.
#include "tests/e2e/screen_model/model_glyphs.h"

#include <utf8proc.h>

#include <array>

namespace e2e {
namespace {

int Utf8procWidth(char32_t ch) {
    return utf8proc_charwidth(static_cast<utf8proc_int32_t>(ch));
}

// Code page 437, byte by byte; 0x00 and 0xFF are blanks (0xFF a no-break space).
constexpr std::u32string_view Cp437Chart =
    U" ☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼"
    U" !\"#$%&'()*+,-./"
    U"0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`abcdefghijklmnopqrstuvwxyz{|}~⌂"
    U"ÇüéâäàåçêëèïîìÄÅÉæÆôöòûùÿÖÜ¢£¥₧ƒáíóúñÑªº¿⌐¬½¼¡«»░▒▓│┤╡╢╖╕╣║╗╝╜╛┐└┴┬├─┼╞╟╚╔╩╦╠═╬╧╨╤╥╙╘╒╓╫╪┘┌█▄"
    U"▌▐▀"
    U"αßΓπΣσµτΦΘΩδ∞φε∩≡±≥≤⌠⌡÷≈°∙·√ⁿ²■\u00A0";
static_assert(Cp437Chart.size() == 256);

// Windows-1252 from 0x80 to 0x9F; the five bytes it leaves undefined stay C1 controls.
constexpr std::u32string_view Cp1252High =
    U"€\u0081‚ƒ„…†‡ˆ‰Š‹Œ\u008DŽ\u008F\u0090‘’“”•–—˜™š›œ\u009DžŸ";
static_assert(Cp1252High.size() == 32);

// Where ISO 8859-15 differs from ISO 8859-1.
constexpr std::array<std::pair<std::uint8_t, char32_t>, 8> Latin9Changes = {{
    {0xA4, U'€'},
    {0xA6, U'Š'},
    {0xA8, U'š'},
    {0xB4, U'Ž'},
    {0xB8, U'ž'},
    {0xBC, U'Œ'},
    {0xBD, U'œ'},
    {0xBE, U'Ÿ'},
}};

}  // namespace

const WidthTable Utf8procWidths = {"utf8proc", &Utf8procWidth};

namespace model_glyphs {

char32_t StandIn(char32_t ch) {
    if (ch < 0x20 || ch == 0x7F)
        return Cp437Chart[ch];
    if (ch >= 0x80 && ch <= 0x9F)
        return U'\u2426';  // SYMBOL FOR SUBSTITUTE FORM TWO
    constexpr std::array<char32_t, 12> Bidi = {0x202A, 0x202B, 0x202C, 0x202D, 0x202E, 0x2066,
                                               0x2067, 0x2068, 0x2069, 0x200E, 0x200F, 0x061C};
    for (char32_t bidi : Bidi) {
        if (ch == bidi)
            return U'\u21C4';  // RIGHTWARDS ARROW OVER LEFTWARDS ARROW
    }
    return 0;
}

char32_t ByteChar(TextEncoding encoding, std::uint8_t byte) {
    switch (encoding) {
        case TextEncoding::Cp437:
            return Cp437Chart[byte];
        case TextEncoding::Cp1252:
            return byte >= 0x80 && byte <= 0x9F ? Cp1252High[byte - 0x80] : byte;
        case TextEncoding::Latin9:
            for (const auto& [at, ch] : Latin9Changes) {
                if (byte == at)
                    return ch;
            }
            return byte;
        case TextEncoding::Latin1:
        case TextEncoding::Utf8:
            break;
    }
    return byte;
}

}  // namespace model_glyphs
}  // namespace e2e
