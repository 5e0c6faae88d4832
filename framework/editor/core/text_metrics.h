// TTextMetrics: how the editor steps from one character to the next and how wide each one is on
// the screen, for the encoding of one text. A tab reaches the next multiple of 8 and a CR LF is
// one line end in every encoding. In the single-byte encodings (code page 437, ISO 8859-1,
// ISO 8859-15, Windows-1252) every byte is a character of one column (see TCp437TextMetrics and
// single_byte_encodings.h); in UTF-8 texts a character is a grapheme cluster, a letter with its
// combining marks, one or two columns wide, and a byte that starts no UTF-8 sequence is a
// character of its own, shown as InvalidByteGlyph (see TUtf8TextMetrics). The views ask only
// this class.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "framework/editor/core/ascii_columns.h"
#include "framework/editor/core/text_buffer.h"

enum class TTextEncoding : std::uint8_t { Cp437, Utf8, Latin1, Latin9, Cp1252 };

// How a byte of a UTF-8 text that is no UTF-8 shows: one cell, marked as not a character.
inline constexpr char32_t InvalidByteGlyph = U'\uFFFD';

// Letters (code page 437 ones included), digits and underscore: what a word is made of.
bool IsWordByte(unsigned char byte);

// A character as the screen shows it: the Unicode character with its combining marks, or an
// emoji sequence as its first character with the screen cluster's name as its first mark.
struct TTextGlyph {
    char32_t Char = U' ';
    std::array<char32_t, 2> Marks{};
};

class TTextMetrics {
  public:
    using Pos = TTextBuffer::Pos;
    static constexpr std::size_t TabWidth = 8;

    explicit TTextMetrics(TTextEncoding encoding = TTextEncoding::Cp437) : Encoding(encoding) {}
    TTextEncoding GetEncoding() const { return Encoding; }

    // The position after / before the character at / before pos, clamped to the text.
    Pos NextChar(const TTextBuffer& text, Pos pos) const;
    Pos PrevChar(const TTextBuffer& text, Pos pos) const;
    // Screen columns of the character at pos when it starts in `column` (0 for a line end).
    TColumnCount CharWidth(const TTextBuffer& text, Pos pos, TColumnCount column) const;
    // Screen column (from 0) at which pos lies in its line.
    TColumnCount ColumnOf(const TTextBuffer& text, Pos pos) const;
    // The character of the line starting at lineStart that covers `column`, or the line end.
    Pos PositionOfColumn(const TTextBuffer& text, Pos lineStart, TColumnCount column) const;
    // The same from a point of the line already measured: `from`, a character's start that a
    // walk from the line's start reaches, lies in fromColumn. ColumnFrom sets `from` to the
    // start of the character that holds pos; PositionOfColumnFrom looks before `to`, a point
    // of the same line, and gives `to` when no character there covers `column`.
    TColumnCount ColumnFrom(const TTextBuffer& text, Pos& from, TColumnCount fromColumn,
                            Pos pos) const;
    Pos PositionOfColumnFrom(const TTextBuffer& text, Pos from, TColumnCount fromColumn, Pos to,
                             TColumnCount column) const;
    // How the character at pos (up to next) is drawn; a tab as a blank.
    TTextGlyph Glyph(const TTextBuffer& text, Pos pos, Pos next) const;
    // Whether the character at pos belongs to a word.
    bool IsWordChar(const TTextBuffer& text, Pos pos) const;
    // Appends the bytes of a typed character in this encoding; false (nothing appended) when the
    // encoding has none for it.
    bool Encode(char32_t ch, std::string& out) const;

  private:
    TTextEncoding Encoding;
};
