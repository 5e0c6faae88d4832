// TWrapRows: a line cut into screen rows of a given width (soft wrap), found by walking forward
// from a known row start only as far as asked, with the starts of every RowSpacing-th row of the
// lines asked about last kept, so that moving and drawing inside a line of megabytes costs a few
// rows and not the line. A character never splits: one that does not fit ends the row and starts
// the next, with its width still counted from the start of the line (tabs reach the line's tab
// stops). The line end takes a cell of its own, for the cursor: a line exactly as wide as the
// row has an empty row after it.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <vector>

#include "framework/core/column_count.h"
#include "framework/editor/core/text_buffer.h"
#include "framework/editor/core/text_metrics.h"

// Where a row begins: its first byte and the column of the line it shows first.
struct TRowStart {
    TTextBuffer::Pos At;
    TColumnCount Column;
    friend bool operator==(const TRowStart&, const TRowStart&) = default;
};

namespace wrap_rows {

using Pos = TTextBuffer::Pos;

// Bytes one row of `width` columns spans at most (a character of a column or more is at most a
// cluster of 64 code points), with room to spare.
TByteCount RowReach(TColumnCount width);
// The end of the line holding `from` when it lies within `reach` bytes, else from + reach
// (clamped to the text): where a walk over fewer bytes may stop without looking further.
Pos LineEndNear(const TTextBuffer& text, Pos from, TByteCount reach);
// The start of the row after `row`, whose line ends at lineEnd (or LineEndNear's bound), or none
// when `row` is the line's last.
std::optional<TRowStart> NextRow(const TTextMetrics& metrics, const TTextBuffer& text,
                                 TRowStart row, Pos lineEnd, TColumnCount width);
// The character of the row from `row` to rowEnd that covers `column` of the line. Beyond the
// row's characters: its last character when the next row starts at rowEnd, else rowEnd (the
// line end).
Pos PositionInRow(const TTextMetrics& metrics, const TTextBuffer& text, TRowStart row, Pos rowEnd,
                  bool lastRow, TColumnCount column);

}  // namespace wrap_rows

class TWrapRows {
  public:
    using Pos = TTextBuffer::Pos;
    static constexpr std::size_t RowSpacing = 16;

    // Rows of `width` columns from now on; the kept starts go when the width or encoding changes.
    void SetWidth(TColumnCount width, TTextEncoding encoding);
    TColumnCount Width() const { return RowWidth; }
    // The text changed in the span given (TTextBuffer::TakeChanges): starts that may depend on
    // it are given up.
    void Follow(const TTextBuffer::TChanges& changes);
    void Clear();

    // The start of row `row` of the line starting at lineStart; a row beyond its last is taken
    // as its last, and `row` says which one it is.
    TRowStart RowStart(const TTextMetrics& metrics, const TTextBuffer& text, Pos lineStart,
                       std::size_t& row);
    // The row of the line starting at lineStart that holds pos, and its start.
    std::size_t RowOf(const TTextMetrics& metrics, const TTextBuffer& text, Pos lineStart, Pos pos,
                      TRowStart& start);
    // How many rows the line starting at lineStart takes.
    std::size_t RowCount(const TTextMetrics& metrics, const TTextBuffer& text, Pos lineStart);

  private:
    struct TLine {
        Pos LineStart = TTextBuffer::NotFound;
        std::vector<TRowStart> Marks;  // the start of row i * RowSpacing at i
        std::size_t Rows = 0;          // when known (the walk reached the line's end)
        Pos LineEnd = TTextBuffer::NotFound;
        bool Complete = false;
        std::size_t LastUse = 0;
    };
    // The kept starts of the line at lineStart, made the newest.
    TLine& LineAt(Pos lineStart);
    // Walks the line's rows from the mark before `row` until `stop` says so (given the row's
    // number and start) or the line ends; returns the last row walked to and its start.
    template <typename Stop>
    std::size_t Walk(const TTextMetrics& metrics, const TTextBuffer& text, TLine& line,
                     std::size_t fromRow, Stop stop, TRowStart& start);

    TColumnCount RowWidth{80};
    TTextEncoding Encoding = TTextEncoding::Cp437;
    // The cursor's line and the top line are asked about most. A line of one row's worth of
    // marks gives way first, the one asked about longest ago: the lines walked through on the
    // way (to count their rows) do not push out a long line, which is long to walk again.
    std::array<TLine, 4> Lines;
    std::size_t Uses = 0;
};
