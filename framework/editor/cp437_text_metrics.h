// Cp437TextMetrics: TextMetrics for code page 437 texts, where every byte is a character of one
// column (a tab excepted).
#pragma once

#include "framework/editor/text_metrics.h"

struct Cp437TextMetrics {
    using Pos = TextBuffer::Pos;

    static Pos NextChar(const TextBuffer& text, Pos pos);
    static Pos PrevChar(const TextBuffer& text, Pos pos);
    static std::size_t CharWidth(const TextBuffer& text, Pos pos, std::size_t column);
    static std::size_t ColumnOf(const TextBuffer& text, Pos pos);
    static Pos PositionOfColumn(const TextBuffer& text, Pos lineStart, std::size_t column);
};

// The next tab stop after column.
inline std::size_t NextTabStop(std::size_t column) {
    return (column / TextMetrics::TabWidth + 1) * TextMetrics::TabWidth;
}
