// The data of a menu tree: items with a tilde hot letter, command, key, help context and the
// hint shown at the right; separators; submenus. A TMenu owns its items and every submenu below
// them, so the menu bar that holds the root menu owns the whole tree. Views only point into it.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <type_traits>
#include <vector>

#include "framework/core/commands.h"
#include "framework/core/keys.h"
#include "framework/core/short_string.h"

struct TMenu;

class TMenuItem {
  public:
    // A command item. `param` is the hint shown at the right of a menu box ("F3").
    TMenuItem(std::string_view name, TCommand command, TKeyCode keyCode, std::uint16_t helpCtx = 0,
              std::string_view param = {});
    // A submenu title; it has no command of its own.
    TMenuItem(std::string_view name, TKeyCode keyCode, std::unique_ptr<TMenu> subMenu,
              std::uint16_t helpCtx = 0);
    TMenuItem(TMenuItem&&) noexcept;
    TMenuItem& operator=(TMenuItem&&) noexcept;
    ~TMenuItem();

    bool IsSeparator() const { return Name.empty(); }
    bool IsSubMenu() const { return SubMenu != nullptr; }
    // The hot letter (upper case), or 0 when the name has no tilde pair.
    char HotLetter() const;

    ShortString Name;  // empty: a separator line
    TCommand Command = 0;
    // Follows the program's command set: set from it when the item is made and refreshed when
    // the set changes (TMenuView::UpdateMenu). Submenu titles are never disabled.
    bool Disabled = false;
    TKeyCode KeyCode = kbNoKey;
    std::uint16_t HelpCtx = 0;
    ShortString Param;
    std::unique_ptr<TMenu> SubMenu;

  protected:
    TMenuItem() = default;
    friend TMenuItem NewLine();
};

// A submenu title, written like the classic framework's; it adds no data, so keeping it in a
// menu as a plain TMenuItem loses nothing.
class TSubMenu : public TMenuItem {
  public:
    TSubMenu(std::string_view name, TKeyCode keyCode, std::uint16_t helpCtx,
             std::unique_ptr<TMenu> subMenu)
        : TMenuItem(name, keyCode, std::move(subMenu), helpCtx) {}
};
static_assert(sizeof(TSubMenu) == sizeof(TMenuItem));

// A separator line.
TMenuItem NewLine();

struct TMenu {
    TMenu() = default;
    explicit TMenu(std::vector<TMenuItem> items, int defaultItem = 0)
        : Items(std::move(items)), Default(defaultItem) {}

    std::vector<TMenuItem> Items;
    // Index of the item highlighted when the menu opens; the menu views remember the last one.
    int Default = 0;
};

// Builds a menu from its items in order, so that a tree reads as a table:
//   NewMenu(TMenuItem("~S~peichern", cmSave, kbF2, hcNoContext, "F2"), NewLine(), ...)
template <typename... TItems>
std::unique_ptr<TMenu> NewMenu(TItems&&... items) {
    static_assert((std::is_base_of_v<TMenuItem, std::remove_cvref_t<TItems>> && ...));
    static_assert((!std::is_lvalue_reference_v<TItems> && ...), "menu items are moved in");
    auto menu = std::make_unique<TMenu>();
    menu->Items.reserve(sizeof...(items));
    (menu->Items.push_back(std::move(items)), ...);
    return menu;
}
