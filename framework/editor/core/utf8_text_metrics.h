// TUtf8TextMetrics: TTextMetrics for UTF-8 texts. A character is a grapheme cluster (utf8proc's
// boundaries), as wide as its code points together (East Asian wide ones two columns, combining
// marks none, what follows a zero-width joiner none). Runs of ASCII are stepped without
// decoding. A byte that starts no well-formed sequence (a text that is UTF-8 but for a few
// bytes) is a character of its own, one column wide.
#pragma once

#include "framework/editor/core/text_metrics.h"

struct TUtf8TextMetrics {
    using Pos = TTextBuffer::Pos;

    static Pos NextChar(const TTextBuffer& text, Pos pos);
    static Pos PrevChar(const TTextBuffer& text, Pos pos);
    static TColumnCount CharWidth(const TTextBuffer& text, Pos pos, TColumnCount column);
    static TColumnCount ColumnOf(const TTextBuffer& text, Pos pos);
    static Pos PositionOfColumn(const TTextBuffer& text, Pos lineStart, TColumnCount column);
    // ColumnOf and PositionOfColumn from a character's start known to lie in `fromColumn`.
    static TColumnCount ColumnFrom(const TTextBuffer& text, Pos& from, TColumnCount fromColumn,
                                   Pos pos);
    static Pos PositionOfColumnFrom(const TTextBuffer& text, Pos from, TColumnCount fromColumn,
                                    Pos to, TColumnCount column);
    static TTextGlyph Glyph(const TTextBuffer& text, Pos pos, Pos next);
    // The code point at pos and its length in bytes; utf8::Invalid with length 1 for a byte
    // that starts no well-formed sequence.
    static char32_t CodePointAt(const TTextBuffer& text, Pos pos, TByteCount& length);
};
