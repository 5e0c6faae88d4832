// TEncodingIndicator: a label on the frame line, in the frame's colours like the position
// indicator beside it.
#include "framework/editor/encoding_indicator.h"

#include <utility>

#include "framework/editor/core/single_byte_encodings.h"

namespace {

constexpr char FrameDouble = '\xCD';  // ═ while the window is active
constexpr char FrameSingle = '\xC4';  // ─ while it is dragged

}  // namespace

std::string TEncodingIndicator::Label(TTextEncoding encoding, bool invalidBytes, bool crLf) {
    return " " + std::string(EncodingName(encoding)) + (invalidBytes ? "*" : "") +
           (crLf ? " CR LF " : " LF ");
}

TEncodingIndicator::TEncodingIndicator(const TRect& bounds, std::string label)
    : TView(bounds), Text(std::move(label)) {
    GrowMode = gfGrowLoX | gfGrowHiX | gfGrowLoY | gfGrowHiY;
}

void TEncodingIndicator::Draw() {
    const bool dragging = GetState(sfDragging);
    const auto color = static_cast<std::uint8_t>(GetColor(dragging ? 2 : 1) & 0xFF);
    TDrawBuffer b;
    b.MoveChar(0, dragging ? FrameSingle : FrameDouble, color, Size.X);
    b.MoveStr(Size.X - static_cast<int>(Text.size()), Text, color);
    WriteBuf(0, 0, Size.X, 1, b);
}

TPalette TEncodingIndicator::GetPalette() const {
    return "\x02\x03";
}

void TEncodingIndicator::SetState(std::uint16_t state, bool enable) {
    TView::SetState(state, enable);
    if (state == sfDragging)
        DrawView();
}
