// List viewers: the column layout, keyboard and mouse focus, and scroll bar coupling.
#include "framework/dialogs/list_viewer.h"

#include <algorithm>

#include "framework/core/group.h"
#include "framework/dialogs/dialog_keys.h"
#include "framework/windows/scroll_bar.h"

namespace {

// Lays out items column by column and keeps Focused, TopItem and the scroll bars in step. Keys,
// wheel, mouse and vertical bar changes all end in FocusItemNum, which limits the number to the
// list and calls the virtual FocusItem to scroll and redraw. SetRange must be called when the
// number of items changes, since drawing and focusing both rely on Range. Draw and ItemAt use the
// same column width and item order, so a change to one needs the same change in the other.
constexpr char Divider = '\xB3';  // │

}  // namespace

TListViewer::TListViewer(const TRect& bounds, int numCols, TScrollBar* hScrollBar,
                         TScrollBar* vScrollBar)
    : TView(bounds), HScrollBar(hScrollBar), VScrollBar(vScrollBar), NumCols(std::max(1, numCols)) {
    Options |= ofFirstClick | ofSelectable;
    EventMask |= evBroadcast | evMouseWheel;
    if (VScrollBar != nullptr) {
        // The vertical bar counts items. One column pages by a line less than the height, which
        // keeps one old line in view; several columns page by the full view and step by a column,
        // so 3 columns of 10 rows give 30 and 10.
        if (NumCols == 1)
            VScrollBar->SetStep(std::max(1, Size.Y - 1), 1);
        else
            VScrollBar->SetStep(std::max(1, Size.Y * NumCols), std::max(1, Size.Y));
    }
    if (HScrollBar != nullptr)
        HScrollBar->SetStep(std::max(1, Size.X / NumCols), 1);
}

TPalette TListViewer::GetPalette() const {
    return "\x1A\x1A\x1B\x1C\x1D";
}

void TListViewer::ChangeBounds(const TRect& bounds) {
    TView::ChangeBounds(bounds);
    if (HScrollBar != nullptr)
        HScrollBar->SetStep(std::max(1, Size.X / NumCols), HScrollBar->ArStep);
}

void TListViewer::Draw() {
    bool active = GetState(sfSelected | sfActive);
    std::uint8_t normalColor, focusedColor = 0;
    if (active) {
        normalColor = static_cast<std::uint8_t>(GetColor(1));
        focusedColor = static_cast<std::uint8_t>(GetColor(3));
    } else {
        normalColor = static_cast<std::uint8_t>(GetColor(2));
    }
    auto selectedColor = static_cast<std::uint8_t>(GetColor(4));
    int indent = HScrollBar != nullptr ? HScrollBar->Value : 0;
    int colWidth = Size.X / NumCols + 1;
    for (int i = 0; i < Size.Y; ++i) {
        TDrawBuffer b;
        for (int j = 0; j < NumCols; ++j) {
            // Items run down each column before the next begins: with 10 rows and TopItem 20, row
            // 3 of the second column shows item 33.
            int item = j * Size.Y + i + TopItem;
            int curCol = j * colWidth;
            std::uint8_t color = normalColor;
            // The focus colour wins over the selected colour. In an inactive list the default
            // IsSelected still marks the focused item, then in the selected colour.
            if (active && Focused == item && Range > 0) {
                color = focusedColor;
                Cursor = {curCol + 1, i};
            } else if (item < Range && IsSelected(item)) {
                color = selectedColor;
            }
            b.MoveChar(curCol, ' ', color, colWidth);
            if (item < Range) {
                ShortString text = GetText(item, 255);
                std::string_view shown = text.view();
                // An indent beyond the text gives an empty view, because substr throws when its
                // start lies past the end.
                shown = indent < static_cast<int>(shown.size())
                            ? shown.substr(static_cast<std::size_t>(indent))
                            : std::string_view();
                if (TextIsUtf8())
                    b.MoveUtf8(curCol + 1, shown, color, std::max(0, colWidth - 2));
                else
                    b.MoveStr(curCol + 1,
                              shown.substr(0, static_cast<std::size_t>(std::max(0, colWidth - 2))),
                              color);
            } else if (i == 0 && j == 0) {
                b.MoveStr(curCol + 1, "<empty>", static_cast<std::uint8_t>(GetColor(1)));
            }
            // The last column's divider falls just outside the view.
            b.MoveChar(curCol + colWidth - 1, Divider, static_cast<std::uint8_t>(GetColor(5)), 1);
        }
        WriteLine(0, i, Size.X, 1, b);
    }
}

void TListViewer::FocusItem(int item) {
    Focused = item;
    if (Size.Y <= 0) {
        TopItem = item;
    } else if (item < TopItem) {
        // One column scrolls only as far as needed, while several columns keep TopItem on a
        // multiple of the height so that items do not change rows. With 3 columns of 10 rows and
        // TopItem 0, item 34 gives 34 - 4 - 20 = 10, putting it in the last column.
        TopItem = NumCols == 1 ? item : item - item % Size.Y;
    } else if (item >= TopItem + Size.Y * NumCols) {
        TopItem = NumCols == 1 ? item - Size.Y + 1 : item - item % Size.Y - Size.Y * (NumCols - 1);
    }
    TopItem = std::max(0, TopItem);
    // Focused is already set here, so a cmScrollBarChanged that answers this call finds the bar's
    // Value equal to it and does not focus again.
    if (VScrollBar != nullptr)
        VScrollBar->SetValue(item);
    DrawView();
}

void TListViewer::FocusItemNum(int item) {
    // An empty list has to leave here: std::clamp with an upper bound of -1 below the lower bound
    // 0 is undefined.
    if (Range <= 0)
        return;
    FocusItem(std::clamp(item, 0, Range - 1));
}

void TListViewer::SelectItem(int) {
    if (Owner != nullptr) {
        // The message carries the viewer and not the item number, so a receiver reads Focused to
        // learn which item was chosen.
        TEvent e = TEvent::Broadcast(cmListItemSelected, this);
        Owner->HandleEvent(e);
    }
}

void TListViewer::SetRange(int range) {
    Range = std::max(0, range);
    // Focused is pulled into the new range before TopItem is compared with it; an empty list
    // leaves both at 0.
    if (Focused >= Range)
        Focused = std::max(0, Range - 1);
    if (TopItem > Focused)
        TopItem = Focused;
    if (VScrollBar != nullptr)
        VScrollBar->SetParams(Focused, 0, std::max(0, Range - 1), VScrollBar->PgStep,
                              VScrollBar->ArStep);
    DrawView();
}

void TListViewer::SetState(std::uint16_t state, bool enable) {
    TView::SetState(state, enable);
    if (state & (sfSelected | sfActive | sfVisible)) {
        for (TScrollBar* bar : {HScrollBar, VScrollBar}) {
            if (bar == nullptr)
                continue;
            if (GetState(sfActive) && GetState(sfVisible))
                bar->Show();
            else
                bar->Hide();
        }
        DrawView();
    }
}

// The inverse of the item formula in Draw. A click below the last item gives a number past Range,
// which FocusItemNum later brings back to the last item.
int TListViewer::ItemAt(TPoint local) const {
    int colWidth = Size.X / NumCols + 1;
    return local.Y + Size.Y * (local.X / colWidth) + TopItem;
}

void TListViewer::HandleEvent(TEvent& event) {
    TView::HandleEvent(event);
    if (event.What == evMouseDown) {
        int newItem =
            MouseInView(event.Mouse.Where) ? ItemAt(MakeLocal(event.Mouse.Where)) : Focused;
        // Saved now because MouseEvent refills event during the loop.
        bool isDouble = event.Mouse.Double;
        do {
            if (MouseInView(event.Mouse.Where)) {
                // Outside the view only evMouseAuto moves the focus, by one item or one whole
                // column, so dragging the mouse around out there does not add steps.
                newItem = ItemAt(MakeLocal(event.Mouse.Where));
            } else if (event.What == evMouseAuto) {
                TPoint mouse = MakeLocal(event.Mouse.Where);
                if (mouse.Y < 0 || mouse.X < 0)
                    newItem = Focused - (NumCols == 1 ? 1 : Size.Y);
                else if (mouse.Y >= Size.Y || mouse.X >= Size.X)
                    newItem = Focused + (NumCols == 1 ? 1 : Size.Y);
            }
            if (newItem != Focused)
                FocusItemNum(newItem);
        } while (MouseEvent(event, evMouseMove | evMouseAuto));
        FocusItemNum(newItem);
        if (isDouble && Focused < Range)
            SelectItem(Focused);
        ClearEvent(event);
    } else if (event.What == evMouseWheel) {
        FocusItemNum(Focused + ((event.Mouse.Wheel & mwUp) ? -1 : 1) * 3);
        ClearEvent(event);
    } else if (event.What == evKeyDown) {
        int newItem;
        if (event.KeyDown.CharCode() == ' ' && Focused < Range) {
            SelectItem(Focused);
            newItem = Focused;
        } else {
            switch (CtrlToArrow(event.KeyDown.KeyCode)) {
                case kbUp:
                    newItem = Focused - 1;
                    break;
                case kbDown:
                    newItem = Focused + 1;
                    break;
                // With one column, Left and Right return without clearing the event, which leaves
                // them to other views.
                case kbRight:
                    if (NumCols == 1)
                        return;
                    newItem = Focused + Size.Y;
                    break;
                case kbLeft:
                    if (NumCols == 1)
                        return;
                    newItem = Focused - Size.Y;
                    break;
                case kbPgDn:
                    newItem = Focused + Size.Y * NumCols;
                    break;
                case kbPgUp:
                    newItem = Focused - Size.Y * NumCols;
                    break;
                // Home and End stay within the visible page; Ctrl+PgUp and Ctrl+PgDn go to the
                // ends of the list.
                case kbHome:
                    newItem = TopItem;
                    break;
                case kbEnd:
                    newItem = TopItem + Size.Y * NumCols - 1;
                    break;
                case kbCtrlPgDn:
                    newItem = Range - 1;
                    break;
                case kbCtrlPgUp:
                    newItem = 0;
                    break;
                default:
                    return;
            }
        }
        FocusItemNum(newItem);
        ClearEvent(event);
    } else if (event.What == evBroadcast && (Options & ofSelectable)) {
        if (event.Message.Command == cmScrollBarClicked &&
            (event.Message.InfoPtr == HScrollBar || event.Message.InfoPtr == VScrollBar)) {
            Focus();
        } else if (event.Message.Command == cmScrollBarChanged) {
            if (VScrollBar != nullptr && event.Message.InfoPtr == VScrollBar &&
                VScrollBar->Value != Focused) {
                FocusItemNum(VScrollBar->Value);
            } else if (HScrollBar != nullptr && event.Message.InfoPtr == HScrollBar) {
                DrawView();
            }
        }
    }
}
