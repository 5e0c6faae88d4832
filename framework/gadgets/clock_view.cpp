// The clock in the top row.
#include "framework/gadgets/clock_view.h"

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
    const std::tm now = Now();
    // Written digit by digit: this runs at every pause, and a formatted print is long code
    // that a pause after a burst finds cold.
    char text[] = "00:00:00";
    int i = 0;
    for (int part : {now.tm_hour, now.tm_min, now.tm_sec}) {
        part %= 100;
        text[i] = static_cast<char>('0' + part / 10);
        text[i + 1] = static_cast<char>('0' + part % 10);
        i += 3;
    }
    if (Shown != text) {
        Shown = text;
        DrawView();
    }
}
