// UTF-8 stepping and widths over the gap buffer, byte by byte through TTextBuffer::At, but for
// runs of printable ASCII, which are measured as they stand in the buffer: a line of megabytes
// is walked in the time of a scan.
#include "framework/editor/core/utf8_text_metrics.h"

#include <algorithm>
#include <array>

#include "framework/core/code_page_437.h"
#include "framework/core/screen_cluster.h"
#include "framework/core/unicode_properties.h"
#include "framework/core/utf8.h"
#include "framework/editor/core/byte_scan.h"
#include "framework/editor/core/cp437_text_metrics.h"

namespace {

using Pos = TTextBuffer::Pos;

// Longest cluster stepped over as one character; longer ones are cut (no real text has them).
constexpr int MaxClusterPoints = 64;
constexpr char32_t ZeroWidthJoiner = 0x200D;
constexpr char32_t EmojiPresentation = 0xFE0F;
// How far PrevChar looks back for a certain boundary.
constexpr TByteCount MaxBackScan(64);

constexpr char32_t ByteOrderMark = 0xFEFF;

// Zero-width and format characters: on their own each shows as a stand-in of one cell, but for
// a text's byte order mark, which takes no room, so that the first line starts in column 0
// after it.
bool IsInvisible(char32_t ch) {
    return unicode::WidthDoubt(ch) == unicode::TWidthDoubt::Invisible;
}

unsigned char ByteAt(const TTextBuffer& text, Pos pos) {
    return static_cast<unsigned char>(text.At(pos));
}

// A plain ASCII character at pos that is a cluster of its own: no line end or tab, and no
// combining mark can follow (the next byte is ASCII too, or the end).
bool IsLoneAscii(const TTextBuffer& text, Pos pos) {
    const unsigned char b = ByteAt(text, pos);
    if (b >= 0x80 || b == '\t' || b == '\n' || b == '\r')
        return false;
    const Pos next = pos + TByteCount(1);
    return next >= text.End() || ByteAt(text, next) < 0x80;
}

// The ASCII characters that begin keycap sequences (1, U+FE0F, U+20E3).
bool IsKeycapBase(unsigned char b) {
    return (b >= '0' && b <= '9') || b == '#' || b == '*';
}

// Regional indicators pair up into flags: never a cluster of their own by this shortcut.
bool IsRegionalIndicator(char32_t ch) {
    return ch >= 0x1F1E6 && ch <= 0x1F1FF;
}

// A character other than ASCII that is a cluster of its own because nothing after it can join
// it (ASCII, or a character with a width that is no emoji modifier): its end and width, without
// asking for cluster boundaries. Most East Asian and European text is stepped this way.
bool IsLoneWide(const TTextBuffer& text, Pos pos, Pos& next, TColumnCount& width) {
    TByteCount length;
    const char32_t ch = TUtf8TextMetrics::CodePointAt(text, pos, length);
    if (ch == utf8::Invalid || ch < 0x80 || IsRegionalIndicator(ch))
        return false;
    const int w = unicode::Width(ch);
    if (w == 0)
        return false;
    const Pos after = pos + length;
    if (after < text.End() && ByteAt(text, after) >= 0x80) {
        TByteCount nextLength;
        const char32_t following = TUtf8TextMetrics::CodePointAt(text, after, nextLength);
        if (following == utf8::Invalid || unicode::Width(following) == 0 ||
            (following >= 0x1F3FB && following <= 0x1F3FF) ||
            (following >= 0x1160 && following <= 0x11FF))
            return false;
    }
    next = after;
    width = TColumnCount(static_cast<std::size_t>(w));
    return true;
}

// The characters from pos on, before `to`, that are printable ASCII each a cluster of its own;
// the last one of a run is not when a byte from 0x80 on follows it.
std::string_view LoneAsciiRun(const TTextBuffer& text, Pos pos, Pos to) {
    const std::string_view piece = text.Pieces(pos, to).first;
    std::size_t n = byte_scan::PrintableAsciiLength(piece.data(), piece.size());
    if (n > 0 && pos + TByteCount(n) < text.End() && ByteAt(text, pos + TByteCount(n)) >= 0x80)
        --n;
    return piece.substr(0, n);
}

// Walks the clusters of a line from `from`, a character's start in column `column`, giving each
// one's start, end and width, until visit returns false or lineEnd is reached. A run of lone
// printable ASCII characters goes to visitRun at once, with its start, its characters and its
// column; visitRun returns false to stop there.
template <typename VisitRun, typename Visit>
void WalkLine(const TTextBuffer& text, Pos from, TColumnCount column, Pos lineEnd,
              VisitRun visitRun, Visit visit) {
    for (Pos p = from; p < lineEnd;) {
        Pos next;
        TColumnCount width;
        if (IsLoneAscii(text, p)) {
            const std::string_view run = LoneAsciiRun(text, p, lineEnd);
            if (run.size() > 1) {
                if (!visitRun(p, run, column))
                    return;
                column += AsciiColumns(run);
                p += TByteCount(run.size());
                continue;
            }
            next = p + TByteCount(1);
            width = TColumnCount(1);
        } else if (IsLoneWide(text, p, next, width)) {
        } else {
            next = TUtf8TextMetrics::NextChar(text, p);
            width = TUtf8TextMetrics::CharWidth(text, p, column);
        }
        if (!visit(p, next, column, width))
            return;
        column += width;
        p = next;
    }
}

}  // namespace

char32_t TUtf8TextMetrics::CodePointAt(const TTextBuffer& text, Pos pos, TByteCount& length) {
    length = TByteCount(1);
    const unsigned char lead = ByteAt(text, pos);
    if (lead < 0x80)
        return lead;
    const int n = utf8::SequenceLength(lead);
    const TByteCount sequence(static_cast<std::size_t>(n));
    if (n == 0 || pos + sequence > text.End())
        return utf8::Invalid;
    unsigned char bytes[4];
    for (int k = 0; k < n; ++k)
        bytes[k] = ByteAt(text, pos + TByteCount(static_cast<std::size_t>(k)));
    const char32_t ch = utf8::DecodeSequence(bytes, n);
    if (ch != utf8::Invalid)
        length = sequence;
    return ch;
}

Pos TUtf8TextMetrics::NextChar(const TTextBuffer& text, Pos pos) {
    const Pos end = text.End();
    if (pos >= end)
        return end;
    const unsigned char b = ByteAt(text, pos);
    if (b == '\r' && pos + TByteCount(1) < end && ByteAt(text, pos + TByteCount(1)) == '\n')
        return pos + TByteCount(2);
    TByteCount length;
    char32_t prev = CodePointAt(text, pos, length);
    Pos p = pos + length;
    if (prev == utf8::Invalid || prev < 0x20)
        return p;
    std::int32_t state = 0;
    for (int points = 1; points < MaxClusterPoints && p < end; ++points) {
        if (ByteAt(text, p) < 0x80)
            break;  // nothing joins an ASCII character to what comes before
        const char32_t next = CodePointAt(text, p, length);
        if (next == utf8::Invalid || unicode::IsClusterBreak(prev, next, state))
            break;
        p += length;
        prev = next;
    }
    return p;
}

Pos TUtf8TextMetrics::PrevChar(const TTextBuffer& text, Pos pos) {
    pos = std::min(pos, text.End());
    const Pos first;
    if (pos == first)
        return first;
    const TByteCount one(1);
    if (pos.Bytes() >= 2 && ByteAt(text, pos - one) == '\n' &&
        ByteAt(text, pos - TByteCount(2)) == '\r')
        return pos - TByteCount(2);
    // Cluster rules look back over whole sequences (emoji joined by ZWJ), so start from a
    // boundary certain in both directions, an ASCII character, and step forward to the last
    // cluster start before pos.
    Pos start = pos;
    while (start > first && pos - start < MaxBackScan && ByteAt(text, start - one) >= 0x80)
        --start;
    if (start > first && ByteAt(text, start - one) < 0x80) {
        --start;
    } else if (start > first) {
        // Stopped by the reach inside a long run: begin at a code point's start.
        for (int k = 0; k < 3 && start < pos && utf8::IsContinuation(ByteAt(text, start)); ++k)
            ++start;
    }
    for (Pos next = NextChar(text, start); next < pos; next = NextChar(text, start))
        start = next;
    return start;
}

TColumnCount TUtf8TextMetrics::CharWidth(const TTextBuffer& text, Pos pos, TColumnCount column) {
    if (pos >= text.End())
        return TColumnCount(0);
    const unsigned char b = ByteAt(text, pos);
    // Only a keycap's digit, # or * starts a sequence wider than itself.
    if (b < 0x80 && !(IsKeycapBase(b) && pos + TByteCount(1) < text.End() &&
                      ByteAt(text, pos + TByteCount(1)) >= 0x80))
        return TCp437TextMetrics::CharWidth(text, pos, column);
    const Pos end = NextChar(text, pos);
    TColumnCount width;
    bool joined = false;
    TByteCount length;
    for (Pos p = pos; p < end;) {
        const char32_t ch = CodePointAt(text, p, length);
        // An emoji sequence that asks for emoji presentation is drawn two cells wide (a
        // variation selector stays in a cluster only after an emoji).
        if (ch == EmojiPresentation && p > pos)
            return TColumnCount(2);
        if (ch == utf8::Invalid)
            width += TColumnCount(1);
        else if (!joined)
            width += TColumnCount(static_cast<std::size_t>(unicode::Width(ch)));
        joined = ch == ZeroWidthJoiner;
        p += length;
    }
    // A combining mark with nothing to combine with stands on its own, as does a format
    // character.
    if (width == TColumnCount(0) &&
        !(pos == Pos() && CodePointAt(text, pos, length) == ByteOrderMark))
        return TColumnCount(1);
    return std::min(width, TColumnCount(2));
}

TColumnCount TUtf8TextMetrics::ColumnOf(const TTextBuffer& text, Pos pos) {
    Pos from = text.LineStart(pos);
    return ColumnFrom(text, from, TColumnCount(), pos);
}

TColumnCount TUtf8TextMetrics::ColumnFrom(const TTextBuffer& text, Pos& from, TColumnCount column,
                                          Pos pos) {
    TColumnCount result = column;
    Pos reached = from;
    WalkLine(
        text, from, column, pos,
        [&](Pos p, std::string_view run, TColumnCount col) {
            result = col + AsciiColumns(run);
            reached = p + BytesIn(run);
            return true;
        },
        [&](Pos p, Pos next, TColumnCount col, TColumnCount width) {
            result = next <= pos ? col + width : col;
            reached = next <= pos ? next : p;
            return true;
        });
    from = reached;
    return result;
}

Pos TUtf8TextMetrics::PositionOfColumn(const TTextBuffer& text, Pos lineStart,
                                       TColumnCount column) {
    return PositionOfColumnFrom(text, lineStart, TColumnCount(), text.LineEnd(lineStart), column);
}

Pos TUtf8TextMetrics::PositionOfColumnFrom(const TTextBuffer& text, Pos from,
                                           TColumnCount fromColumn, Pos to, TColumnCount column) {
    Pos found = to;
    WalkLine(
        text, from, fromColumn, to,
        [&](Pos p, std::string_view run, TColumnCount col) {
            if (column < col + AsciiColumns(run)) {
                found = p + TByteCount((column - col).Count());  // a byte a column
                return false;
            }
            return true;
        },
        [&](Pos p, Pos, TColumnCount col, TColumnCount width) {
            if (column < col + width) {
                found = p;
                return false;
            }
            return true;
        });
    return found;
}

TTextGlyph TUtf8TextMetrics::Glyph(const TTextBuffer& text, Pos pos, Pos next) {
    TTextGlyph glyph;
    TByteCount length;
    const char32_t first = CodePointAt(text, pos, length);
    if (first == '\t')
        return glyph;
    if (unicode::Width(first) == 0 && !IsInvisible(first)) {
        glyph.Marks[0] = first;  // a lone combining mark, shown on a blank
        return glyph;
    }
    if (first == utf8::Invalid)
        glyph.Char = InvalidByteGlyph;
    else if (first < 0x20)
        glyph.Char = cp437::Glyphs[first];
    else
        glyph.Char = first;
    // An emoji sequence (a family joined by ZWJ, a flag, a keycap, a skin tone, a variation
    // selector) is shown whole, as a screen cluster in the cells the text gives it.
    if (next - pos > length && unicode::StartsEmoji(first)) {
        std::array<char32_t, screen_cluster::MaxPoints> points;
        std::size_t count = 0;
        Pos p = pos;
        for (TByteCount n; p < next && count < points.size(); p += n)
            points[count++] = CodePointAt(text, p, n);
        const auto width = static_cast<int>(CharWidth(text, pos, TColumnCount()).Count());
        if (p == next) {
            if (const char32_t name = screen_cluster::Name({points.data(), count}, width)) {
                glyph.Marks[0] = name;
                return glyph;
            }
        }
    }
    // Combining marks are drawn on the character, and a flag's second letter on its first; an
    // emoji sequence too long to keep whole shows its first character only, without the
    // variation selectors and tags that terminals count in different ways.
    std::size_t marks = 0;
    const bool flag = first >= 0x1F1E6 && first <= 0x1F1FF;
    for (Pos p = pos + length; p < next && marks < glyph.Marks.size(); p += length) {
        const char32_t ch = CodePointAt(text, p, length);
        if (ch == utf8::Invalid || ch == ZeroWidthJoiner || (unicode::Width(ch) != 0 && !flag))
            break;
        if (!IsInvisible(ch))
            glyph.Marks[marks++] = ch;
    }
    return glyph;
}
