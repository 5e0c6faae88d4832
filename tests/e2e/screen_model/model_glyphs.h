// The screen model's table, kept apart from everything else in the model: how many cells a
// character takes, what a cell shows for a character that is not shown as itself (tabs,
// controls, characters that show nothing, code points that are no characters, broken bytes,
// code page 437 bytes), and which characters terminals count in different ways. It is the
// model's own, written from what the screen is meant to show, never taken from the editor's
// drawing code.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace e2e {

// UTF-8, or one of the encodings in which every byte is one character of one cell.
enum class TextEncoding { Utf8, Cp437, Latin1, Latin9, Cp1252 };

// Cells a character takes when it starts a cluster: 1 or 2, 0 for one that joins the character
// before it (a combining mark). One table per terminal width convention; a terminal that draws
// some emoji sequences as one picture of two cells says which.
struct WidthTable {
    const char* Name;
    int (*Width)(char32_t ch);
    bool (*JoinsAsOne)(std::u32string_view cluster) = nullptr;
};

// The widths of utf8proc: how the editor lays its text out.
extern const WidthTable Utf8procWidths;
// A terminal set up otherwise than the emulator: beyond code page 437, East Asian ambiguous
// and private-use characters two cells, regional indicators two each, emoji one cell where
// utf8proc counts two and two where it counts one; it draws each character of an emoji
// sequence on its own.
extern const WidthTable DifferentWidths;

namespace model_glyphs {

inline constexpr int TabStop = 8;
// Shown for a byte that is no UTF-8 in a UTF-8 text.
inline constexpr char32_t BrokenByte = U'\uFFFD';
// Shown in the one visible cell of a wide character that the window's edge cuts.
inline constexpr char32_t CutWide = U'…';

// What a cell shows for a character a terminal would act on (C0 but tab, DEL, C1, bidi
// controls), for one that shows nothing (format characters, line and paragraph separators,
// variation selectors, Hangul fillers) and for a code point that is no character (unassigned,
// noncharacters), or 0 when the character shows as itself.
char32_t StandIn(char32_t ch);
// Whether the character shows nothing: its stand-in stands for it unless it is part of an
// emoji sequence.
bool IsInvisible(char32_t ch);
// Whether joiners, variation selectors and tags after ch belong to an emoji sequence.
bool StartsEmoji(char32_t ch);
// Whether terminals count the character's width in different ways: beyond code page 437,
// emoji, regional indicators, private use and East Asian ambiguous characters.
bool MayVary(char32_t ch);

// The character of a byte in a single-byte encoding: code page 437 as the PC shows it (its
// control codes as pictures), the others as their charts have them (control codes and the
// bytes Windows-1252 leaves undefined as themselves).
char32_t ByteChar(TextEncoding encoding, std::uint8_t byte);

}  // namespace model_glyphs
}  // namespace e2e
