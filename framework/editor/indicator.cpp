// TIndicator: the frame line with the modified mark and "line:column" placed so that the colon
// stays in one column while the numbers grow.
#include "framework/editor/indicator.h"

#include <algorithm>
#include <string>

namespace {

constexpr char ModifiedMark = '\x0F';  // ☼
constexpr char FrameDouble = '\xCD';   // ═ while the window is active
constexpr char FrameSingle = '\xC4';   // ─ while it is dragged

}  // namespace

TIndicator::TIndicator(const TRect& bounds) : TView(bounds) {
    GrowMode = gfGrowLoY | gfGrowHiY;
}

void TIndicator::Draw() {
    const bool dragging = GetState(sfDragging);
    const std::uint8_t color = static_cast<std::uint8_t>(GetColor(dragging ? 2 : 1) & 0xFF);
    TDrawBuffer b;
    b.MoveChar(0, dragging ? FrameSingle : FrameDouble, color, Size.X);
    if (Modified)
        b.PutChar(0, ModifiedMark);
    const std::string text =
        " " + std::to_string(Line + 1) + ":" + std::to_string(Column + 1) + " ";
    const int colon = static_cast<int>(text.find(':'));
    b.MoveStr(std::max(0, 8 - colon), text, color);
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
        DrawView();
    }
}
