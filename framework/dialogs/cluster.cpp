// Clusters: the column layout of the items, keyboard and mouse, and data exchange.
#include "framework/dialogs/cluster.h"

#include "framework/core/group.h"
#include "framework/dialogs/dialog_keys.h"

// Lays items out in columns of Size.Y rows and lets keys and mouse move among them and press them.
// HandleEvent finds the item, MoveSel makes it current and Press changes Value; the derived
// classes decide through Mark, Press and MovedTo what Value means. DrawBox and FindSel both take
// their positions from Column, so what is drawn and what is clicked agree. EnableMask limits which
// of the first 32 items can be chosen.
TCluster::TCluster(const TRect& bounds, std::vector<ShortString> items)
    : TView(bounds), Strings(std::move(items)) {
    Options |= ofSelectable | ofFirstClick | ofPreProcess | ofPostProcess;
    Cursor = {2, 0};
    State |= sfCursorVis;
}

TPalette TCluster::GetPalette() const {
    return "\x10\x11\x12\x12\x1F";
}

bool TCluster::ButtonState(int item) const {
    // The mask has 32 bits and a larger shift would be undefined, so items from 32 on count as
    // enabled if they exist. Below 32 only the bit is tested, so callers check the item count
    // themselves.
    if (item < 0 || item >= 32)
        return item >= 0 && item < static_cast<int>(Strings.size());
    return (EnableMask >> item) & 1U;
}

void TCluster::SetButtonState(std::uint32_t mask, bool enable) {
    if (enable)
        EnableMask |= mask;
    else
        EnableMask &= ~mask;
    int n = static_cast<int>(Strings.size());
    bool any = false;
    for (int i = 0; i < n; ++i)
        any = any || ButtonState(i);
    // With no item enabled the cluster cannot be selected, and HandleEvent stops after the base
    // class.
    if (any)
        Options |= ofSelectable;
    else
        Options &= static_cast<std::uint16_t>(~ofSelectable);
    DrawView();
}

void TCluster::GetData(TDataRecord& record) {
    record.push_back(Value);
}

void TCluster::SetData(const TDataRecord& record, std::size_t& index) {
    if (index < record.size()) {
        if (const auto* v = std::get_if<std::uint32_t>(&record[index]))
            Value = *v;
    }
    // The slot is used up even when it is missing or of another type, so the views that follow
    // read their own.
    ++index;
    DrawView();
}

void TCluster::MovedTo(int) {}

int TCluster::Row(int item) const {
    return Size.Y > 0 ? item % Size.Y : 0;
}

int TCluster::Column(int item) const {
    if (Size.Y <= 0 || item < Size.Y)
        return 0;
    int width = 0;
    // Starts at -6 so that the first column lands on 0. Each column takes its longest label plus
    // 6, five cells for the icon and one for the gap: with two rows and labels of 4, 7 and 3, item
    // 2 starts at 0 + 7 + 6 = 13.
    int col = -6;
    int l = 0;
    for (int i = 0; i <= item; ++i) {
        if (i % Size.Y == 0) {
            col += width + 6;
            width = 0;
        }
        // Past the last item l keeps its value, and each further column still starts at least 6
        // cells on, which ends the loop in FindSel.
        if (i < static_cast<int>(Strings.size()))
            l = CStrLen(Strings[static_cast<std::size_t>(i)]);
        if (l > width)
            width = l;
    }
    return col;
}

int TCluster::FindSel(TPoint p) const {
    if (!GetExtent().Contains(p))
        return -1;
    int i = 0;
    while (p.X >= Column(i + Size.Y))
        i += Size.Y;
    int s = i + p.Y;
    // A point in an unfilled cell of the last column gives -1.
    return s < static_cast<int>(Strings.size()) ? s : -1;
}

void TCluster::DrawBox(std::string_view icon, char marker) {
    std::uint16_t cNorm = GetColor(0x0301);
    std::uint16_t cSel = GetColor(0x0402);
    std::uint16_t cDis = GetColor(0x0505);
    int n = static_cast<int>(Strings.size());
    for (int i = 0; i < Size.Y; ++i) {
        TDrawBuffer b;
        b.MoveChar(0, ' ', static_cast<std::uint8_t>(cNorm), Size.X);
        for (int j = 0; j <= (n - 1) / Size.Y + 1; ++j) {
            int cur = j * Size.Y + i;
            if (cur >= n)
                continue;
            int col = Column(cur);
            if (col >= Size.X)
                continue;
            std::uint16_t color = cNorm;
            if (!ButtonState(cur))
                color = cDis;
            else if (cur == Sel && GetState(sfFocused))
                color = cSel;
            // Fills to the right edge; columns further right are drawn later and overwrite their
            // part.
            b.MoveChar(col, ' ', static_cast<std::uint8_t>(color), Size.X - col);
            b.MoveCStr(col, icon, color);
            if (Mark(cur))
                b.PutChar(col + 2, marker);
            b.MoveCStr(col + 5, Strings[static_cast<std::size_t>(cur)], color);
        }
        WriteLine(0, i, Size.X, 1, b);
    }
    Cursor = {Column(Sel) + 2, Row(Sel)};
}

void TCluster::MoveSel(int s) {
    // MovedTo is not called when the item is already current, so callers that need Value set also
    // call Press.
    if (s == Sel)
        return;
    Sel = s;
    MovedTo(Sel);
    DrawView();
}

void TCluster::HandleEvent(TEvent& event) {
    TView::HandleEvent(event);
    if (!(Options & ofSelectable))
        return;
    int n = static_cast<int>(Strings.size());
    if (event.What == evMouseDown) {
        int i = FindSel(MakeLocal(event.Mouse.Where));
        if (i != -1 && ButtonState(i))
            MoveSel(i);
        while (MouseEvent(event, evMouseMove)) {
        }
        // Counts only if the button is released over the item that is now current.
        if (FindSel(MakeLocal(event.Mouse.Where)) == Sel && ButtonState(Sel)) {
            Press(Sel);
            DrawView();
        }
        ClearEvent(event);
        return;
    }
    if (event.What != evKeyDown || n == 0)
        return;
    // The next enabled item in a direction, wrapping around; the same item when none is.
    auto step = [&](int from, int delta) {
        int s = from;
        for (int tries = 0; tries < n; ++tries) {
            // The remainder of a negative number is negative in C++, hence the second step: from 0
            // by -1 with 3 items gives -1, then 2.
            s = ((s + delta) % n + n) % n;
            if (ButtonState(s))
                return s;
        }
        return from;
    };
    bool focused = GetState(sfFocused);
    switch (CtrlToArrow(event.KeyDown.KeyCode)) {
        case kbUp:
            if (focused) {
                MoveSel(step(Sel, -1));
                ClearEvent(event);
            }
            return;
        case kbDown:
            if (focused) {
                MoveSel(step(Sel, 1));
                ClearEvent(event);
            }
            return;
        case kbRight:
            if (focused) {
                int s = Sel + Size.Y;
                // Goes to the same row of the next column, or else to the next enabled item. With
                // 5 items in 3 rows, 1 goes to 4, but 2 goes to 3.
                MoveSel(s < n && ButtonState(s) ? s : step(Sel, 1));
                ClearEvent(event);
            }
            return;
        case kbLeft:
            if (focused) {
                int s = Sel - Size.Y;
                MoveSel(s >= 0 && ButtonState(s) ? s : step(Sel, -1));
                ClearEvent(event);
            }
            return;
        default:
            break;
    }
    bool plain = focused || (Owner != nullptr && Owner->Phase == TPhase::PostProcess);
    for (int i = 0; i < n; ++i) {
        if (!IsHotKey(event.KeyDown.KeyCode, HotKey(Strings[static_cast<std::size_t>(i)]), plain)) {
            continue;
        }
        // The hot letter of a disabled item is used up without effect.
        if (ButtonState(i)) {
            Focus();
            MoveSel(i);
            Press(i);
            DrawView();
        }
        ClearEvent(event);
        return;
    }
    if (focused && event.KeyDown.CharCode() == ' ') {
        Press(Sel);
        DrawView();
        ClearEvent(event);
    }
}

void TCheckBoxes::Draw() {
    DrawBox(" [ ] ", 'X');
}

bool TCheckBoxes::Mark(int item) {
    // Items from 32 on have no bit in Value, so they are never marked and Press ignores them.
    return item < 32 && ((Value >> item) & 1U);
}

void TCheckBoxes::Press(int item) {
    if (item < 32)
        Value ^= 1U << item;
}

void TRadioButtons::Draw() {
    DrawBox(" ( ) ", '\x07');
}

bool TRadioButtons::Mark(int item) {
    return static_cast<std::uint32_t>(item) == Value;
}

void TRadioButtons::Press(int item) {
    Value = static_cast<std::uint32_t>(item);
}

// Moving to a radio button chooses it at once, without Space.
void TRadioButtons::MovedTo(int item) {
    Value = static_cast<std::uint32_t>(item);
}

void TRadioButtons::SetData(const TDataRecord& record, std::size_t& index) {
    TCluster::SetData(record, index);
    // A value that matches no item leaves Sel alone, so Sel is not set past the end, and no button
    // is marked.
    if (Value < Strings.size())
        Sel = static_cast<int>(Value);
}
