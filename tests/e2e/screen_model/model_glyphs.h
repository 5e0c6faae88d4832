// The screen model's table, kept apart from everything else in the model: how many cells a
// character takes and what a cell shows for a character that is not shown as itself (tabs,
// controls, broken bytes, code page 437 bytes). It is the model's own, written from what the
// screen is meant to show, never taken from the editor's drawing code.
#pragma once

#include <cstdint>
#include <string>

namespace e2e {

// UTF-8, or one of the encodings in which every byte is one character of one cell.
enum class TextEncoding { Utf8, Cp437, Latin1, Latin9, Cp1252 };

// Cells a character takes when it starts a cluster: 1 or 2, 0 for one that joins the character
// before it (a combining mark). One table per terminal width convention.
struct WidthTable {
    const char* Name;
    int (*Width)(char32_t ch);
};

// The widths of utf8proc, which the terminal emulator of the tests agrees with for the
// characters of the texts.
extern const WidthTable Utf8procWidths;

namespace model_glyphs {

inline constexpr int TabStop = 8;
// Shown for a byte that is no UTF-8 in a UTF-8 text.
inline constexpr char32_t BrokenByte = U'\uFFFD';
// Shown in the one visible cell of a wide character that the window's edge cuts.
inline constexpr char32_t CutWide = U'…';

// What a cell shows for a character a terminal would act on (C0 but tab, DEL, C1, bidi
// controls), or 0 when the character shows as itself.
char32_t StandIn(char32_t ch);

// The character of a byte in a single-byte encoding: code page 437 as the PC shows it (its
// control codes as pictures), the others as their charts have them (control codes and the
// bytes Windows-1252 leaves undefined as themselves).
char32_t ByteChar(TextEncoding encoding, std::uint8_t byte);

}  // namespace model_glyphs
}  // namespace e2e
