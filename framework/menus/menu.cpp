// Menu items: construction from the command set and the hot letter of a name.
#include "framework/menus/menu.h"

#include "framework/core/view.h"

// Builds menu items and finds their hot letters. A command item takes its disabled state from the
// command set at construction, so later changes must be brought to it separately; a submenu title
// takes over its menu.
TMenuItem::TMenuItem(std::string_view name, TCommand command, TKeyCode keyCode,
                     std::uint16_t helpCtx, std::string_view param)
    : Name(name),
      Command(command),
      Disabled(!TView::CommandEnabled(command)),
      KeyCode(keyCode),
      HelpCtx(helpCtx),
      Param(param) {}

TMenuItem::TMenuItem(std::string_view name, TKeyCode keyCode, std::unique_ptr<TMenu> subMenu,
                     std::uint16_t helpCtx)
    : Name(name), KeyCode(keyCode), HelpCtx(helpCtx), SubMenu(std::move(subMenu)) {}

// Defaulted here rather than in the class, where TMenu is still incomplete and unique_ptr could
// not delete it.
TMenuItem::TMenuItem(TMenuItem&&) noexcept = default;
TMenuItem& TMenuItem::operator=(TMenuItem&&) noexcept = default;
TMenuItem::~TMenuItem() = default;

char TMenuItem::HotLetter() const {
    std::size_t tilde = Name.find('~');
    // A missing tilde or one at the very end gives 0; "~s~ave" gives 'S'.
    if (tilde == std::string_view::npos || tilde + 1 >= Name.size())
        return 0;
    char ch = Name[tilde + 1];
    if (ch >= 'a' && ch <= 'z')
        ch = static_cast<char>(ch - 'a' + 'A');
    return ch;
}

TMenuItem NewLine() {
    return TMenuItem();
}
