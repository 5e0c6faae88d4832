// TLineColumns: the columns of one line (the cursor's) kept at points about every MarkSpacing
// bytes along it, so that the column of a position and the position of a column there are
// found by walking from the nearest point before them, not from the line's start: keys at the
// end of a line of megabytes cost a few kilobytes of walking. The same answers as TTextMetrics.
#pragma once

#include <vector>

#include "framework/core/column_count.h"
#include "framework/editor/core/text_buffer.h"
#include "framework/editor/core/text_metrics.h"

class TLineColumns {
  public:
    using Pos = TTextBuffer::Pos;
    static constexpr TByteCount MarkSpacing{4096};

    // The kept points go when the encoding changes.
    void SetEncoding(TTextEncoding encoding);
    // The text changed in the span given (TTextBuffer::TakeChanges): points that may depend on
    // it are given up.
    void Follow(const TTextBuffer::TChanges& changes);
    void Clear();

    // The start of the line kept, NotFound when none is.
    Pos LineStart() const { return Line; }
    // TTextMetrics::ColumnOf, the line of pos kept from now on.
    TColumnCount ColumnOf(const TTextMetrics& metrics, const TTextBuffer& text, Pos pos);
    // TTextMetrics::PositionOfColumn, the line at lineStart kept from now on.
    Pos PositionOfColumn(const TTextMetrics& metrics, const TTextBuffer& text, Pos lineStart,
                         TColumnCount column);

  private:
    struct TMark {
        Pos At;
        TColumnCount Column;
    };
    // Keeps the line holding pos (its start found only when it is another line).
    void KeepLineOf(const TTextBuffer& text, Pos pos);
    void KeepLine(Pos lineStart);
    // One more mark about MarkSpacing bytes after the last; false at the line's end.
    bool AddMark(const TTextMetrics& metrics, const TTextBuffer& text);

    TTextEncoding Encoding = TTextEncoding::Cp437;
    Pos Line = TTextBuffer::NotFound;
    std::vector<TMark> Marks;             // from the line's start on, by position and column
    Pos LineEnd = TTextBuffer::NotFound;  // when the marks reach it
};
