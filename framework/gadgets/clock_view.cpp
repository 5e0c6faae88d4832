// The clock in the top row.
#include "framework/gadgets/clock_view.h"

#include <cstdio>

#include "framework/host/host.h"

std::function<std::tm()> TClockView::Now = [] { return CurrentHost().LocalTime(); };

TClockView::TClockView(const TRect& bounds) : TView(bounds) {
    GrowMode = gfGrowLoX | gfGrowHiX;
    Update();
}

TPalette TClockView::GetPalette() const {
    return "\x46";
}

void TClockView::Draw() {
    TDrawBuffer b;
    auto color = static_cast<std::uint8_t>(GetColor(1));
    b.MoveChar(0, ' ', color, Size.X);
    // Right-aligned, so a nine-column clock has one blank between it and the menu bar.
    int x = Size.X - static_cast<int>(Shown.size());
    b.MoveStr(x < 0 ? 0 : x, Shown.view(), color);
    WriteLine(0, 0, Size.X, 1, b);
}

void TClockView::Update() {
    std::tm now = Now();
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", now.tm_hour % 100, now.tm_min % 100,
                  now.tm_sec % 100);
    if (Shown != text) {
        Shown = text;
        DrawView();
    }
}
