// TCp437TextMetrics: TTextMetrics for code page 437 texts, where every byte is a character of one
// column (a tab excepted).
#pragma once

#include "framework/editor/core/text_metrics.h"

struct TCp437TextMetrics {
    using Pos = TTextBuffer::Pos;

    static Pos NextChar(const TTextBuffer& text, Pos pos);
    static Pos PrevChar(const TTextBuffer& text, Pos pos);
    static TColumnCount CharWidth(const TTextBuffer& text, Pos pos, TColumnCount column);
    static TColumnCount ColumnOf(const TTextBuffer& text, Pos pos);
    static Pos PositionOfColumn(const TTextBuffer& text, Pos lineStart, TColumnCount column);
    static TColumnCount ColumnFrom(const TTextBuffer& text, Pos& from, TColumnCount fromColumn,
                                   Pos pos);
    static Pos PositionOfColumnFrom(const TTextBuffer& text, Pos from, TColumnCount fromColumn,
                                    Pos to, TColumnCount column);
};

// The next tab stop after column.
inline TColumnCount NextTabStop(TColumnCount column) {
    constexpr std::size_t tab = TTextMetrics::TabWidth;
    return TColumnCount((column.Count() / tab + 1) * tab);
}
