// TMenuBar: the top row of the screen. It owns the whole menu tree; its entries stand side by
// side (command items and submenu titles, no hints), and it sees every key before the focused
// view (ofPreProcess) so that the keys of all items in the tree work from anywhere.
#pragma once

#include <memory>

#include "framework/menus/menu_view.h"

class TMenuBar : public TMenuView {
  public:
    TMenuBar(const TRect& bounds, std::unique_ptr<TMenu> menu);

    void Draw() override;
    TRect GetItemRect(int index) const override;

  private:
    std::unique_ptr<TMenu> Tree;
};
