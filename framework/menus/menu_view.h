// TMenuView: what the menu bar and the menu boxes share. A menu view shows one TMenu that it does
// not own (the tree belongs to the menu bar), runs modally while the user picks an item, opens
// the submenus as child views of its owner and answers the help context of the item in use.
// Current is the index of the highlighted item, -1 for none; it is only set while running.
#pragma once

#include <memory>

#include "framework/core/view.h"
#include "framework/menus/menu.h"

class TMenuView : public TView {
  public:
    TMenuView(const TRect& bounds, TMenu* menu, TMenuView* parentMenu = nullptr);

    // Runs until an item is chosen (its command is returned) or the menu is left (0).
    TCommand Execute() override;
    // Opens the menu on F10 (cmMenu), Alt with a hot letter and a click, and turns the keys of
    // the items into commands; refreshes the dimmed items when the command set changes.
    void HandleEvent(TEvent& event) override;
    // The help context of the highlighted item; when it has none, that of the parent menu's
    // highlighted item, and so on up.
    std::uint16_t GetHelpCtx() override;
    TPalette GetPalette() const override;

    // The rectangle of item `index` in local coordinates.
    virtual TRect GetItemRect(int index) const = 0;
    // The view that shows a submenu; the menu bar makes menu boxes.
    virtual std::unique_ptr<TMenuView> NewSubView(const TRect& bounds, TMenu* menu,
                                                  TMenuView* parentMenu);

    // The enabled item with hot letter ch (either case), or -1.
    int FindItem(char ch) const;
    // The first item anywhere in the tree below this menu whose key is keyCode and whose
    // command is enabled; nullptr when there is none.
    const TMenuItem* HotKey(TKeyCode keyCode) const;
    TMenuItem* CurrentItem() const;
    TMenuView* TopMenu();

    // Sets every item's Disabled from the command set; true when one changed.
    static bool UpdateMenu(TMenu* menu);

    TMenuView* ParentMenu = nullptr;
    TMenu* Menu = nullptr;
    int Current = -1;

  protected:
    // Colours of an item by state: normal and shortcut in one word, as MoveCStr takes them.
    std::uint16_t ItemColor(const TMenuItem& item, bool selected) const;

  private:
    enum class TMenuAction { Nothing, Select, Return };

    void DoSelect(TEvent& event);
    void TrackKey(bool findNext);
    void TrackMouse(const TEvent& event, bool& mouseActive);
    bool MouseInOwner(const TEvent& event) const;
    bool MouseInMenus(const TEvent& event) const;
    int ItemCount() const;

    // Set when the menu was left with Esc: the parent then stops pulling menus down, so that
    // Esc closes one level.
    bool LeftWithEscape = false;
};
