// Filling draw buffers; every write is clipped to the buffer's width.
#include "framework/core/draw_buffer.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>

#include "framework/core/code_page_437.h"
#include "framework/core/screen_cluster.h"
#include "framework/core/shown_glyph.h"
#include "framework/core/unicode_properties.h"
#include "framework/core/utf8.h"

namespace {

// Turns text into a row of screen cells, each with a character, an attribute and combining marks.
// The byte-wise writers other than MoveAscii look up code page 437 glyphs, while MoveUtf8 and
// Utf8Width share ForEachChar and so agree on widths. Cell storage is reused within a thread: a
// destroyed buffer leaves its cells in Kept, and the next one built takes them and blanks just the
// first Used cells. A writer that reaches past Used must therefore raise it, or old text would
// show through in a later buffer.
char32_t GlyphOf(char ch) {
    return cp437::Glyphs[static_cast<unsigned char>(ch)];
}

constexpr char32_t ZeroWidthJoiner = 0x200D;
constexpr char32_t EmojiPresentation = 0xFE0F;

// The emoji sequence that starts with first at text[i] (its bytes up to `after`): the name of
// its screen cluster, i moved past it and its cells in width; 0 when first stands alone or the
// sequence cannot be kept. As wide as its characters but those after a joiner, at most two
// cells, and two when it asks for emoji presentation.
char32_t EmojiSequence(std::string_view text, std::size_t& i, std::size_t after, char32_t first,
                       int& width) {
    std::array<char32_t, screen_cluster::MaxPoints + 1> points{first};
    std::size_t count = 1;
    std::size_t end = after;
    std::int32_t state = 0;
    int cells = unicode::Width(first);
    bool joined = false;
    bool presentation = false;
    while (end < text.size() && count < points.size()) {
        std::size_t length = 1;
        const char32_t next = utf8::Decode(text, end, length);
        if (next == utf8::Invalid || unicode::IsClusterBreak(points[count - 1], next, state))
            break;
        if (!joined)
            cells += unicode::Width(next);
        joined = next == ZeroWidthJoiner;
        presentation = presentation || next == EmojiPresentation;
        points[count++] = next;
        end += length;
    }
    const char32_t name =
        screen_cluster::Name({points.data(), count}, presentation ? 2 : std::clamp(cells, 1, 2));
    if (name == 0)
        return 0;
    width = screen_cluster::Of(name).Width;
    i = end;
    return name;
}

// Walks UTF-8 text as characters with their cells; combining marks (width 0) come with 0. An
// emoji sequence comes whole: its first character with the name of its screen cluster.
template <typename Visit>
void ForEachChar(std::string_view text, Visit visit) {
    for (std::size_t i = 0; i < text.size();) {
        // Printable ASCII is its own character, one cell wide, but for a keycap's digit.
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte >= 0x20 && byte < 0x7F &&
            (i + 1 == text.size() || static_cast<unsigned char>(text[i + 1]) < 0x80 ||
             !((byte >= '0' && byte <= '9') || byte == '#' || byte == '*'))) {
            ++i;
            visit(static_cast<char32_t>(byte), 1, char32_t{0});
            continue;
        }
        std::size_t length = 1;
        char32_t ch = utf8::Decode(text, i, length);
        if (ch == utf8::Invalid) {
            ch = GlyphOf(text[i]);
        } else if (unicode::StartsEmoji(ch)) {
            int width = 1;
            if (const char32_t name = EmojiSequence(text, i, i + length, ch, width)) {
                visit(ch, width, name);
                continue;
            }
        } else {
            ch = ShownGlyph(ch);
        }
        i += length;
        visit(ch, unicode::Width(ch), char32_t{0});
    }
}

// Buffers given back, each with the number of its cells in use.
struct TKeptCells {
    std::vector<TScreenCell> Cells;
    // Cells from this index on are still blank and need no clearing.
    int Used = 0;
};
constexpr std::size_t MaxKept = 16;
// One list per thread, so taking and giving back need no lock.
thread_local std::vector<TKeptCells> Kept;

}  // namespace

TDrawBuffer::TDrawBuffer() {
    if (Kept.empty()) {
        Cells.resize(MaxWidth);
        return;
    }
    TKeptCells& kept = Kept.back();
    // Blanking must come before the move, which empties the kept vector. With Used at 20, 20 cells
    // are cleared instead of MaxWidth.
    FillCells(kept.Cells.data(), kept.Cells.data() + kept.Used, TScreenCell{});
    Cells = std::move(kept.Cells);
    Kept.pop_back();
}

// Gives the cells back with their Used count; once MaxKept buffers wait, the storage is simply
// freed.
TDrawBuffer::~TDrawBuffer() {
    // A buffer moved from has no cells to give.
    if (Cells.size() == static_cast<std::size_t>(MaxWidth) && Kept.size() < MaxKept)
        Kept.push_back({std::move(Cells), Used});
}

// Clips the run at both ends: indent -2 with count 5 fills cells 0 to 2. A zero ch keeps the
// characters and their marks, a zero attr keeps the attributes, and a negative count writes
// nothing.
void TDrawBuffer::MoveChar(int indent, char ch, std::uint8_t attr, int count) {
    const int from = std::max(indent, 0);
    const int to = std::min(indent + std::max(count, 0), MaxWidth);
    if (from >= to)
        return;
    Used = std::max(Used, to);
    TScreenCell* const begin = Cells.data() + from;
    TScreenCell* const end = Cells.data() + to;
    if (ch != 0 && attr != 0) {
        FillCells(begin, end, TScreenCell{GlyphOf(ch), attr});
    } else if (ch != 0) {
        const char32_t glyph = GlyphOf(ch);
        for (TScreenCell* cell = begin; cell != end; ++cell) {
            cell->Char = glyph;
            cell->Marks = {};
        }
    } else if (attr != 0) {
        for (TScreenCell* cell = begin; cell != end; ++cell)
            cell->Attr = attr;
    }
}

// Writes one cell per byte and returns the columns passed, including those left of the buffer. At
// indent -3, "Hello" puts "lo" into cells 0 and 1 and returns 5. A zero attr keeps the attributes
// there.
int TDrawBuffer::MoveStr(int indent, std::string_view text, std::uint8_t attr) {
    // The text goes on to MaxWidth; what lies left of the buffer still counts as written.
    const std::ptrdiff_t stop =
        std::min(static_cast<std::ptrdiff_t>(indent) + static_cast<std::ptrdiff_t>(text.size()),
                 static_cast<std::ptrdiff_t>(MaxWidth));
    if (stop <= indent)
        return 0;
    const int from = std::max(indent, 0);
    const int to = static_cast<int>(stop);
    if (from < to) {
        Used = std::max(Used, to);
        const char* byte = text.data() + (from - indent);
        TScreenCell* const end = Cells.data() + to;
        for (TScreenCell* cell = Cells.data() + from; cell != end; ++cell, ++byte) {
            cell->Char = GlyphOf(*byte);
            cell->Marks = {};
            if (attr != 0)
                cell->Attr = attr;
        }
    }
    return to - indent;
}

// Stores each byte as its own code point without a glyph lookup, so the text must be printable
// ASCII. Unlike in MoveStr, a zero attr is written too.
void TDrawBuffer::MoveAscii(int indent, std::string_view text, std::uint8_t attr) {
    const int from = std::max(indent, 0);
    const int to = static_cast<int>(
        std::min(static_cast<std::ptrdiff_t>(indent) + static_cast<std::ptrdiff_t>(text.size()),
                 static_cast<std::ptrdiff_t>(MaxWidth)));
    if (from >= to)
        return;
    Used = std::max(Used, to);
    // A cell's first eight bytes hold its character and attribute, the rest its marks: each
    // cell is two stores, the character's bits put in as the machine orders them.
    static_assert(sizeof(TScreenCell) == 16 && offsetof(TScreenCell, Marks) == 8);
    const TScreenCell withAttr{0, attr};
    const TScreenCell withOne{1, 0};
    std::uint64_t attrBits = 0;
    std::uint64_t charUnit = 0;
    std::memcpy(&attrBits, &withAttr, sizeof attrBits);
    // The bits of a cell whose character is 1. Multiplied by a byte they give that character in
    // the right place for either byte order, and a byte is too small to carry into the attribute.
    std::memcpy(&charUnit, &withOne, sizeof charUnit);
    const std::uint64_t noMarks = 0;
    const auto* byte = reinterpret_cast<const unsigned char*>(text.data()) + (from - indent);
    auto* cell = reinterpret_cast<unsigned char*>(Cells.data() + from);
    auto* const end = reinterpret_cast<unsigned char*>(Cells.data() + to);
    auto put = [&](int k) {
        const std::uint64_t head = attrBits | byte[k] * charUnit;
        unsigned char* const at = cell + k * sizeof(TScreenCell);
        std::memcpy(at, &head, sizeof head);
        std::memcpy(at + 8, &noMarks, sizeof noMarks);
    };
    // Four cells a round, the rest singly: 10 cells take two rounds and two single steps.
    for (; end - cell >= 4 * static_cast<std::ptrdiff_t>(sizeof(TScreenCell));
         cell += 4 * sizeof(TScreenCell), byte += 4) {
        put(0);
        put(1);
        put(2);
        put(3);
    }
    for (; cell != end; cell += sizeof(TScreenCell), ++byte)
        put(0);
}

// Each tilde switches between the low and the high attribute and takes no cell. With attrs 0x1F2E,
// "~F~ile" shows F in 0x1F and "ile" in 0x2E, and returns 4. Zero attributes are written as they
// are.
int TDrawBuffer::MoveCStr(int indent, std::string_view text, std::uint16_t attrs) {
    const auto low = static_cast<std::uint8_t>(attrs & 0xFF);
    const auto high = static_cast<std::uint8_t>(attrs >> 8);
    // The size still counts the tildes, so a text that would just fit without them may take the
    // slower loop below, with the same result.
    if (indent >= 0 && indent <= MaxWidth &&
        text.size() <= static_cast<std::size_t>(MaxWidth - indent)) {
        // All of it fits: no cell needs a check.
        TScreenCell* const first = Cells.data() + indent;
        TScreenCell* cell = first;
        bool inside = false;
        for (char ch : text) {
            if (ch == '~') {
                inside = !inside;
                continue;
            }
            cell->Char = GlyphOf(ch);
            cell->Marks = {};
            cell->Attr = inside ? high : low;
            ++cell;
        }
        const auto written = static_cast<int>(cell - first);
        if (written > 0)
            Used = std::max(Used, indent + written);
        return written;
    }
    TScreenCell* const cells = Cells.data();
    int i = indent;
    bool inside = false;
    for (char ch : text) {
        if (ch == '~') {
            inside = !inside;
            continue;
        }
        if (i >= MaxWidth)
            break;
        // Characters left of the buffer are not stored but still advance i, so the rest lands in
        // its proper column.
        if (i >= 0) {
            TScreenCell& cell = cells[i];
            cell.Char = GlyphOf(ch);
            cell.Marks = {};
            cell.Attr = inside ? high : low;
        }
        ++i;
    }
    // With an indent beyond MaxWidth nothing is written and i stays there; without the first test
    // Used would pass the end of the cells, and the next constructor would blank memory beyond
    // them.
    if (i > indent && i > Used)
        Used = i;
    return i - indent;
}

void TDrawBuffer::PutAttribute(int indent, std::uint8_t attr) {
    if (indent >= 0 && indent < MaxWidth)
        Cell(indent).Attr = attr;
}

void TDrawBuffer::PutChar(int indent, char ch) {
    if (indent >= 0 && indent < MaxWidth) {
        Cell(indent).Char = GlyphOf(ch);
        // Marks belong to the character replaced and must not stay on the new one.
        Cell(indent).Marks = {};
    }
}

void TDrawBuffer::PutGlyph(int indent, char32_t ch, int width,
                           const std::array<char32_t, 2>& marks) {
    if (indent < 0 || indent >= MaxWidth)
        return;
    auto& cell = Cell(indent);
    cell.Char = ShownGlyph(ch);
    cell.Marks = marks;
    if (width == 2 && indent + 1 < MaxWidth) {
        auto& tail = Cell(indent + 1);
        tail.Char = TScreenCell::WideTail;
        tail.Marks = {};
        tail.Attr = cell.Attr;
    }
}

int TDrawBuffer::MoveUtf8(int indent, std::string_view text, std::uint8_t attr, int maxCells) {
    const int end = std::min(MaxWidth, indent + maxCells);
    int i = indent;
    int last = -1;  // the cell of the last character, for its marks
    ForEachChar(text, [&](char32_t ch, int width, char32_t cluster) {
        if (width == 0) {
            if (last >= 0) {
                auto& marks = Cell(last).Marks;
                if (marks[0] == 0)
                    marks[0] = ch;
                else if (marks[1] == 0)
                    marks[1] = ch;
            }
            return;
        }
        if (i >= end)
            return;
        if (i >= 0) {
            if (attr != 0)
                Cell(i).Attr = attr;
            if (width == 2 && i + 1 >= end) {
                PutGlyph(i, CutGlyph, 1);
                width = 1;
            } else {
                if (width == 2 && attr != 0)
                    Cell(i + 1).Attr = attr;
                PutGlyph(i, ch, width, {cluster, 0});
            }
            last = i;
        }
        i += width;
    });
    return std::min(i, end) - indent;
}

int Utf8Width(std::string_view text) {
    int cells = 0;
    ForEachChar(text, [&](char32_t, int width, char32_t) { cells += width; });
    return cells;
}

// Counts the cells MoveCStr would fill if nothing were cut off: "~F~ile" gives 4.
int CStrLen(std::string_view text) {
    int n = 0;
    for (char ch : text) {
        if (ch != '~')
            ++n;
    }
    return n;
}
