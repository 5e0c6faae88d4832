// TCp437TextMetrics: TTextMetrics for code page 437 texts, where every byte is a character of one
// column (a tab excepted).
#pragma once

#include "framework/editor/core/text_metrics.h"

struct TCp437TextMetrics {
    using Pos = TTextBuffer::Pos;

    static Pos NextChar(const TTextBuffer& text, Pos pos);
    static Pos PrevChar(const TTextBuffer& text, Pos pos);
    static std::size_t CharWidth(const TTextBuffer& text, Pos pos, std::size_t column);
    static std::size_t ColumnOf(const TTextBuffer& text, Pos pos);
    static Pos PositionOfColumn(const TTextBuffer& text, Pos lineStart, std::size_t column);
};

// The next tab stop after column.
inline std::size_t NextTabStop(std::size_t column) {
    return (column / TTextMetrics::TabWidth + 1) * TTextMetrics::TabWidth;
}
