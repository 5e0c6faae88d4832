// TextMetrics: how the editor steps from one character to the next and how wide each one is on
// the screen. Bytes are characters (0x80-0xFF shown as code page 437 glyphs, one column each),
// a tab reaches the next multiple of 8 and a CR LF is one line end. The views ask only this
// class, so another character mode (UTF-8) changes this file and nothing else.
#pragma once

#include <cstddef>

#include "framework/editor/text_buffer.h"

// Letters (code page 437 ones included), digits and underscore: what a word is made of.
bool IsWordByte(unsigned char byte);

class TextMetrics {
  public:
    using Pos = TextBuffer::Pos;
    static constexpr std::size_t TabWidth = 8;

    // The position after / before the character at / before pos, clamped to the text.
    Pos NextChar(const TextBuffer& text, Pos pos) const;
    Pos PrevChar(const TextBuffer& text, Pos pos) const;
    // Screen columns of the character at pos when it starts in `column` (0 for a line end).
    std::size_t CharWidth(const TextBuffer& text, Pos pos, std::size_t column) const;
    // Screen column (from 0) at which pos lies in its line.
    std::size_t ColumnOf(const TextBuffer& text, Pos pos) const;
    // The character of the line starting at lineStart that covers `column`, or the line end.
    Pos PositionOfColumn(const TextBuffer& text, Pos lineStart, std::size_t column) const;
};
