// Code page 437, the character set of every text in the program: the Unicode glyph of each of
// its 256 bytes (as the text screen shows them, control codes included), and a compile-time
// conversion of UTF-8 literals to code page 437 bytes so texts stay readable in the source:
//     "Datei Ö~f~fnen..."_cp   is the string_view of the code page 437 bytes.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace cp437 {

// The glyph of every byte as the PC text screen shows it (0x00 and 0xFF as blanks).
inline constexpr std::array<char32_t, 256> Glyphs = {
    U' ',      U'☺', U'☻',  U'♥', U'♦', U'♣', U'♠', U'•', U'◘', U'○',  U'◙', U'♂', U'♀', U'♪', U'♫',
    U'☼',      U'►', U'◄',  U'↕', U'‼', U'¶', U'§', U'▬', U'↨', U'↑',  U'↓', U'→', U'←', U'∟', U'↔',
    U'▲',      U'▼', U' ',  U'!', U'"', U'#', U'$', U'%', U'&', U'\'', U'(', U')', U'*', U'+', U',',
    U'-',      U'.', U'/',  U'0', U'1', U'2', U'3', U'4', U'5', U'6',  U'7', U'8', U'9', U':', U';',
    U'<',      U'=', U'>',  U'?', U'@', U'A', U'B', U'C', U'D', U'E',  U'F', U'G', U'H', U'I', U'J',
    U'K',      U'L', U'M',  U'N', U'O', U'P', U'Q', U'R', U'S', U'T',  U'U', U'V', U'W', U'X', U'Y',
    U'Z',      U'[', U'\\', U']', U'^', U'_', U'`', U'a', U'b', U'c',  U'd', U'e', U'f', U'g', U'h',
    U'i',      U'j', U'k',  U'l', U'm', U'n', U'o', U'p', U'q', U'r',  U's', U't', U'u', U'v', U'w',
    U'x',      U'y', U'z',  U'{', U'|', U'}', U'~', U'⌂', U'Ç', U'ü',  U'é', U'â', U'ä', U'à', U'å',
    U'ç',      U'ê', U'ë',  U'è', U'ï', U'î', U'ì', U'Ä', U'Å', U'É',  U'æ', U'Æ', U'ô', U'ö', U'ò',
    U'û',      U'ù', U'ÿ',  U'Ö', U'Ü', U'¢', U'£', U'¥', U'₧', U'ƒ',  U'á', U'í', U'ó', U'ú', U'ñ',
    U'Ñ',      U'ª', U'º',  U'¿', U'⌐', U'¬', U'½', U'¼', U'¡', U'«',  U'»', U'░', U'▒', U'▓', U'│',
    U'┤',      U'╡', U'╢',  U'╖', U'╕', U'╣', U'║', U'╗', U'╝', U'╜',  U'╛', U'┐', U'└', U'┴', U'┬',
    U'├',      U'─', U'┼',  U'╞', U'╟', U'╚', U'╔', U'╩', U'╦', U'╠',  U'═', U'╬', U'╧', U'╨', U'╤',
    U'╥',      U'╙', U'╘',  U'╒', U'╓', U'╫', U'╪', U'┘', U'┌', U'█',  U'▄', U'▌', U'▐', U'▀', U'α',
    U'ß',      U'Γ', U'π',  U'Σ', U'σ', U'µ', U'τ', U'Φ', U'Θ', U'Ω',  U'δ', U'∞', U'φ', U'ε', U'∩',
    U'≡',      U'±', U'≥',  U'≤', U'⌠', U'⌡', U'÷', U'≈', U'°', U'∙',  U'·', U'√', U'ⁿ', U'²', U'■',
    U'\u00A0',
};

// The byte for a Unicode character, or -1 when code page 437 has none. Printable ASCII and the
// control codes map to themselves; the glyphs above map back to their bytes.
constexpr int FromUnicode(char32_t ch) {
    if (ch < 0x80)
        return static_cast<int>(ch);
    for (int b = 0x80; b < 256; ++b) {
        if (Glyphs[static_cast<std::size_t>(b)] == ch)
            return b;
    }
    for (int b = 1; b < 0x20; ++b) {
        if (Glyphs[static_cast<std::size_t>(b)] == ch)
            return b;
    }
    if (ch == U'⌂')
        return 0x7F;
    return -1;
}

// Decodes one UTF-8 sequence at text[i] and advances i past it. A byte that does not start a
// well-formed sequence decodes as itself, so no input is ever lost.
constexpr char32_t DecodeUtf8(std::string_view text, std::size_t& i) {
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    unsigned char lead = byte(i);
    std::size_t extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
    bool wellFormed = extra > 0 && i + extra < text.size();
    for (std::size_t k = 1; wellFormed && k <= extra; ++k)
        wellFormed = (byte(i + k) & 0xC0) == 0x80;
    if (!wellFormed) {
        ++i;
        return lead;
    }
    char32_t ch = lead & (0x3F >> extra);
    for (std::size_t k = 1; k <= extra; ++k)
        ch = (ch << 6) | (byte(i + k) & 0x3F);
    i += extra + 1;
    return ch;
}

// FromUnicode for run time: a table lookup instead of a search.
int ByteOf(char32_t ch);

// UTF-8 text to code page 437 bytes; characters without a byte become '?'.
inline std::string FromUtf8(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        int b = FromUnicode(DecodeUtf8(text, i));
        out.push_back(static_cast<char>(b < 0 ? '?' : b));
    }
    return out;
}

// Code page 437 bytes to UTF-8, each byte as its screen glyph except that the control codes
// 0x01-0x1F map to themselves when keepControls is set.
std::string ToUtf8(std::string_view bytes, bool keepControls = true);

// Appends the UTF-8 form of one Unicode character.
void AppendUtf8(std::string& out, char32_t ch);

template <std::size_t N>
struct Utf8Literal {
    char Data[N]{};
    constexpr Utf8Literal(const char (&text)[N]) {
        for (std::size_t i = 0; i < N; ++i)
            Data[i] = text[i];
    }
};

template <std::size_t N>
struct Bytes {
    char Data[N]{};
    std::size_t Length = 0;
};

template <Utf8Literal L>
constexpr auto Convert() {
    Bytes<sizeof(L.Data)> out;
    std::string_view text(L.Data, sizeof(L.Data) - 1);
    for (std::size_t i = 0; i < text.size();) {
        int b = FromUnicode(DecodeUtf8(text, i));
        if (b < 0)
            throw "character not in code page 437";
        out.Data[out.Length++] = static_cast<char>(b);
    }
    return out;
}

template <Utf8Literal L>
inline constexpr auto Converted = Convert<L>();

}  // namespace cp437

template <cp437::Utf8Literal L>
constexpr std::string_view operator""_cp() {
    return std::string_view(cp437::Converted<L>.Data, cp437::Converted<L>.Length);
}
