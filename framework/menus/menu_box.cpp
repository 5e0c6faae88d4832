// Size and drawing of the menu boxes. A row is " │ name␣␣…hint │ ": the frame takes two cells on
// either side, the name starts in column 3 and the hint ends one blank before the right frame.
#include "framework/menus/menu_box.h"

#include <algorithm>

#include "framework/core/group.h"

namespace {

// Frame pieces in code page 437, five cells each: top, bottom, item row, separator.
constexpr std::string_view FrameChars = " \xDA\xC4\xBF  \xC0\xC4\xD9  \xB3 \xB3  \xC3\xC4\xB4 ";
constexpr int FrameTop = 0;
constexpr int FrameBottom = 5;
constexpr int FrameItem = 10;
constexpr int FrameSeparator = 15;
constexpr char SubMenuArrow = '\x10';

TRect BoxRect(const TRect& bounds, const TMenu* menu) {
    int w = 10;
    int h = 2;
    if (menu != nullptr) {
        for (const TMenuItem& item : menu->Items) {
            if (!item.IsSeparator()) {
                int l = CStrLen(item.Name) + 6;
                if (item.IsSubMenu()) {
                    l += 3;
                } else if (!item.Param.empty()) {
                    l += CStrLen(item.Param) + 2;
                }
                w = std::max(w, l);
            }
            ++h;
        }
    }
    TRect r = bounds;
    if (r.A.X + w < r.B.X) {
        r.B.X = r.A.X + w;
    } else {
        r.A.X = r.B.X - w;
    }
    if (r.A.Y + h < r.B.Y) {
        r.B.Y = r.A.Y + h;
    } else {
        r.A.Y = r.B.Y - h;
    }
    return r;
}

void FrameLine(TDrawBuffer& b, int width, int piece, std::uint8_t color) {
    b.MoveStr(0, FrameChars.substr(static_cast<std::size_t>(piece), 2), color);
    b.MoveChar(2, FrameChars[static_cast<std::size_t>(piece) + 2], color, width - 4);
    b.MoveStr(width - 2, FrameChars.substr(static_cast<std::size_t>(piece) + 3, 2), color);
}

}  // namespace

TMenuBox::TMenuBox(const TRect& bounds, TMenu* menu, TMenuView* parentMenu)
    : TMenuView(BoxRect(bounds, menu), menu, parentMenu) {
    State |= sfShadow;
    Options |= ofPreProcess;
}

void TMenuBox::Draw() {
    auto normal = static_cast<std::uint8_t>(GetColor(0x0301));
    TDrawBuffer b;
    int y = 0;
    FrameLine(b, Size.X, FrameTop, normal);
    WriteBuf(0, y++, Size.X, 1, b);
    for (int i = 0; Menu != nullptr && i < static_cast<int>(Menu->Items.size()); ++i) {
        const TMenuItem& item = Menu->Items[static_cast<std::size_t>(i)];
        if (item.IsSeparator()) {
            FrameLine(b, Size.X, FrameSeparator, normal);
        } else {
            std::uint16_t color = ItemColor(item, i == Current);
            FrameLine(b, Size.X, FrameItem, normal);
            b.MoveChar(2, ' ', static_cast<std::uint8_t>(color), Size.X - 4);
            b.MoveCStr(3, item.Name, color);
            if (item.IsSubMenu()) {
                b.PutChar(Size.X - 4, SubMenuArrow);
            } else if (!item.Param.empty()) {
                b.MoveStr(Size.X - 3 - CStrLen(item.Param), item.Param,
                          static_cast<std::uint8_t>(color));
            }
        }
        WriteBuf(0, y++, Size.X, 1, b);
    }
    FrameLine(b, Size.X, FrameBottom, normal);
    WriteBuf(0, y, Size.X, 1, b);
}

TRect TMenuBox::GetItemRect(int index) const {
    return TRect(2, index + 1, Size.X - 2, index + 2);
}

void TMenuBox::CalcBounds(TRect& bounds, TPoint) {
    bounds = LayoutBounds();
    if (ParentMenu == nullptr || ParentMenu->Current < 0 || Owner == nullptr)
        return;
    // The space offered as when the box was opened under (or beside) its parent's item.
    TRect item = ParentMenu->GetItemRect(ParentMenu->Current);
    TPoint corner{item.A.X + ParentMenu->Origin.X, item.B.Y + ParentMenu->Origin.Y};
    if (ParentMenu->Size.Y == 1)
        --corner.X;
    TRect r = BoxRect(TRect(corner, Owner->Size), Menu);
    // Where the screen is too small for the box, its top left stays in view.
    r.Move(std::max(0, -r.A.X), std::max(0, -r.A.Y));
    bounds = r;
}
