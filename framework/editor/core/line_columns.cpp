// The kept columns of one line: marks laid while walking forward, given up behind an edit, and
// walks from the last mark before what is asked.
#include "framework/editor/core/line_columns.h"

#include <algorithm>

#include "framework/editor/core/wrap_rows.h"

namespace {

using Pos = TTextBuffer::Pos;

// Bytes before an edit whose marks stay certain: where a character starts depends on the bytes
// before it and on the cluster that begins there (at most 64 code points).
constexpr TByteCount ChangeMargin(512);
// How far past the last mark a position is looked for in the same line by a scan forward; a
// position further on has its line's start looked for (which keeps the marks when it is the
// same line).
constexpr TByteCount NearScan(64 * 1024);

}  // namespace

void TLineColumns::SetEncoding(TTextEncoding encoding) {
    if (encoding != Encoding) {
        Encoding = encoding;
        Clear();
    }
}

void TLineColumns::Clear() {
    Line = TTextBuffer::NotFound;
    Marks.clear();
    LineEnd = TTextBuffer::NotFound;
}

void TLineColumns::Follow(const TTextBuffer::TChanges& changes) {
    if (!changes.Any() || Line == TTextBuffer::NotFound)
        return;
    if (changes.From <= Line) {
        Clear();
        return;
    }
    // The first mark, the line's start, stays.
    const auto doubtful = std::find_if(Marks.begin() + 1, Marks.end(), [&](const TMark& mark) {
        return mark.At + ChangeMargin >= changes.From;
    });
    Marks.erase(doubtful, Marks.end());
    LineEnd = TTextBuffer::NotFound;
}

void TLineColumns::KeepLine(Pos lineStart) {
    if (lineStart == Line)
        return;
    Line = lineStart;
    Marks.assign(1, TMark{lineStart, TColumnCount()});
    LineEnd = TTextBuffer::NotFound;
}

void TLineColumns::KeepLineOf(const TTextBuffer& text, Pos pos) {
    if (Line != TTextBuffer::NotFound && pos >= Line) {
        // What the marks span holds no line end; a little beyond them a scan forward tells.
        const Pos last = Marks.back().At;
        if (pos <= last || (LineEnd != TTextBuffer::NotFound && pos <= LineEnd) ||
            (pos - last <= NearScan && text.CountNewlines(last, pos) == 0))
            return;
    }
    KeepLine(text.LineStart(pos));
}

bool TLineColumns::AddMark(const TTextMetrics& metrics, const TTextBuffer& text) {
    if (LineEnd != TTextBuffer::NotFound)
        return false;
    const TMark last = Marks.back();
    const Pos bound = wrap_rows::LineEndNear(text, last.At, MarkSpacing);
    Pos reached = last.At;
    const TColumnCount column = metrics.ColumnFrom(text, reached, last.Column, bound);
    if (reached > last.At)
        Marks.push_back(TMark{reached, column});
    if (bound - last.At < MarkSpacing) {
        LineEnd = bound;  // LineEndNear found the line's end
        return false;
    }
    return reached > last.At;
}

TColumnCount TLineColumns::ColumnOf(const TTextMetrics& metrics, const TTextBuffer& text, Pos pos) {
    KeepLineOf(text, pos);
    while (Marks.back().At + MarkSpacing <= pos && AddMark(metrics, text)) {
    }
    const auto after = std::upper_bound(Marks.begin(), Marks.end(), pos,
                                        [](Pos p, const TMark& mark) { return p < mark.At; });
    TMark from = *(after - 1);
    return metrics.ColumnFrom(text, from.At, from.Column, pos);
}

Pos TLineColumns::PositionOfColumn(const TTextMetrics& metrics, const TTextBuffer& text,
                                   Pos lineStart, TColumnCount column) {
    KeepLine(lineStart);
    while (Marks.back().Column <= column && AddMark(metrics, text)) {
    }
    const auto after =
        std::upper_bound(Marks.begin(), Marks.end(), column,
                         [](TColumnCount c, const TMark& mark) { return c < mark.Column; });
    const TMark from = *(after - 1);
    // The character that covers the column starts before the first mark beyond it.
    const Pos to = after != Marks.end()               ? after->At
                   : LineEnd != TTextBuffer::NotFound ? LineEnd
                                                      : text.LineEnd(from.At);
    return metrics.PositionOfColumnFrom(text, from.At, from.Column, to, column);
}
