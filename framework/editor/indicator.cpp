// TIndicator: the frame line with the modified mark and "line:column" placed so that the colon
// stays in one column while the numbers grow; numbers too long for that move left, never over
// the mark, and beyond its width the indicator widens over the scroll bar rather than lose a
// digit. Where the window leaves no room for that, the column goes first.
#include "framework/editor/indicator.h"

#include <algorithm>
#include <string>

#include "framework/core/group.h"

namespace {

constexpr char ModifiedMark = '\x0F';  // ☼
constexpr char FrameDouble = '\xCD';   // ═ while the window is active
constexpr char FrameSingle = '\xC4';   // ─ while it is dragged
constexpr int ColonColumn = 8;

std::string PositionText(std::size_t line, std::size_t column) {
    return " " + std::to_string(line + 1) + ":" + std::to_string(column + 1) + " ";
}

// The cells before the position: the mark's while the text is modified.
int MarkCells(bool modified) {
    return modified ? 1 : 0;
}

}  // namespace

TIndicator::TIndicator(const TRect& bounds) : TView(bounds), Width(bounds.B.X - bounds.A.X) {
    GrowMode = gfGrowLoY | gfGrowHiY;
}

void TIndicator::Draw() {
    const bool dragging = GetState(sfDragging);
    const std::uint8_t color = static_cast<std::uint8_t>(GetColor(dragging ? 2 : 1) & 0xFF);
    TDrawBuffer b;
    b.MoveChar(0, dragging ? FrameSingle : FrameDouble, color, Size.X);
    if (Modified)
        b.PutChar(0, ModifiedMark);
    const int first = MarkCells(Modified);
    std::string text = PositionText(Line, Column);
    if (first + static_cast<int>(text.size()) > Size.X)
        text = " " + std::to_string(Line + 1) + " ";
    // The line alone ends where the colon would stand.
    const std::size_t colonAt = text.find(':');
    const int colon = static_cast<int>(colonAt == std::string::npos ? text.size() - 1 : colonAt);
    const int length = static_cast<int>(text.size());
    b.MoveStr(std::max(first, std::min(ColonColumn - colon, Size.X - length)), text, color);
    WriteBuf(0, 0, Size.X, 1, b);
}

TPalette TIndicator::GetPalette() const {
    return "\x02\x03";
}

void TIndicator::SetState(std::uint16_t state, bool enable) {
    TView::SetState(state, enable);
    if (state == sfDragging)
        DrawView();
}

void TIndicator::SetValue(std::size_t line, std::size_t column, bool modified) {
    if (line != Line || column != Column || modified != Modified) {
        Line = line;
        Column = column;
        Modified = modified;
        int wanted = std::max(
            Width, MarkCells(modified) + static_cast<int>(PositionText(line, column).size()));
        if (Owner != nullptr)
            wanted = std::min(wanted, std::max(Width, Owner->Size.X - Origin.X - 1));
        if (wanted != Size.X)
            GrowTo(wanted, Size.Y);
        DrawView();
    }
}
