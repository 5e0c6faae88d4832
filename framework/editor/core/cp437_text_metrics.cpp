// TTextMetrics for bytes as characters. Column arithmetic skips from tab to tab with memchr, so a
// single line of many megabytes costs one fast scan and not a loop per byte.
#include "framework/editor/core/cp437_text_metrics.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace {

// Built at compile time and indexed by the raw byte, so a lookup needs no locale and no branches.
// Whatever no loop below sets stays false.
constexpr std::array<bool, 256> WordBytes = [] {
    std::array<bool, 256> table{};
    for (int c = '0'; c <= '9'; ++c)
        table[c] = true;
    // Upper and lower case of an ASCII letter are 32 apart: 'A' is 65 and 'a' is 97.
    for (int c = 'A'; c <= 'Z'; ++c)
        table[c] = table[c + 32] = true;
    table['_'] = true;
    // Code page 437 letters: Ç..Ü, á..Ñ with ª º, the Greek block with ß, and φ ε.
    for (int c = 0x80; c <= 0x9A; ++c)
        table[c] = true;
    for (int c = 0xA0; c <= 0xA7; ++c)
        table[c] = true;
    for (int c = 0xE0; c <= 0xEB; ++c)
        table[c] = true;
    table[0xED] = table[0xEE] = true;
    return table;
}();

// Bytes that hold no tab take a column each.
TColumnCount ColumnsOfBytes(std::size_t bytes) {
    return TColumnCount(bytes);
}

}  // namespace

// The parameter is unsigned so that bytes from 0x80 up index the table's upper half; as a signed
// char they would give a negative index.
bool IsWordByte(unsigned char byte) {
    return WordBytes[byte];
}

// A CR LF pair is stepped over as one character, so a cursor never stops between the two: in
// "a\r\nb" position 1 leads to 3. A lone CR or LF is a step of one byte, and the end of the text
// leads to itself.
TCp437TextMetrics::Pos TCp437TextMetrics::NextChar(const TTextBuffer& text, Pos pos) {
    const Pos end = text.End();
    if (pos >= end)
        return end;
    const Pos next = pos + TByteCount(1);
    if (text.At(pos) == '\r' && next < end && text.At(next) == '\n')
        return next + TByteCount(1);
    return next;
}

TCp437TextMetrics::Pos TCp437TextMetrics::PrevChar(const TTextBuffer& text, Pos pos) {
    pos = std::min(pos, text.End());
    if (pos == Pos())
        return pos;
    const Pos before = pos - TByteCount(1);
    // The mirror of NextChar: in "a\r\nb" position 3 leads back to 1. The test against the start
    // comes first, as the byte before an LF at position 0 can't be read.
    if (before > Pos() && text.At(before) == '\n' && text.At(before - TByteCount(1)) == '\r')
        return before - TByteCount(1);
    return before;
}

// The column matters for a tab alone, whose width is what remains to the next stop.
TColumnCount TCp437TextMetrics::CharWidth(const TTextBuffer& text, Pos pos, TColumnCount column) {
    if (pos >= text.End())
        return TColumnCount(0);
    switch (text.At(pos)) {
        case '\t':
            return NextTabStop(column) - column;
        case '\n':
            return TColumnCount(0);
        case '\r':
            return TColumnCount(
                pos + TByteCount(1) < text.End() && text.At(pos + TByteCount(1)) == '\n' ? 0 : 1);
        default:
            return TColumnCount(1);
    }
}

TColumnCount TCp437TextMetrics::ColumnOf(const TTextBuffer& text, Pos pos) {
    Pos from = text.LineStart(pos);
    return ColumnFrom(text, from, TColumnCount(), pos);
}

// The range should lie within one line, since a CR or LF in it counts as a column like any other
// byte. from comes back as the position reached, which TLineColumns::AddMark stores as its mark.
TColumnCount TCp437TextMetrics::ColumnFrom(const TTextBuffer& text, Pos& from,
                                           TColumnCount fromColumn, Pos pos) {
    auto [first, second] = text.Pieces(from, pos);
    from = pos;  // every byte is a character
    TColumnCount column = fromColumn;
    for (std::string_view piece : {first, second}) {
        const char* at = piece.data();
        const char* end = at + piece.size();
        while (at < end) {
            auto tab = static_cast<const char*>(std::memchr(at, '\t', end - at));
            if (tab == nullptr) {
                column += ColumnsOfBytes(static_cast<std::size_t>(end - at));
                break;
            }
            // The column runs on from one piece to the next, so a tab behind the gap is still
            // measured from the right place. With stops every 8 columns, "ab\tc" gives 2, then 8,
            // then 9.
            column = NextTabStop(column + ColumnsOfBytes(static_cast<std::size_t>(tab - at)));
            at = tab + 1;
        }
    }
    return column;
}

TCp437TextMetrics::Pos TCp437TextMetrics::PositionOfColumn(const TTextBuffer& text, Pos lineStart,
                                                           TColumnCount column) {
    return PositionOfColumnFrom(text, lineStart, TColumnCount(), text.LineEnd(lineStart), column);
}

// Finds the character that covers column, or to when the range ends before it. column must not be
// less than fromColumn, or the difference below would wrap.
TCp437TextMetrics::Pos TCp437TextMetrics::PositionOfColumnFrom(const TTextBuffer& text, Pos from,
                                                               TColumnCount fromColumn, Pos to,
                                                               TColumnCount column) {
    const Pos lineEnd = to;
    auto [first, second] = text.Pieces(from, lineEnd);
    Pos pos = from;
    TColumnCount col = fromColumn;
    for (std::string_view piece : {first, second}) {
        const char* at = piece.data();
        const char* end = at + piece.size();
        while (at < end) {
            auto tab = static_cast<const char*>(std::memchr(at, '\t', end - at));
            std::size_t plain = static_cast<std::size_t>((tab ? tab : end) - at);
            // Strictly less: a column just past the plain bytes belongs to the tab or to the next
            // piece.
            if (column < col + ColumnsOfBytes(plain))
                return pos + TByteCount((column - col).Count());  // a byte a column
            col += ColumnsOfBytes(plain);
            pos += TByteCount(plain);
            if (tab == nullptr)
                break;
            const TColumnCount stop = NextTabStop(col);
            // A column inside a tab gives the tab's own position: with stops every 8, columns 2 to
            // 7 of "ab\tc" all give 2, and column 8 gives 3.
            if (column < stop)
                return pos;
            col = stop;
            ++pos;
            at = tab + 1;
        }
    }
    return lineEnd;
}
