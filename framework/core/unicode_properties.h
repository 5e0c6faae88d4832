// What the screen and the editor need to know of a Unicode character: its width in cells, where
// grapheme clusters (a letter with its combining marks, an emoji sequence) begin, and whether it
// is a letter or digit. Answered by utf8proc; builds without it (Windows, whose texts are code
// page 437 only) treat every character as one cell of its own.
#pragma once

#include <cstdint>

namespace unicode {

// Characters whose width a terminal may count otherwise than Width does, by how the screen
// deals with them. Invisible: zero-width and format characters (joiners, variation selectors
// and tags but inside an emoji sequence, the byte order mark, the soft hyphen, line and
// paragraph separators), shown as a stand-in of one cell. NoCharacter: noncharacters and
// unassigned code points, shown as a stand-in of one cell. Varies: emoji, regional
// indicators, private use and East Asian ambiguous characters beyond code page 437, shown as
// themselves; the terminal's cursor is placed anew after them.
enum class TWidthDoubt : std::uint8_t { None, Invisible, NoCharacter, Varies };
TWidthDoubt WidthDoubt(char32_t ch);

// Cells the character takes: 2 for East Asian wide ones, 0 for combining marks and other
// zero-width characters, 1 otherwise (control codes included: they are shown as glyphs).
int Width(char32_t ch);

// Whether a new grapheme cluster begins between prev and next. `state` carries what the rules
// need across a run (start it at 0 for each new run of text). Invisible characters stand on
// their own, so that they can be seen and deleted, but for the joiners, variation selectors
// and tags of an emoji sequence.
bool IsClusterBreak(char32_t prev, char32_t next, std::int32_t& state);

// Whether joiners, variation selectors, tags and skin tones after ch make an emoji sequence
// with it: emoji, regional indicators, and the digits, # and * of keycaps.
bool StartsEmoji(char32_t ch);

// Letters and digits of every script, and the underscore: what words are made of.
bool IsWordChar(char32_t ch);

// The character's simple lower-case form (Ä gives ä, Σ gives σ), the character itself when it
// has none: what a search that ignores case compares.
char32_t FoldCase(char32_t ch);

}  // namespace unicode
