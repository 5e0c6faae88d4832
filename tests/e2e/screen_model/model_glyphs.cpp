// The model's glyphs: the PC's pictures for C0 and DEL, one symbol for every C1 control, one
// for every bidi control, one for what shows nothing and one for what is no character; code
// page 437, ISO 8859-15 and Windows-1252 as printed in their charts.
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

utf8proc_category_t Category(char32_t ch) {
    return utf8proc_category(static_cast<utf8proc_int32_t>(ch));
}

int BoundClass(char32_t ch) {
    return utf8proc_get_property(static_cast<utf8proc_int32_t>(ch))->boundclass;
}

bool IsEmoji(char32_t ch) {
    return BoundClass(ch) == UTF8PROC_BOUNDCLASS_EXTENDED_PICTOGRAPHIC ||
           (ch >= 0x1F3FB && ch <= 0x1F3FF);
}

bool IsRegionalIndicator(char32_t ch) {
    return ch >= 0x1F1E6 && ch <= 0x1F1FF;
}

// East Asian ambiguous characters of the blocks the texts use: Latin-1 signs, Greek, Cyrillic,
// punctuation, letterlike and number forms, arrows, enclosed numbers, box drawing, shapes.
bool IsAmbiguous(char32_t ch) {
    struct Range {
        char32_t First, Last;
    };
    static constexpr Range Ranges[] = {
        {0xA1, 0xA1},     {0xA4, 0xA4},     {0xA7, 0xA8},     {0xB0, 0xB4},     {0x391, 0x3A9},
        {0x3B1, 0x3C9},   {0x401, 0x401},   {0x410, 0x44F},   {0x451, 0x451},   {0x2010, 0x2010},
        {0x2013, 0x2016}, {0x2018, 0x2019}, {0x201C, 0x201D}, {0x2020, 0x2022}, {0x2024, 0x2027},
        {0x2030, 0x2030}, {0x2103, 0x2103}, {0x2160, 0x216B}, {0x2190, 0x2199}, {0x2460, 0x24E9},
        {0x2500, 0x254B}, {0x2550, 0x2573}, {0x25A0, 0x25A1}, {0x2605, 0x2606}};
    for (const Range& r : Ranges) {
        if (ch >= r.First && ch <= r.Last)
            return true;
    }
    return false;
}

bool InCp437(char32_t ch) {
    return Cp437Chart.find(ch) != std::u32string_view::npos;
}

int DifferentWidth(char32_t ch) {
    if (InCp437(ch))
        return Utf8procWidth(ch);
    if (IsAmbiguous(ch) || Category(ch) == UTF8PROC_CATEGORY_CO || IsRegionalIndicator(ch))
        return 2;
    if (IsEmoji(ch))
        return Utf8procWidth(ch) == 2 ? 1 : 2;
    return Utf8procWidth(ch);
}

}  // namespace

const WidthTable Utf8procWidths = {"utf8proc", &Utf8procWidth};
const WidthTable DifferentWidths = {"different", &DifferentWidth};

namespace model_glyphs {

bool IsInvisible(char32_t ch) {
    switch (Category(ch)) {
        case UTF8PROC_CATEGORY_CF:
        case UTF8PROC_CATEGORY_ZL:
        case UTF8PROC_CATEGORY_ZP:
            return true;
        default:
            return (ch >= 0xFE00 && ch <= 0xFE0F) || (ch >= 0xE0100 && ch <= 0xE01EF) ||
                   ch == 0x115F || ch == 0x3164 || ch == 0xFFA0;
    }
}

bool StartsEmoji(char32_t ch) {
    return (ch >= '0' && ch <= '9') || ch == '#' || ch == '*' ||
           BoundClass(ch) == UTF8PROC_BOUNDCLASS_EXTENDED_PICTOGRAPHIC || IsRegionalIndicator(ch);
}

bool MayVary(char32_t ch) {
    return !InCp437(ch) && (IsEmoji(ch) || IsRegionalIndicator(ch) ||
                            Category(ch) == UTF8PROC_CATEGORY_CO || IsAmbiguous(ch));
}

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
    if (IsInvisible(ch))
        return U'\u237D';  // SHOULDERED OPEN BOX
    if (Category(ch) == UTF8PROC_CATEGORY_CN || Category(ch) == UTF8PROC_CATEGORY_CS)
        return U'\u2370';  // APL FUNCTIONAL SYMBOL QUAD QUESTION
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
