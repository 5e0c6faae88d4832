// TStatusLine: the bottom row. It holds definitions, each a help-context range with its items;
// the first definition whose range holds the current help context is in force. Its items with a
// text are shown as " text " (the tilde part highlighted), and the keys of all its items, shown
// or not, become commands before any other view sees them. An item whose command is disabled, or
// that the modal view would not act on (a box over the windows), is dimmed and passes its key.
// The status line owns its definitions.
#pragma once

#include <cstdint>
#include <vector>

#include "framework/core/view.h"

struct TStatusItem {
    ShortString Text;  // empty: a key that is not shown
    TKeyCode KeyCode = kbNoKey;
    TCommand Command = 0;
};

struct TStatusDef {
    std::uint16_t Min = 0;
    std::uint16_t Max = 0xFFFF;
    std::vector<TStatusItem> Items;
};

class TStatusLine : public TView {
  public:
    TStatusLine(const TRect& bounds, std::vector<TStatusDef> defs);

    void Draw() override;
    TPalette GetPalette() const override;
    void HandleEvent(TEvent& event) override;
    // Text shown after the items for a help context; none by default.
    virtual ShortString Hint(std::uint16_t helpCtx);
    // Follows the help context of the modal view (an open menu while one runs) and redraws
    // when it changed.
    void Update();

    // The definition in force, or nullptr when no range holds the help context.
    const TStatusDef* CurrentDef() const { return Current; }
    const std::vector<TStatusDef>& Defs() const { return Definitions; }

  private:
    void FindItems();
    const TStatusItem* ItemMouseIsIn(TPoint mouse) const;
    bool Acts(const TStatusItem& item);

    std::vector<TStatusDef> Definitions;
    const TStatusDef* Current = nullptr;
    // The modal view when it was last looked at: another one may take other commands.
    const TView* Top = nullptr;
    // The item under the pressed mouse button, shown highlighted.
    const TStatusItem* Selected = nullptr;
};
