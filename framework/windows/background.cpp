// TBackground: fills its view with its pattern.
#include "framework/windows/background.h"

TBackground::TBackground(const TRect& bounds, char pattern) : TView(bounds), Pattern(pattern) {
    GrowMode = gfGrowHiX | gfGrowHiY;
}

void TBackground::Draw() {
    TDrawBuffer b;
    // Just one row is built; WriteLine repeats it for all Size.Y rows, so the buffer needs no more
    // than the width.
    b.MoveChar(0, Pattern, static_cast<std::uint8_t>(GetColor(1)), Size.X);
    WriteLine(0, 0, Size.X, Size.Y, b);
}

TPalette TBackground::GetPalette() const {
    return "\x01";
}
