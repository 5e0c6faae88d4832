// The tables of the single-byte encodings, made at compile time from what sets them apart from
// ISO 8859-1; the way back is one table per encoding, filled on first use.
#include "framework/editor/core/single_byte_encodings.h"

#include <utility>

#include "framework/core/code_page_437.h"

namespace {

using TChars = std::array<char32_t, 256>;

constexpr TChars Latin1Chars = [] {
    TChars chars{};
    for (std::size_t b = 0; b < 256; ++b)
        chars[b] = static_cast<char32_t>(b);
    return chars;
}();

// Where ISO 8859-15 differs from ISO 8859-1: the euro sign and the letters of French and Finnish.
constexpr TChars Latin9Chars = [] {
    TChars chars = Latin1Chars;
    constexpr std::pair<int, char32_t> changed[] = {
        {0xA4, U'€'}, {0xA6, U'Š'}, {0xA8, U'š'}, {0xB4, U'Ž'},
        {0xB8, U'ž'}, {0xBC, U'Œ'}, {0xBD, U'œ'}, {0xBE, U'Ÿ'},
    };
    for (auto [b, ch] : changed)
        chars[static_cast<std::size_t>(b)] = ch;
    return chars;
}();

// Windows-1252: printable characters in place of most of ISO 8859-1's C1 codes; the five bytes it
// leaves free (81, 8D, 8F, 90, 9D) stay the control codes they are in ISO 8859-1, so that every
// byte is kept.
constexpr TChars Cp1252Chars = [] {
    TChars chars = Latin1Chars;
    constexpr char32_t upper[32] = {U'€',    U'\x81', U'‚', U'ƒ', U'„', U'…',    U'†', U'‡',
                                    U'ˆ',    U'‰',    U'Š', U'‹', U'Œ', U'\x8D', U'Ž', U'\x8F',
                                    U'\x90', U'‘',    U'’', U'“', U'”', U'•',    U'–', U'—',
                                    U'˜',    U'™',    U'š', U'›', U'œ', U'\x9D', U'ž', U'Ÿ'};
    for (std::size_t k = 0; k < 32; ++k)
        chars[0x80 + k] = upper[k];
    return chars;
}();

constexpr TChars Cp437Chars = [] {
    TChars chars = cp437::Glyphs;
    for (std::size_t b = 0; b < 0x80; ++b)
        chars[b] = static_cast<char32_t>(b);
    return chars;
}();

}  // namespace

namespace single_byte {

const std::array<char32_t, 256>& Chars(TTextEncoding encoding) {
    switch (encoding) {
        case TTextEncoding::Latin1:
            return Latin1Chars;
        case TTextEncoding::Latin9:
            return Latin9Chars;
        case TTextEncoding::Cp1252:
            return Cp1252Chars;
        default:
            return Cp437Chars;
    }
}

int ByteOf(TTextEncoding encoding, char32_t ch) {
    if (ch < 0x80)
        return static_cast<int>(ch);
    if (encoding == TTextEncoding::Cp437)
        return cp437::ByteOf(ch);
    if (encoding == TTextEncoding::Latin1)
        return ch < 0x100 ? static_cast<int>(ch) : -1;
    const TChars& chars = Chars(encoding);
    for (std::size_t b = 0x80; b < 256; ++b) {
        if (chars[b] == ch)
            return static_cast<int>(b);
    }
    return -1;
}

}  // namespace single_byte

std::string_view EncodingName(TTextEncoding encoding) {
    switch (encoding) {
        case TTextEncoding::Utf8:
            return "UTF-8";
        case TTextEncoding::Latin1:
            return "LATIN1";
        case TTextEncoding::Latin9:
            return "ISO-8859-15";
        case TTextEncoding::Cp1252:
            return "CP1252";
        case TTextEncoding::Cp437:
            break;
    }
    return "CP437";
}
