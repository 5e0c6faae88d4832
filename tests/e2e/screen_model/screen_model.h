// ScreenModel: what a window onto a text should show, computed from the text's bytes alone: lines
// cut at LF (a CR before it is part of the line end) and, when wrapped, into rows of the
// window's width, grapheme clusters from utf8proc in UTF-8 (a character that shows nothing
// stands on its own but inside an emoji sequence) and one character of one cell per byte in
// the other encodings, tabs expanded to their stops, widths
// and stand-ins from the model's table (model_glyphs.h), the part of each line that the
// window's first column and width let through, and wide characters that the window's edges
// cut. A cluster is as wide as utf8proc counts its characters together (but those after a
// joiner), at most two cells, and an emoji sequence that asks for emoji presentation (U+FE0F)
// two; an emoji sequence shows whole. The terminal's table tells which cells show what the
// terminal makes of a character it counts otherwise, and which sequences it draws as one.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "tests/e2e/screen_model/model_glyphs.h"

namespace e2e {

struct ExpectedCell {
    std::string Text = " ";  // the character with its marks; empty for a wide one's right half
    int Width = 1;           // 2 for a wide character, 0 for its right half
    // A character the terminal counts otherwise than the editor: what its cells show is the
    // terminal's affair, and only the other cells are compared.
    bool Any = false;
    // A tab's blank after its first: the same character goes on.
    bool Joined = false;
    // How far a terminal that counts the character otherwise may draw it, in cells from its
    // first: up to two cells for each of its characters that takes any; 0 where every terminal
    // agrees. One that might not fit before the screen's right margin shows as » or otherwise.
    int Reach = 0;
    friend bool operator==(const ExpectedCell&, const ExpectedCell&) = default;
};
using CellRow = std::vector<ExpectedCell>;

// A row of a wrapped line: the line and its cells [From, To).
struct WrappedRow {
    std::size_t Line = 0;
    std::size_t From = 0;
    std::size_t To = 0;
};

class ScreenModel {
  public:
    ScreenModel(std::string_view text, TextEncoding encoding,
                const WidthTable& terminal = Utf8procWidths);

    std::size_t LineCount() const { return Lines.size(); }
    // All cells of a line, from column 0 to its end.
    const CellRow& Line(std::size_t line) const { return Lines[line]; }
    // The rows of a window of rows x cols whose top left cell shows (firstLine, firstColumn),
    // its first column screenLeft on a screen of screenWidth columns (0: no margin in reach).
    std::vector<CellRow> Window(std::size_t firstLine, std::size_t firstColumn, int rows, int cols,
                                int screenLeft = 0, int screenWidth = 0) const;
    // Soft wrap: every line cut into rows of `cols` cells, a character that does not fit in
    // what is left of a row starting the next one, and a row after a line as wide as it is,
    // for the cursor at the line's end.
    std::vector<WrappedRow> WrappedRows(int cols) const;
    // The rows of a window of rows x cols that shows wrapped[first] at its top, on the screen
    // as Window's.
    std::vector<CellRow> WrappedWindow(const std::vector<WrappedRow>& wrapped, std::size_t first,
                                       int rows, int cols, int screenLeft = 0,
                                       int screenWidth = 0) const;

  private:
    std::vector<CellRow> Lines;
    bool CutVaries = false;  // the terminal counts the cut glyph otherwise
};

// A row of cells as text, a wide character once, for failure messages.
std::string RowText(const CellRow& row);

}  // namespace e2e
