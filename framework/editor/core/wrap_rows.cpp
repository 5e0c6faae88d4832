// Rows of a wrapped line: a walk by characters that takes runs of printable ASCII a row's width
// at a time, and the kept row starts of the last two lines asked about.
#include "framework/editor/core/wrap_rows.h"

#include <algorithm>
#include <cstring>

#include "framework/editor/core/byte_scan.h"

namespace {

using Pos = TTextBuffer::Pos;

// Bytes before an edit whose row starts stay certain: a row start depends on the bytes before
// it and on the cluster that begins there (at most 64 code points).
constexpr TByteCount ChangeMargin(512);
// How far a walk through a long line looks for the line's end at once.
constexpr TByteCount EndSearch(1 << 20);

// The printable ASCII from p on before `to`, at most `most` columns of it, that are characters of
// one column each: the last is left out when a byte from 0x80 on (a mark it takes) follows.
std::string_view AsciiRun(const TTextBuffer& text, Pos p, Pos to, TColumnCount most) {
    const std::string_view piece = text.Pieces(p, to).first;
    std::size_t n =
        byte_scan::PrintableAsciiLength(piece.data(), std::min(piece.size(), most.Count()));
    if (n > 0 && p + TByteCount(n) < text.End() &&
        static_cast<unsigned char>(text.At(p + TByteCount(n))) >= 0x80)
        --n;
    return piece.substr(0, n);
}

// LineEndNear's answer is the line's end, not a bound inside it.
bool IsLineEnd(const TTextBuffer& text, Pos p) {
    return p >= text.End() || text.At(p) == '\n' ||
           (text.At(p) == '\r' && p + TByteCount(1) < text.End() &&
            text.At(p + TByteCount(1)) == '\n');
}

}  // namespace

namespace wrap_rows {

TByteCount RowReach(TColumnCount width) {
    return TByteCount((width.Count() + 2) * 256);
}

Pos LineEndNear(const TTextBuffer& text, Pos from, TByteCount reach) {
    const Pos to = reach >= text.End() - from ? text.End() : from + reach;
    const auto [first, second] = text.Pieces(from, to);
    Pos at = from;
    for (const std::string_view piece : {first, second}) {
        const void* lf = piece.empty() ? nullptr : std::memchr(piece.data(), '\n', piece.size());
        if (lf != nullptr) {
            const Pos newline =
                at +
                TByteCount(static_cast<std::size_t>(static_cast<const char*>(lf) - piece.data()));
            return newline > from && text.At(newline - TByteCount(1)) == '\r'
                       ? newline - TByteCount(1)
                       : newline;
        }
        at += BytesIn(piece);
    }
    return to;
}

std::optional<TRowStart> NextRow(const TTextMetrics& metrics, const TTextBuffer& text,
                                 TRowStart row, Pos lineEnd, TColumnCount width) {
    const TColumnCount limit = row.Column + width;
    Pos p = row.At;
    TColumnCount col = row.Column;
    while (p < lineEnd) {
        if (col >= limit)
            return TRowStart{p, col};
        const std::string_view run = AsciiRun(text, p, lineEnd, limit - col);
        if (!run.empty()) {
            p += BytesIn(run);
            col += AsciiColumns(run);
            continue;
        }
        const TColumnCount cells = metrics.CharWidth(text, p, col);
        // A character wider than the whole row still takes one of its own.
        if (col + cells > limit && p > row.At)
            return TRowStart{p, col};
        col += cells;
        p = metrics.NextChar(text, p);
    }
    // The line end takes a cell: a full row leaves it to an empty one.
    if (col >= limit)
        return TRowStart{lineEnd, col};
    return std::nullopt;
}

Pos PositionInRow(const TTextMetrics& metrics, const TTextBuffer& text, TRowStart row, Pos rowEnd,
                  bool lastRow, TColumnCount column) {
    Pos p = row.At;
    TColumnCount col = row.Column;
    Pos last = row.At;
    while (p < rowEnd) {
        const std::string_view run = AsciiRun(text, p, rowEnd, column - col + TColumnCount(1));
        if (!run.empty()) {
            if (column < col + AsciiColumns(run))
                return p + TByteCount((column - col).Count());  // a byte a column
            last = p + BytesIn(run) - TByteCount(1);
            p += BytesIn(run);
            col += AsciiColumns(run);
            continue;
        }
        const TColumnCount cells = metrics.CharWidth(text, p, col);
        if (column < col + cells)
            return p;
        last = p;
        col += cells;
        p = metrics.NextChar(text, p);
    }
    // The next row's first character is shown there, not here.
    return lastRow || p == row.At ? rowEnd : last;
}

}  // namespace wrap_rows

void TWrapRows::SetWidth(TColumnCount width, TTextEncoding encoding) {
    width = std::max(width, TColumnCount(1));
    if (width != RowWidth || encoding != Encoding) {
        RowWidth = width;
        Encoding = encoding;
        Clear();
    }
}

void TWrapRows::Clear() {
    for (TLine& line : Lines)
        line = TLine{};
}

void TWrapRows::Follow(const TTextBuffer::TChanges& changes) {
    if (!changes.Any())
        return;
    for (TLine& line : Lines) {
        if (line.LineStart == TTextBuffer::NotFound)
            continue;
        if (changes.From <= line.LineStart) {
            line = TLine{};
            continue;
        }
        // The first mark, the line's start, stays.
        const auto doubtful = std::find_if(
            line.Marks.begin() + 1, line.Marks.end(),
            [&](const TRowStart& mark) { return mark.At + ChangeMargin >= changes.From; });
        line.Marks.erase(doubtful, line.Marks.end());
        if (line.Complete && changes.From <= line.LineEnd + TByteCount(1))
            line.Complete = false;
    }
}

TWrapRows::TLine& TWrapRows::LineAt(Pos lineStart) {
    ++Uses;
    for (TLine& line : Lines) {
        if (line.LineStart == lineStart) {
            line.LastUse = Uses;
            return line;
        }
    }
    auto keep = [](const TLine& line) { return std::pair(line.Marks.size() > 1, line.LastUse); };
    TLine& line =
        *std::min_element(Lines.begin(), Lines.end(),
                          [&](const TLine& a, const TLine& b) { return keep(a) < keep(b); });
    line = TLine{};
    line.LineStart = lineStart;
    line.LastUse = Uses;
    line.Marks.push_back(TRowStart{lineStart, TColumnCount()});
    return line;
}

template <typename Stop>
std::size_t TWrapRows::Walk(const TTextMetrics& metrics, const TTextBuffer& text, TLine& line,
                            std::size_t markIndex, Stop stop, TRowStart& start) {
    std::size_t row = markIndex * RowSpacing;
    TRowStart at = line.Marks[markIndex];
    const TByteCount reach = wrap_rows::RowReach(RowWidth);
    // The line's end, or a bound well beyond the row being walked.
    Pos end = line.Complete ? line.LineEnd : TTextBuffer::NotFound;
    bool endFound = line.Complete;
    for (;;) {
        if (!endFound && (end == TTextBuffer::NotFound || end - at.At < reach)) {
            end = wrap_rows::LineEndNear(text, at.At, std::max(reach, EndSearch));
            endFound = IsLineEnd(text, end);
        }
        const auto next = wrap_rows::NextRow(metrics, text, at, end, RowWidth);
        if (!next) {
            line.Complete = true;
            line.Rows = row + 1;
            line.LineEnd = end;
            break;
        }
        if (stop(row, *next))
            break;
        ++row;
        at = *next;
        if (row % RowSpacing == 0 && row / RowSpacing == line.Marks.size())
            line.Marks.push_back(at);
    }
    start = at;
    return row;
}

TRowStart TWrapRows::RowStart(const TTextMetrics& metrics, const TTextBuffer& text, Pos lineStart,
                              std::size_t& row) {
    TLine& line = LineAt(lineStart);
    const std::size_t mark = std::min(row / RowSpacing, line.Marks.size() - 1);
    const std::size_t wanted = row;
    TRowStart start;
    row = Walk(
        metrics, text, line, mark, [&](std::size_t r, const TRowStart&) { return r >= wanted; },
        start);
    return start;
}

std::size_t TWrapRows::RowOf(const TTextMetrics& metrics, const TTextBuffer& text, Pos lineStart,
                             Pos pos, TRowStart& start) {
    TLine& line = LineAt(lineStart);
    const auto after = std::upper_bound(line.Marks.begin() + 1, line.Marks.end(), pos,
                                        [](Pos p, const TRowStart& mark) { return p < mark.At; });
    const auto mark = static_cast<std::size_t>(after - line.Marks.begin()) - 1;
    return Walk(
        metrics, text, line, mark,
        [&](std::size_t, const TRowStart& next) { return next.At > pos; }, start);
}

std::size_t TWrapRows::RowCount(const TTextMetrics& metrics, const TTextBuffer& text,
                                Pos lineStart) {
    TLine& line = LineAt(lineStart);
    if (!line.Complete) {
        TRowStart start;
        Walk(
            metrics, text, line, line.Marks.size() - 1,
            [](std::size_t, const TRowStart&) { return false; }, start);
    }
    return line.Rows;
}
