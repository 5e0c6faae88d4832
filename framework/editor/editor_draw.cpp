// TEditor's drawing: only the visible rows and columns of the text are measured and written,
// runs of printable ASCII as they stand in the text; the line numbers' column, when shown. A
// wrapped text is drawn row by row from the top row's start, each row measured as it is drawn.
#include "framework/editor/editor.h"

#include <algorithm>
#include <optional>
#include <string>

#include "framework/editor/core/bracket_match.h"
#include "framework/editor/core/byte_scan.h"
#include "framework/editor/syntax/syntax_lines.h"

namespace {

// The cell of the draw buffer that shows a column of the view.
int CellOf(TColumnCount column) {
    return static_cast<int>(column.Count());
}

}  // namespace

void TEditor::Draw() {
    const std::uint16_t colors = GetColor(0x0201);
    const auto normal = static_cast<std::uint8_t>(colors & 0xFF);
    const auto selected = static_cast<std::uint8_t>(colors >> 8);
    // While wrapping a row shows the columns of its line from where it starts.
    TColumnCount left(static_cast<std::size_t>(Wrap ? 0 : Delta.X));
    const int gutter = GutterWidth();
    const int width = std::min(TextWidth(), TDrawBuffer::MaxWidth);
    if (gutter > 0 && !Wrap)
        DrawGutter(static_cast<std::size_t>(Delta.Y), normal);
    TColumnCount right = left + TColumnCount(static_cast<std::size_t>(width));
    std::size_t line = static_cast<std::size_t>(Delta.Y);
    Pos lineStart = line < Buffer.LineCount() ? Buffer.LineStartOf(line) : Buffer.End();
    // Syntax colours: each row's classes, one per byte of its line, give the colours of the
    // text outside the selection.
    FollowTextChanges();
    // While wrapping: the row drawn, and the line whose classes are at hand.
    TRowPlace place = TopPlace();
    TRowStart row;
    if (Wrap)
        row = RowStartAt(place);
    std::size_t colouredLine = Buffer.LineCount();  // none yet
    const bool colouring = SyntaxShown();
    std::array<std::uint8_t, SyntaxClassCount> classColour;
    for (std::size_t i = 0; i < classColour.size(); ++i) {
        const std::uint8_t fg = SyntaxForeground[i];
        classColour[i] = fg == 0 || (fg & 7) == ((normal >> 4) & 7)
                             ? normal
                             : static_cast<std::uint8_t>((normal & 0xF0) | (fg & 0x0F));
    }
    // The bracket at the cursor and its match stand out, in the normal colour reversed.
    const auto brackets = FindBracketPair(Buffer, CurPtr, AngleBrackets);
    const Pos bracketAt = brackets ? brackets->At : TTextBuffer::NotFound;
    const Pos bracketMatch = brackets ? brackets->Match : TTextBuffer::NotFound;
    const auto bracketColour =
        static_cast<std::uint8_t>(((normal & 0x07) << 4) | ((normal >> 4) & 0x0F));
    auto marked = [&](Pos from, Pos to) {
        return (bracketAt >= from && bracketAt < to) || (bracketMatch >= from && bracketMatch < to);
    };
    const TSyntaxClass* classes = nullptr;
    auto attrAt = [&](Pos p, Pos rowStart) {
        return p >= SelStart && p < SelEnd           ? selected
               : p == bracketAt || p == bracketMatch ? bracketColour
               : classes != nullptr
                   ? classColour[static_cast<std::size_t>(classes[(p - rowStart).Count()])]
                   : normal;
    };
    TDrawBuffer b;
    for (int y = 0; y < Size.Y; ++y) {
        if (line >= Buffer.LineCount()) {
            // Below the text every row is blank: they are written at once.
            b.MoveChar(0, ' ', normal, width);
            WriteLine(gutter, y, width, Size.Y - y, b);
            for (int g = y; Wrap && gutter > 0 && g < Size.Y; ++g)
                DrawGutterRow(g, line, false, normal);
            break;
        }
        Pos p = Wrap ? row.At : lineStart;
        TColumnCount col = Wrap ? row.Column : TColumnCount();
        Pos lineEnd = TTextBuffer::NotFound;
        if (colouring && line != colouredLine) {
            const Pos end = Buffer.LineEnd(lineStart);
            if (!Wrap)
                lineEnd = end;
            classes = nullptr;
            Syntax->Colour(Buffer, line, lineStart, end, RowClasses);
            if (!RowClasses.empty())
                classes = RowClasses.data();
            colouredLine = line;
        }
        // A wrapped row ends where the next one starts, or with its line.
        std::optional<TRowStart> nextRow;
        if (Wrap) {
            lineEnd = wrap_rows::LineEndNear(Buffer, row.At, wrap_rows::RowReach(Rows.Width()));
            nextRow = wrap_rows::NextRow(Metrics, Buffer, row, lineEnd, Rows.Width());
            left = row.Column;
            right = left + TColumnCount(static_cast<std::size_t>(width));
        }
        const Pos rowEnd = nextRow ? nextRow->At : lineEnd;
        // Printable ASCII not followed by a combining mark is its own glyph, one cell wide, in
        // every encoding: such a run is written as it stands in the text, in up to three parts
        // (before, inside and after the selection).
        auto drawRun = [&](std::string_view run) {
            const Pos end = p + BytesIn(run);
            const Pos selFrom = std::clamp(SelStart, p, end);
            const Pos selTo = std::clamp(SelEnd, selFrom, end);
            const int x = CellOf(col - left);
            if (classes != nullptr || marked(p, end)) {
                // Pieces of one colour each.
                for (std::size_t i = 0; i < run.size();) {
                    const std::uint8_t attr = attrAt(p + TByteCount(i), lineStart);
                    std::size_t j = i + 1;
                    while (j < run.size() && attrAt(p + TByteCount(j), lineStart) == attr)
                        ++j;
                    b.MoveAscii(x + static_cast<int>(i), run.substr(i, j - i), attr);
                    i = j;
                }
            } else if (selFrom == selTo) {
                b.MoveAscii(x, run, normal);
            } else {
                // A byte a cell in such a run.
                const std::size_t before = (selFrom - p).Count();
                const std::size_t inside = (selTo - selFrom).Count();
                b.MoveAscii(x, run.substr(0, before), normal);
                b.MoveAscii(x + static_cast<int>(before), run.substr(before, inside), selected);
                b.MoveAscii(x + static_cast<int>(before + inside), run.substr(before + inside),
                            normal);
            }
            col += AsciiColumns(run);
            p = end;
        };
        // The text writes its cells whole, one after the other; blanks fill the row around.
        int textFrom = 0;
        if (!Wrap && left == TColumnCount()) {
            // From column 0 the line is drawn from its start (what the search for the column
            // would pass over there takes no cells). Its first run stops where the line ends,
            // as no line end is printable: when a LF or CR LF follows it, the line ends there.
            drawRun(AsciiRun(p, lineEnd == TTextBuffer::NotFound ? Buffer.End() : lineEnd, right));
            if (lineEnd == TTextBuffer::NotFound &&
                (p == Buffer.End() || Buffer.At(p) == '\n' ||
                 (Buffer.At(p) == '\r' && p + TByteCount(1) < Buffer.End() &&
                  Buffer.At(p + TByteCount(1)) == '\n')))
                lineEnd = p;
        } else if (!Wrap) {
            // The cursor's line keeps its columns; another one is measured from its start.
            const bool kept = lineStart == Columns.LineStart();
            p = kept ? LineColumns().PositionOfColumn(Metrics, Buffer, lineStart, left)
                     : Metrics.PositionOfColumn(Buffer, lineStart, left);
            col = kept ? Columns.ColumnOf(Metrics, Buffer, p) : Metrics.ColumnOf(Buffer, p);
            if (col > left) {
                textFrom = CellOf(std::min(col - left, right - left));
                b.MoveChar(0, ' ', normal, textFrom);
            }
        }
        if (lineEnd == TTextBuffer::NotFound)
            lineEnd = Buffer.LineEnd(p);
        const Pos drawTo = Wrap ? rowEnd : lineEnd;
        while (p < drawTo && col < right) {
            const std::string_view run =
                col >= left ? AsciiRun(p, drawTo, right - col) : std::string_view();
            if (!run.empty()) {
                drawRun(run);
                continue;
            }
            const TColumnCount cells = Metrics.CharWidth(Buffer, p, col);
            const Pos next = Metrics.NextChar(Buffer, p);
            const TTextGlyph glyph = Metrics.Glyph(Buffer, p, next);
            const std::uint8_t attr = attrAt(p, lineStart);
            // A tab is one blank for each of its cells, two as well: only a character is wide.
            // A wide character that the edge of the view cuts shows as a placeholder.
            const bool tab = Buffer.At(p) == '\t';
            const bool wide = cells == TColumnCount(2) && !tab;
            const bool whole = !wide || (col >= left && col + cells <= right);
            for (TColumnCount c = std::max(col, left); c < col + cells && c < right; ++c) {
                const int x = CellOf(c - left);
                b[x].Attr = attr;
                if (!whole)
                    b.PutGlyph(x, TDrawBuffer::CutGlyph, 1);
                else if (c == col && !tab)
                    b.PutGlyph(x, glyph.Char, wide ? 2 : 1, glyph.Marks);
                else if (!wide)
                    b.PutGlyph(x, U' ', 1);  // a tab's blanks
            }
            col += cells;
            p = next;
        }
        const int textTo = col > left ? CellOf(std::min(col, right) - left) : 0;
        const int blanksFrom = std::max(textFrom, textTo);
        b.MoveChar(blanksFrom, ' ', normal, width - blanksFrom);
        WriteLine(gutter, y, width, 1, b);
        if (Wrap && gutter > 0)
            DrawGutterRow(y, line, place.Row == 0, normal);
        if (nextRow) {
            row = *nextRow;
            ++place.Row;
            continue;
        }
        // The next line starts after the LF that ends this one (a CR before it included).
        lineStart = lineEnd >= Buffer.End()
                        ? Buffer.End()
                        : lineEnd + TByteCount(Buffer.At(lineEnd) == '\r' ? 2 : 1);
        ++line;
        place = TRowPlace{line, 0};
        row = TRowStart{lineStart, TColumnCount()};
    }
}

int TEditor::GutterWidth() const {
    if (!LineNumbers)
        return 0;
    int digits = 1;
    for (std::size_t n = Buffer.LineCount(); n >= 10; n /= 10)
        ++digits;
    return digits + 1;
}

void TEditor::DrawGutter(std::size_t firstLine, std::uint8_t normal) {
    for (int y = 0; y < Size.Y; ++y) {
        const std::size_t line = firstLine + static_cast<std::size_t>(y);
        DrawGutterRow(y, line, line < Buffer.LineCount(), normal);
    }
}

void TEditor::DrawGutterRow(int y, std::size_t line, bool numbered, std::uint8_t normal) {
    const int gutter = GutterWidth();
    // The cursor's line stands out bright, the others dim (which monochrome screens show too),
    // unless dim would be the background's own colour.
    const auto current = static_cast<std::uint8_t>(normal | 0x08);
    const auto dim = static_cast<std::uint8_t>(normal & ~0x08);
    const std::uint8_t other = (dim & 0x07) == ((normal >> 4) & 0x07) ? normal : dim;
    TDrawBuffer b;
    b.MoveChar(0, ' ', other, gutter);
    if (numbered) {
        const std::string number = std::to_string(line + 1);
        const bool atCursor = line == static_cast<std::size_t>(CurPos.Y);
        b.MoveAscii(gutter - 1 - static_cast<int>(number.size()), number,
                    atCursor ? current : other);
    }
    WriteLine(0, y, gutter, 1, b);
}

void TEditor::ToggleWrap() {
    Wrap = !Wrap;
    Rows.Clear();
    TopRow = 0;
    Delta.X = 0;
    KeepGoal = false;
    Update(true);
}

void TEditor::ToggleLineNumbers() {
    LineNumbers = !LineNumbers;
    Update(true);
}

std::string_view TEditor::AsciiRun(Pos p, Pos lineEnd, TColumnCount cells) const {
    const auto [piece, rest] = Buffer.Pieces(p, lineEnd);
    // Printable ASCII takes a byte a column.
    std::size_t n =
        byte_scan::PrintableAsciiLength(piece.data(), std::min(piece.size(), cells.Count()));
    // The last one takes the marks that follow it, if any do.
    const char next = n < piece.size() ? piece[n] : !rest.empty() ? rest[0] : '\0';
    if (n > 0 && static_cast<unsigned char>(next) >= 0x80)
        --n;
    return piece.substr(0, n);
}
