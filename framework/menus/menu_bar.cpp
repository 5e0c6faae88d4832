// Drawing and item positions of the menu bar: entries from column 1, each shown with one blank
// on either side, so neighbours are two blanks apart.
#include "framework/menus/menu_bar.h"

TMenuBar::TMenuBar(const TRect& bounds, std::unique_ptr<TMenu> menu)
    : TMenuView(bounds, menu.get()), Tree(std::move(menu)) {
    GrowMode = gfGrowHiX;
    Options |= ofPreProcess;
}

void TMenuBar::Draw() {
    TDrawBuffer b;
    const std::uint16_t normal = GetColor(0x0301);
    b.MoveChar(0, ' ', static_cast<std::uint8_t>(normal), Size.X);
    int x = 1;
    for (int i = 0; Menu != nullptr && i < static_cast<int>(Menu->Items.size()); ++i) {
        const TMenuItem& item = Menu->Items[static_cast<std::size_t>(i)];
        if (item.IsSeparator())
            continue;
        int l = CStrLen(item.Name);
        if (x + l < Size.X) {
            // An item that is neither chosen nor disabled has the bar's own colours.
            std::uint16_t color =
                item.Disabled || i == Current ? ItemColor(item, i == Current) : normal;
            b.MoveChar(x, ' ', static_cast<std::uint8_t>(color), 1);
            b.MoveCStr(x + 1, item.Name, color);
            b.MoveChar(x + l + 1, ' ', static_cast<std::uint8_t>(color), 1);
        }
        x += l + 2;
    }
    WriteBuf(0, 0, Size.X, 1, b);
}

TRect TMenuBar::GetItemRect(int index) const {
    TRect r(1, 0, 1, 1);
    for (int i = 0; Menu != nullptr && i < static_cast<int>(Menu->Items.size()); ++i) {
        const TMenuItem& item = Menu->Items[static_cast<std::size_t>(i)];
        r.A.X = r.B.X;
        if (!item.IsSeparator())
            r.B.X += CStrLen(item.Name) + 2;
        if (i == index)
            return r;
    }
    return TRect(0, 0, 0, 0);
}
