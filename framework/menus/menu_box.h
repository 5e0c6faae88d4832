// TMenuBox: a framed pull-down menu with a shadow, one item per row, the hint right-aligned,
// separators as a line joined to the frame, and an arrow on submenu titles. It is made for one
// opening of a submenu and shows a menu owned by the menu bar's tree.
#pragma once

#include "framework/menus/menu_view.h"

class TMenuBox : public TMenuView {
  public:
    // `bounds` is the space offered (top left corner first); the box takes the size its items
    // need, moved left or up where the space ends.
    TMenuBox(const TRect& bounds, TMenu* menu, TMenuView* parentMenu);

    void Draw() override;
    TRect GetItemRect(int index) const override;
    // A box keeps its size when the screen changes (a smaller one would cut off items) and is
    // placed anew under its parent's item, its top left kept in view.
    void CalcBounds(TRect& bounds, TPoint delta) override;
};
