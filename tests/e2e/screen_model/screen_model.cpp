// Laying a text out as cells, line by line, the way a terminal shows it when nothing went wrong.
#include "tests/e2e/screen_model/screen_model.h"

#include <utf8proc.h>

#include <algorithm>

namespace e2e {
namespace {

// Turns a text into the cells a terminal should show for it, then cuts windows out of them. The
// constructor splits the text at line feeds and lays each line out once, from UTF-8 by grapheme
// cluster or from a single-byte encoding by byte. In a laid-out line the index of a cell is its
// column: a wide character adds a second, empty cell of width 0, and a tab adds its joined blanks.
// Window reads those rows with a scroll offset, while WrappedWindow needs the row list that
// WrappedRows made for the same model and width. Cells whose look depends on the terminal are
// marked Any on the way.
void Append(std::string& out, char32_t ch) {
    utf8proc_uint8_t bytes[4];
    const auto n = utf8proc_encode_char(static_cast<utf8proc_int32_t>(ch), bytes);
    out.append(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(n));
}

std::string Utf8Of(char32_t ch) {
    std::string out;
    Append(out, ch);
    return out;
}

// The row's size is the column, so a tab at column 3 fills cells 3 to 7 and one at column 8 fills
// 8 to 15. Only the first cell is not Joined, which lets WrappedRows keep the tab in one piece.
void PutTab(CellRow& row) {
    row.push_back({});
    while (row.size() % model_glyphs::TabStop != 0)
        row.push_back({" ", 1, false, true});
}

void PutCluster(CellRow& row, const std::u32string& cluster, const WidthTable& terminal) {
    const char32_t first = cluster[0];
    if (first == '\t') {
        PutTab(row);
        return;
    }
    if (const char32_t standIn = model_glyphs::StandIn(first)) {
        row.push_back({Utf8Of(standIn), 1});
        return;
    }
    // A character right after a zero width joiner adds no width: two emoji of two cells with a
    // joiner between them count 2, not 4.
    int width = 0;
    bool joined = false;
    for (char32_t ch : cluster) {
        if (!joined)
            width += std::max(Utf8procWidths.Width(ch), 0);
        joined = ch == 0x200D;
    }
    // An emoji sequence shows whole; one that asks for emoji presentation takes two cells.
    const bool sequence = cluster.size() > 1 && model_glyphs::StartsEmoji(first);
    if (sequence && cluster.find(0xFE0F) != std::u32string::npos)
        width = 2;
    width = std::min(width, 2);
    std::string text;
    if (width == 0) {
        text.push_back(' ');  // a mark with nothing to join stands on a blank
        width = 1;
    }
    bool varies = false;
    int counted = 0;
    if (sequence) {
        for (char32_t ch : cluster) {
            Append(text, ch);
            varies = varies || model_glyphs::MayVary(ch);
        }
        // A terminal that joins the sequence is taken to draw two cells, so the cell stays exact
        // if the width worked out above is 2 as well.
        if (terminal.JoinsAsOne != nullptr && terminal.JoinsAsOne(cluster)) {
            counted = 2;
            varies = false;
        } else {
            // A terminal that does not join the sequence draws each of its characters.
            counted = std::max(terminal.Width(first), 0);
            // Adding 3 for a later character that takes cells lifts the count above 2, the most
            // width can be, so such a sequence always ends up as Any.
            for (std::size_t i = 1; i < cluster.size(); ++i)
                counted += terminal.Width(cluster[i]) > 0 ? 3 : 0;
        }
    } else {
        // The first character and its marks; what follows a joiner or another character that
        // takes cells is not shown.
        for (std::size_t i = 0; i < cluster.size(); ++i) {
            const char32_t ch = cluster[i];
            if (i > 0 && (ch == 0x200D || Utf8procWidths.Width(ch) != 0))
                break;
            // A variation selector after an ordinary character is left out of the expected text,
            // but the marks behind it are still taken.
            if (i > 0 && model_glyphs::IsInvisible(ch))
                continue;
            Append(text, ch);
            varies = varies || model_glyphs::MayVary(ch);
            counted += std::max(terminal.Width(ch), 0);
        }
    }
    // What the terminal draws of a sequence it does not join, or of a character it counts
    // otherwise, is its affair.
    const bool any = sequence ? varies || counted != width : varies && counted != width;
    // Reach is how many columns from its start the drawing may run: 2 for the first character and
    // 2 for each later one that takes cells, so three joined emoji give 6. Window and
    // WrappedWindow compare it with the screen's margin.
    int reach = 0;
    if (sequence || varies) {
        reach = 2;
        for (std::size_t i = 1; i < cluster.size(); ++i)
            reach += Utf8procWidths.Width(cluster[i]) > 0 ? 2 : 0;
    }
    row.push_back({text, width, any, false, reach});
    // The empty second half keeps index and column equal for all that follows.
    if (width == 2)
        row.push_back({"", 0, any});
}

// Clusters are gathered character by character and written out by flush when the next one begins.
// A previous of -1 means there is nothing to join, at the start of the line or after a broken
// byte.
CellRow LayOutUtf8(std::string_view line, const WidthTable& terminal, bool textStart) {
    CellRow row;
    std::u32string cluster;
    utf8proc_int32_t previous = -1;
    utf8proc_int32_t state = 0;
    bool emoji = false;
    auto flush = [&] {
        if (!cluster.empty())
            PutCluster(row, cluster, terminal);
        cluster.clear();
    };
    // A byte order mark that starts the text takes no cell.
    if (textStart && line.starts_with("\xEF\xBB\xBF"))
        line.remove_prefix(3);
    for (std::size_t i = 0; i < line.size();) {
        utf8proc_int32_t ch = -1;
        const auto length =
            utf8proc_iterate(reinterpret_cast<const utf8proc_uint8_t*>(line.data() + i),
                             static_cast<utf8proc_ssize_t>(line.size() - i), &ch);
        if (length <= 0) {
            flush();
            row.push_back({Utf8Of(model_glyphs::BrokenByte), 1});
            previous = -1;
            // Only one byte is skipped, so each byte that can't be decoded gets a cell: E2 82 at
            // the end of a line shows two replacement characters.
            ++i;
            continue;
        }
        if (previous < 0)
            state = 0;  // a run of characters starts
        bool breaks = previous < 0 || utf8proc_grapheme_break_stateful(previous, ch, &state);
        // What shows nothing stands on its own, to be seen, as does a skin tone, but inside an
        // emoji sequence.
        if (!breaks && !emoji &&
            (model_glyphs::IsInvisible(static_cast<char32_t>(previous)) ||
             model_glyphs::IsInvisible(static_cast<char32_t>(ch)) ||
             (ch >= 0x1F3FB && ch <= 0x1F3FF))) {
            breaks = true;
            state = 0;
        }
        if (breaks) {
            flush();
            // Set by the cluster's first character and kept until the next break, so what follows
            // a digit, as in a keycap, stays with it.
            emoji = model_glyphs::StartsEmoji(static_cast<char32_t>(ch));
        }
        cluster.push_back(static_cast<char32_t>(ch));
        previous = ch;
        i += static_cast<std::size_t>(length);
    }
    // The line's last cluster has no break after it to write it out.
    flush();
    return row;
}

CellRow LayOutSingleBytes(std::string_view line, TextEncoding encoding,
                          const WidthTable& terminal) {
    CellRow row;
    for (char byte : line) {
        // Tabs are taken out before the lookup, as code page 437 has a picture for byte 9 too.
        if (byte == '\t') {
            PutTab(row);
            continue;
        }
        const char32_t ch = model_glyphs::ByteChar(encoding, static_cast<std::uint8_t>(byte));
        const char32_t standIn = encoding == TextEncoding::Cp437 ? 0 : model_glyphs::StandIn(ch);
        const char32_t shown = standIn != 0 ? standIn : ch;
        row.push_back(
            {Utf8Of(shown), 1, model_glyphs::MayVary(shown) && terminal.Width(shown) != 1});
    }
    return row;
}

}  // namespace

ScreenModel::ScreenModel(std::string_view text, TextEncoding encoding, const WidthTable& terminal)
    : CutVaries(terminal.Width(model_glyphs::CutWide) != 1) {
    // A text with n line feeds gives n + 1 lines, so "a\n" has an empty second line and an empty
    // text has one line. A carriage return is dropped only before a line feed; at the very end of
    // the text it stays and shows as a picture.
    for (std::size_t start = 0;;) {
        const std::size_t lf = text.find('\n', start);
        std::string_view line = text.substr(start, lf == std::string_view::npos ? lf : lf - start);
        if (lf != std::string_view::npos && line.ends_with('\r'))
            line.remove_suffix(1);
        Lines.push_back(encoding == TextEncoding::Utf8
                            ? LayOutUtf8(line, terminal, start == 0)
                            : LayOutSingleBytes(line, encoding, terminal));
        if (lf == std::string_view::npos)
            break;
        start = lf + 1;
    }
}

// Columns past a line's end and rows past the last line keep the default cell. A screenWidth of 0
// turns the margin check off.
std::vector<CellRow> ScreenModel::Window(std::size_t firstLine, std::size_t firstColumn, int rows,
                                         int cols, int screenLeft, int screenWidth) const {
    const ExpectedCell cut{Utf8Of(model_glyphs::CutWide), 1, CutVaries};
    std::vector<CellRow> window;
    for (int r = 0; r < rows; ++r) {
        CellRow shown(static_cast<std::size_t>(cols));
        const std::size_t line = firstLine + static_cast<std::size_t>(r);
        for (int c = 0; line < Lines.size() && c < cols; ++c) {
            const std::size_t column = firstColumn + static_cast<std::size_t>(c);
            if (column >= Lines[line].size())
                break;
            const ExpectedCell& cell = Lines[line][column];
            const auto at = static_cast<std::size_t>(c);
            // Width 0 in the first column is the right half of a character scrolled off to the
            // left; width 2 in the last column has no room for its right half.
            if ((cell.Width == 0 && c == 0) || (cell.Width == 2 && c == cols - 1)) {
                shown[at] = cut;
            } else if (screenWidth > 0 && screenLeft + c + cell.Reach > screenWidth) {
                // With screenLeft 1 and screenWidth 80, a cell of reach 2 passes at c = 77 (80)
                // and becomes Any at c = 78 (81).
                shown[at] = {cell.Text, cell.Width, true, cell.Joined, cell.Reach};
                if (cell.Width == 2 && at + 1 < shown.size()) {
                    // The right half is marked here and skipped, since the loop would otherwise
                    // copy it over without the mark.
                    shown[at + 1] = {"", 0, true};
                    ++c;
                }
            } else {
                shown[at] = cell;
            }
        }
        window.push_back(std::move(shown));
    }
    return window;
}

// Each row is a line number and a half-open range of its cells, and each line gives at least one
// row, an empty line {l, 0, 0}.
std::vector<WrappedRow> ScreenModel::WrappedRows(int cols) const {
    const auto width = static_cast<std::size_t>(cols);
    std::vector<WrappedRow> rows;
    for (std::size_t l = 0; l < Lines.size(); ++l) {
        const CellRow& line = Lines[l];
        std::size_t rowStart = 0;
        for (std::size_t i = 0; i < line.size();) {
            std::size_t end = i + 1;  // the character's cells
            while (end < line.size() && (line[end].Width == 0 || line[end].Joined))
                ++end;
            // At width 10, a wide character in cells 9 and 10 ends at 11, so the row closes as 0
            // to 9 and the next starts at 9. The second condition keeps a tab wider than the
            // window from leaving an empty row before it.
            if (end > rowStart + width && i > rowStart) {
                rows.push_back({l, rowStart, i});
                rowStart = i;
            }
            i = end;
        }
        // A last row that is exactly full is followed by an empty one: 10 cells at width 10 give 0
        // to 10 and 10 to 10.
        if (line.size() >= rowStart + width) {
            rows.push_back({l, rowStart, line.size()});
            rowStart = line.size();
        }
        rows.push_back({l, rowStart, line.size()});
    }
    return rows;
}

// Here first counts wrapped rows, not lines. Rows start at whole characters, so no cut mark is
// needed at the left edge.
std::vector<CellRow> ScreenModel::WrappedWindow(const std::vector<WrappedRow>& wrapped,
                                                std::size_t first, int rows, int cols,
                                                int screenLeft, int screenWidth) const {
    std::vector<CellRow> window;
    for (int r = 0; r < rows; ++r) {
        CellRow shown(static_cast<std::size_t>(cols));
        const std::size_t at = first + static_cast<std::size_t>(r);
        if (at < wrapped.size()) {
            const WrappedRow& row = wrapped[at];
            const CellRow& line = Lines[row.Line];
            // The second condition clips a row that holds a character wider than the window.
            for (std::size_t c = row.From; c < row.To && c - row.From < shown.size(); ++c) {
                ExpectedCell cell = line[c];
                const auto x = static_cast<int>(c - row.From);
                // A character that might not fit before the screen's margin, with its half.
                if (screenWidth > 0 && cell.Width > 0 && screenLeft + x + cell.Reach > screenWidth)
                    cell.Any = true;
                // Looks at the cell already placed, not at the line, so that a mark just set for
                // the margin carries over to the right half.
                if (cell.Width == 0 && x > 0 && shown[c - row.From - 1].Any)
                    cell.Any = true;
                shown[c - row.From] = cell;
            }
        }
        window.push_back(std::move(shown));
    }
    return window;
}

// A wide character's empty second half adds nothing, so positions in the result are not columns.
std::string RowText(const CellRow& row) {
    std::string text;
    for (const ExpectedCell& cell : row)
        text += cell.Text;
    return text;
}

}  // namespace e2e
