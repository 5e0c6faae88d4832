// The modal loop of the menu views (keyboard and mouse), the key search through the tree and
// the help context of the highlighted item.
#include "framework/menus/menu_view.h"

#include "framework/core/group.h"
#include "framework/menus/menu_box.h"

namespace {

// Menu roles: normal, disabled, shortcut, selected, selected disabled, selected shortcut.
constexpr TPalette cpMenuView = "\x02\x03\x04\x05\x06\x07";

// Changes just a to z; other bytes, such as accented letters, come back as they are.
char UpperAscii(char ch) {
    return ch >= 'a' && ch <= 'z' ? static_cast<char>(ch - 'a' + 'A') : ch;
}

// Depth first in item order, so the first match in the tree wins. A match whose command is
// disabled does not end the search: a later item with the same key can still be found. The command
// set is asked directly, not the Disabled flags, and a submenu title's own KeyCode is not looked
// at.
const TMenuItem* FindHotKey(const TMenu& menu, TKeyCode keyCode) {
    for (const TMenuItem& item : menu.Items) {
        if (item.IsSeparator())
            continue;
        if (item.IsSubMenu()) {
            if (const TMenuItem* found = FindHotKey(*item.SubMenu, keyCode))
                return found;
        } else if (item.KeyCode != kbNoKey && item.KeyCode == keyCode &&
                   TView::CommandEnabled(item.Command)) {
            return &item;
        }
    }
    return nullptr;
}

}  // namespace

TMenuView::TMenuView(const TRect& bounds, TMenu* menu, TMenuView* parentMenu)
    : TView(bounds), ParentMenu(parentMenu), Menu(menu) {
    // Without this bit the cmCommandSetChanged broadcast that HandleEvent waits for would not
    // arrive. The call below gives the Disabled flags their first values.
    EventMask |= evBroadcast;
    UpdateMenu(Menu);
}

TPalette TMenuView::GetPalette() const {
    return cpMenuView;
}

int TMenuView::ItemCount() const {
    return Menu == nullptr ? 0 : static_cast<int>(Menu->Items.size());
}

// An index out of range gives nullptr, so callers can ask without checking Current first. The
// pointer leads into Menu->Items and holds only as long as that list is unchanged.
TMenuItem* TMenuView::CurrentItem() const {
    if (Current < 0 || Current >= ItemCount())
        return nullptr;
    return &Menu->Items[static_cast<std::size_t>(Current)];
}

TMenuView* TMenuView::TopMenu() {
    TMenuView* p = this;
    while (p->ParentMenu != nullptr)
        p = p->ParentMenu;
    return p;
}

// The walk goes on after the first change, because each flag must be brought up to date, also in
// submenus that are not open. Submenu titles keep their own Disabled; just the items inside them
// are set.
bool TMenuView::UpdateMenu(TMenu* menu) {
    if (menu == nullptr)
        return false;
    bool changed = false;
    for (TMenuItem& item : menu->Items) {
        if (item.IsSeparator())
            continue;
        if (item.IsSubMenu()) {
            if (UpdateMenu(item.SubMenu.get()))
                changed = true;
        } else {
            bool disabled = !CommandEnabled(item.Command);
            if (disabled != item.Disabled) {
                item.Disabled = disabled;
                changed = true;
            }
        }
    }
    return changed;
}

int TMenuView::FindItem(char ch) const {
    // HandleEvent passes the result of GetAltChar straight in, and that is 0 for a key that is no
    // Alt letter. Of two items with the same letter the earlier one is found.
    if (ch == 0)
        return -1;
    ch = UpperAscii(ch);
    for (int i = 0; i < ItemCount(); ++i) {
        const TMenuItem& item = Menu->Items[static_cast<std::size_t>(i)];
        if (!item.IsSeparator() && !item.Disabled && item.HotLetter() == ch)
            return i;
    }
    return -1;
}

const TMenuItem* TMenuView::HotKey(TKeyCode keyCode) const {
    if (Menu == nullptr || keyCode == kbNoKey)
        return nullptr;
    return FindHotKey(*Menu, keyCode);
}

std::uint16_t TMenuView::GetHelpCtx() {
    for (TMenuView* c = this; c != nullptr; c = c->ParentMenu) {
        const TMenuItem* item = c->CurrentItem();
        if (item != nullptr && !item->IsSeparator() && item->HelpCtx != hcNoContext) {
            return item->HelpCtx;
        }
    }
    return hcNoContext;
}

// The low byte colours the text and the high byte the shortcut letter: 0x0604 is role 4 for the
// text and role 6 for the letter. Disabled items have the same role in both bytes, so their letter
// does not stand out.
std::uint16_t TMenuView::ItemColor(const TMenuItem& item, bool selected) const {
    if (item.Disabled)
        return GetColor(selected ? 0x0505 : 0x0202);
    return GetColor(selected ? 0x0604 : 0x0301);
}

// Execute calls this on the top menu, whatever the depth, so an override there decides the view
// for submenus at all levels.
std::unique_ptr<TMenuView> TMenuView::NewSubView(const TRect& bounds, TMenu* menu,
                                                 TMenuView* parentMenu) {
    return std::make_unique<TMenuBox>(bounds, menu, parentMenu);
}

void TMenuView::TrackKey(bool findNext) {
    int n = ItemCount();
    if (n == 0)
        return;
    // With no highlight, the start is one step before the wanted end: going forward from n - 1
    // lands on 0, going back from 0 lands on n - 1.
    if (Current < 0)
        Current = findNext ? n - 1 : 0;
    for (int step = 0; step < n; ++step) {
        // Adding n - 1 steps back without going negative: with 5 items, 0 becomes (0 + 4) % 5 = 4.
        // Separators are passed over but disabled items are not, and the limit of n steps ends the
        // loop in a menu of separators alone.
        Current = (Current + (findNext ? 1 : n - 1)) % n;
        if (!CurrentItem()->IsSeparator())
            return;
    }
}

// Current itself is the loop counter, so a hit leaves it on the item. mouseActive is set on a hit
// and not cleared on a miss; Execute uses it to know that the pointer has been on an item at some
// time.
void TMenuView::TrackMouse(const TEvent& event, bool& mouseActive) {
    TPoint mouse = MakeLocal(event.Mouse.Where);
    for (Current = 0; Current < ItemCount(); ++Current) {
        if (GetItemRect(Current).Contains(mouse)) {
            mouseActive = true;
            return;
        }
    }
    Current = -1;
}

// True when the mouse is on the menu bar entry this box hangs from.
bool TMenuView::MouseInOwner(const TEvent& event) const {
    // A height of 1 marks a bar. A box opened from another box therefore gets false here.
    if (ParentMenu == nullptr || ParentMenu->Size.Y != 1)
        return false;
    TPoint mouse = ParentMenu->MakeLocal(event.Mouse.Where);
    return ParentMenu->Current >= 0 && ParentMenu->GetItemRect(ParentMenu->Current).Contains(mouse);
}

bool TMenuView::MouseInMenus(const TEvent& event) const {
    for (const TMenuView* p = ParentMenu; p != nullptr; p = p->ParentMenu) {
        if (p->MouseInView(event.Mouse.Where))
            return true;
    }
    return false;
}

// Each pass reads one event and turns it into an action, redraws if the highlight moved, then
// opens a submenu or takes a command. An open submenu runs its own Execute inside this one, so the
// nesting of calls mirrors the open menus. autoSelect means that submenus open as soon as their
// title is highlighted.
TCommand TMenuView::Execute() {
    bool autoSelect = false;
    bool mouseActive = false;
    TCommand result = 0;
    int itemShown = -1;
    TMenuAction action = TMenuAction::Nothing;
    TEvent e;

    LeftWithEscape = false;
    // Events and submenus come through the owner; without one there is nothing to run.
    if (Menu == nullptr || Owner == nullptr)
        return 0;
    // Default holds the item highlighted when the menu was last left; a value outside the list
    // means no highlight.
    Current = Menu->Default >= 0 && Menu->Default < ItemCount() ? Menu->Default : -1;
    do {
        action = TMenuAction::Nothing;
        GetEvent(e);
        switch (e.What) {
            case evMouseDown:
                // The bar entry counts as inside, because the press that opened this box is put
                // back and read here again. Returning for it would close the box at once.
                if (MouseInView(e.Mouse.Where) || MouseInOwner(e)) {
                    TrackMouse(e, mouseActive);
                    if (Size.Y == 1)
                        autoSelect = true;
                } else {
                    action = TMenuAction::Return;
                }
                break;
            case evMouseUp:
                TrackMouse(e, mouseActive);
                // A release on the bar entry ends the click that opened the box, so the box stays
                // open on its default item.
                if (MouseInOwner(e)) {
                    Current = Menu->Default;
                } else if (CurrentItem() != nullptr && !CurrentItem()->IsSeparator()) {
                    action = TMenuAction::Select;
                } else if (mouseActive) {
                    // The pointer was on an item before and was released off the items: the user
                    // backs out. If it never reached one, the menu stays open.
                    action = TMenuAction::Return;
                } else {
                    Current = Menu->Default >= 0 ? Menu->Default : 0;
                }
                break;
            case evMouseMove:
                if (e.Mouse.Buttons != 0) {
                    TrackMouse(e, mouseActive);
                    // Dragging back onto a menu further up closes this one; the event is put back
                    // below, so the parent tracks the same movement.
                    if (!(MouseInView(e.Mouse.Where) || MouseInOwner(e)) && MouseInMenus(e)) {
                        action = TMenuAction::Return;
                    }
                }
                break;
            case evKeyDown:
                switch (e.KeyDown.KeyCode) {
                    case kbUp:
                    case kbDown:
                        // In a bar, Down opens the highlighted submenu through autoSelect and Up
                        // does nothing.
                        if (Size.Y != 1) {
                            TrackKey(e.KeyDown.KeyCode == kbDown);
                        } else if (e.KeyDown.KeyCode == kbDown) {
                            autoSelect = true;
                        }
                        break;
                    case kbLeft:
                    case kbRight:
                        if (ParentMenu == nullptr) {
                            TrackKey(e.KeyDown.KeyCode == kbRight);
                        } else {
                            // The parent bar moves on and pulls the neighbour down.
                            action = TMenuAction::Return;
                        }
                        break;
                    case kbHome:
                    case kbEnd:
                        if (Size.Y != 1 && ItemCount() > 0) {
                            bool home = e.KeyDown.KeyCode == kbHome;
                            // Starting at the opposite end lets TrackKey wrap round and skip
                            // separators: with 5 items Home goes from 4 to 0, End from 0 to 4.
                            Current = home ? ItemCount() - 1 : 0;
                            TrackKey(home);
                        }
                        break;
                    case kbEnter:
                        if (Size.Y == 1)
                            autoSelect = true;
                        action = TMenuAction::Select;
                        break;
                    case kbEsc:
                        action = TMenuAction::Return;
                        LeftWithEscape = true;
                        // The cleared event is not put back, so the parent does not see this Esc
                        // and close as well.
                        ClearEvent(e);
                        break;
                    default: {
                        TMenuView* target = this;
                        char ch = GetAltChar(e.KeyDown.KeyCode);
                        // A plain letter is looked up in this menu, an Alt letter in the top menu.
                        // If neither finds an item, the key is tried as a shortcut over the whole
                        // tree.
                        if (ch == 0) {
                            ch = static_cast<char>(e.KeyDown.CharCode());
                        } else {
                            target = TopMenu();
                        }
                        int found = target->FindItem(ch);
                        if (found < 0) {
                            const TMenuItem* p = TopMenu()->HotKey(e.KeyDown.KeyCode);
                            if (p != nullptr) {
                                result = p->Command;
                                action = TMenuAction::Return;
                            }
                        } else if (target == this) {
                            if (Size.Y == 1)
                                autoSelect = true;
                            action = TMenuAction::Select;
                            Current = found;
                        } else if (ParentMenu != target || ParentMenu->Current != found) {
                            // Alt with another bar entry's letter: the bar takes it.
                            action = TMenuAction::Return;
                        }
                        break;
                    }
                }
                break;
            case evCommand:
                // F10 in a submenu closes level by level up to the top menu, which stays open with
                // nothing pulled down. Another command closes the top menu too and is put back for
                // the rest of the program.
                if (e.Message.Command == cmMenu) {
                    autoSelect = false;
                    if (ParentMenu != nullptr)
                        action = TMenuAction::Return;
                } else {
                    action = TMenuAction::Return;
                }
                break;
            default:
                break;
        }

        // Redrawn before a submenu opens, so that its title already shows as selected while the
        // submenu runs.
        if (itemShown != Current) {
            itemShown = Current;
            DrawView();
        }

        TMenuItem* item = CurrentItem();
        // autoSelect alone opens submenus; a command needs an explicit Select, so moving the
        // highlight does not run one.
        if ((action == TMenuAction::Select || (action == TMenuAction::Nothing && autoSelect)) &&
            item != nullptr && !item->IsSeparator()) {
            if (item->IsSubMenu()) {
                // From local to owner coordinates: the top is the item's bottom edge, read before
                // r.B is replaced by the owner's far corner. For a bar at 0,0 and an item from
                // 10,0 to 16,1 the space offered starts at 9,1.
                TRect r = GetItemRect(Current);
                r.A.X += Origin.X;
                r.A.Y = r.B.Y + Origin.Y;
                r.B = Owner->Size;
                if (Size.Y == 1)
                    r.A.X--;
                std::unique_ptr<TMenuView> sub =
                    TopMenu()->NewSubView(r, item->SubMenu.get(), this);
                result = Owner->ExecView(sub.get());
                // With autoSelect still set, the next event without an action of its own would
                // pull the same submenu down again.
                if (sub->LeftWithEscape)
                    autoSelect = false;
            } else if (action == TMenuAction::Select) {
                result = item->Command;
            }
        }

        // A command also ends the parents' loops, since each gets it as the result of ExecView.
        // Clearing the event keeps it from being put back. A disabled command becomes 0, and the
        // menu stays open unless it was already returning.
        if (result != 0 && CommandEnabled(result)) {
            action = TMenuAction::Return;
            ClearEvent(e);
        } else {
            result = 0;
        }
    } while (action != TMenuAction::Return);

    // What made a submenu close is handled again by its parent; a command leaves the menu.
    if (e.What != evNothing && (ParentMenu != nullptr || e.What == evCommand))
        PutEvent(e);
    // The highlight is kept as the start for the next opening. When nothing was highlighted, the
    // old Default stays.
    if (Current >= 0) {
        Menu->Default = Current;
        Current = -1;
        DrawView();
    }
    return result;
}

void TMenuView::DoSelect(TEvent& event) {
    if (Owner == nullptr)
        return;
    // The event that opened the menu is handled again inside it.
    PutEvent(event);
    // The command is posted rather than handled here, so it is carried out after the menu has
    // closed. Execute has cleared its own event in that case and put nothing back.
    TCommand command = Owner->ExecView(this);
    if (command != 0 && CommandEnabled(command)) {
        TEvent chosen = TEvent::Command(command);
        PutEvent(chosen);
    }
    ClearEvent(event);
}

void TMenuView::HandleEvent(TEvent& event) {
    if (Menu == nullptr)
        return;
    switch (event.What) {
        case evMouseDown:
            DoSelect(event);
            break;
        case evKeyDown:
            // An Alt letter of this menu goes before an item with the same key. For other keys
            // GetAltChar gives 0, FindItem gives -1 and the shortcuts are tried.
            if (FindItem(GetAltChar(event.KeyDown.KeyCode)) >= 0) {
                DoSelect(event);
            } else if (const TMenuItem* p = HotKey(event.KeyDown.KeyCode)) {
                TEvent command = TEvent::Command(p->Command);
                PutEvent(command);
                ClearEvent(event);
            }
            break;
        case evCommand:
            if (event.Message.Command == cmMenu)
                DoSelect(event);
            break;
        case evBroadcast:
            // The flags are updated in any case; drawing is spared when none changed.
            if (event.Message.Command == cmCommandSetChanged && UpdateMenu(Menu))
                DrawView();
            break;
        default:
            break;
    }
}
