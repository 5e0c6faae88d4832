// TTextMetrics: how the editor steps from one character to the next and how wide each one is on
// the screen, for the encoding of one text. A tab reaches the next multiple of 8 and a CR LF is
// one line end in every encoding. In code page 437 texts every byte is a character (0x80-0xFF
// shown as its glyph, one column each, see TCp437TextMetrics); in UTF-8 texts a character is a
// grapheme cluster, a letter with its combining marks, one or two columns wide (see
// TUtf8TextMetrics). The views ask only this class.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "framework/editor/core/text_buffer.h"

enum class TTextEncoding : std::uint8_t { Cp437, Utf8 };

// Letters (code page 437 ones included), digits and underscore: what a word is made of.
bool IsWordByte(unsigned char byte);

// A character as the screen shows it: the Unicode character with its combining marks.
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
    std::size_t CharWidth(const TTextBuffer& text, Pos pos, std::size_t column) const;
    // Screen column (from 0) at which pos lies in its line.
    std::size_t ColumnOf(const TTextBuffer& text, Pos pos) const;
    // The character of the line starting at lineStart that covers `column`, or the line end.
    Pos PositionOfColumn(const TTextBuffer& text, Pos lineStart, std::size_t column) const;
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
