// TScrollBar: drawing, the mapping between Value and the indicator position, and the mouse,
// wheel and keyboard handling that changes Value.
#include "framework/windows/scroll_bar.h"

#include <algorithm>

#include "framework/core/group.h"
#include "framework/core/word_star_keys.h"

namespace {

// Entries 2 and 4 are equal in both tables, so a bar without a range differs on screen from one
// with a range only by the missing indicator.
constexpr std::array<char, 5> VerticalChars{'\x1E', '\x1F', '\xB0', '\xFE', '\xB0'};
constexpr std::array<char, 5> HorizontalChars{'\x11', '\x10', '\xB0', '\xFE', '\xB0'};

// HandleEvent is called directly, so the receiver has finished reacting when this returns. The
// event is a local, so a receiver that clears it does not touch the event the bar itself is
// handling.
void Broadcast(TGroup* receiver, TCommand command, void* info) {
    if (receiver == nullptr)
        return;
    TEvent e = TEvent::Broadcast(command, info);
    receiver->HandleEvent(e);
}

}  // namespace

// Chars and GrowMode are chosen once here, while Vertical() is worked out from Size on every call.
// A bar must therefore keep its orientation: a vertical one stays exactly one column wide.
TScrollBar::TScrollBar(const TRect& bounds) : TView(bounds) {
    if (Vertical()) {
        // Both X edges move together, which keeps the width at 1; only the lower end stretches.
        GrowMode = gfGrowLoX | gfGrowHiX | gfGrowHiY;
        Chars = VerticalChars;
    } else {
        GrowMode = gfGrowLoY | gfGrowHiX | gfGrowHiY;
        Chars = HorizontalChars;
    }
    EventMask |= evMouseWheel;
}

// The minimum of 3 stands for two arrows and one cell between them. It keeps GetSize() - 3 in
// GetPos from going negative.
int TScrollBar::GetSize() const {
    return std::max(3, Vertical() ? Size.Y : Size.X);
}

// Maps Min..Max onto cells 1 to GetSize() - 2, rounding to the nearest by adding half the range.
// With 0..100 and a size of 13, Value 50 gives (50 * 10 + 50) / 100 + 1 = 6, and Value 100 gives
// 11. An empty range returns early because it would divide by zero.
int TScrollBar::GetPos() const {
    int range = Max - Min;
    if (range == 0)
        return 1;
    return static_cast<int>((static_cast<long>(Value - Min) * (GetSize() - 3) + (range >> 1)) /
                            range) +
           1;
}

// During a drag Value is still the old one, so a redraw from any source has to take the position
// from TrackPos.
void TScrollBar::Draw() {
    DrawPos(TrackPos >= 0 ? TrackPos : GetPos());
}

// Builds the whole bar as one row, then copies it out. The page area is filled first and the
// indicator overwrites one cell of it, so pos must lie between the arrows.
void TScrollBar::DrawPos(int pos) {
    const int s = GetSize() - 1;
    const auto arrows = static_cast<std::uint8_t>(GetColor(2));
    const auto track = static_cast<std::uint8_t>(GetColor(1));
    TDrawBuffer b;
    b.MoveChar(0, Chars[0], arrows, 1);
    if (Max == Min) {
        b.MoveChar(1, Chars[4], track, s - 1);
    } else {
        b.MoveChar(1, Chars[2], track, s - 1);
        b.MoveChar(pos, Chars[3], static_cast<std::uint8_t>(GetColor(3)), 1);
    }
    b.MoveChar(s, Chars[1], arrows, 1);
    if (!Vertical()) {
        WriteLine(0, 0, Size.X, 1, b);
        return;
    }
    // A draw buffer is one row, which WriteLine repeats in every row it writes: a vertical bar
    // writes each run of equal cells down the column from the buffer's first cell.
    const int rows = std::min(Size.Y, s + 1);
    // With 10 rows and the indicator at 4 this makes five writes: rows 0, 1-3, 4, 5-8 and 9.
    for (int y = 0; y < rows;) {
        int n = 1;
        while (y + n < rows && b[y + n] == b[y])
            ++n;
        // Overwriting the first cell is harmless, as the loop reads only cells from y onwards and
        // cell 0 is already on screen.
        b[0] = b[y];
        WriteLine(0, y, 1, n, b);
        y += n;
    }
}

TPalette TScrollBar::GetPalette() const {
    return "\x04\x05\x05";
}

// The area is one cell larger on each side, so a mouse that slips just off the bar still counts;
// beyond that the result is -1. For a horizontal bar of size 10 with pos 4, cell 3 is sbPageLeft,
// 5 is sbPageRight and 9 is sbRightArrow. The indicator is tested first because it lies within the
// page area.
int TScrollBar::PartAt(TPoint local, int pos) const {
    TRect extent = GetExtent();
    extent.Grow(1, 1);
    if (!extent.Contains(local))
        return -1;
    const int mark = Vertical() ? local.Y : local.X;
    if (mark == pos)
        return sbIndicator;
    int part;
    if (mark < 1)
        part = sbLeftArrow;
    else if (mark < pos)
        part = sbPageLeft;
    else if (mark < GetSize() - 1)
        part = sbPageRight;
    else
        part = sbRightArrow;
    return Vertical() ? part + 4 : part;
}

// Bit 1 of the part selects page or arrow step and bit 0 the direction, so horizontal and vertical
// parts share the code: sbPageUp (6) has bit 1 set and bit 0 clear, giving -PgStep. sbIndicator
// has no step of its own, and HandleEvent does not pass it.
int TScrollBar::ScrollStep(int part) {
    int step = (part & 2) == 0 ? ArStep : PgStep;
    return (part & 1) == 0 ? -step : step;
}

void TScrollBar::Clicked() {
    Broadcast(Owner, cmScrollBarClicked, this);
}

void TScrollBar::HandleEvent(TEvent& event) {
    TView::HandleEvent(event);
    switch (event.What) {
        case evMouseDown: {
            // Sent before Value changes, so the owner hears of the click ahead of any
            // cmScrollBarChanged.
            Clicked();
            int p = GetPos();
            const int s = GetSize() - 1;
            const int clickPart = PartAt(MakeLocal(event.Mouse.Where), p);
            if (clickPart != sbIndicator) {
                // Arrows and page areas repeat while the button is held over the same part.
                do {
                    // The position is computed afresh on each repeat. Paging stops once the
                    // indicator arrives under the mouse, because the part there is no longer the
                    // one clicked.
                    if (PartAt(MakeLocal(event.Mouse.Where), GetPos()) == clickPart)
                        SetValue(Value + ScrollStep(clickPart));
                } while (MouseEvent(event, evMouseAuto));
            } else {
                TRect extent = GetExtent();
                extent.Grow(1, 1);
                bool tracking = false;
                do {
                    TPoint mouse = MakeLocal(event.Mouse.Where);
                    tracking = extent.Contains(mouse);
                    // Outside the enlarged area the indicator returns to the place of the
                    // unchanged Value; dragging back in picks it up again.
                    int i = GetPos();
                    if (tracking)
                        i = std::clamp(Vertical() ? mouse.Y : mouse.X, 1, std::max(1, s - 1));
                    if (i != p) {
                        p = i;
                        TrackPos = i;
                        DrawView();
                    }
                } while (MouseEvent(event, evMouseMove));
                // TrackPos is reset before drawing so that Draw goes back to GetPos.
                TrackPos = -1;
                DrawView();
                // Releasing the button outside leaves Value alone. The test on s also keeps track,
                // the divisor below, above zero.
                if (tracking && s > 2) {
                    const int track = s - 2;
                    // The inverse of GetPos, again rounded: with 0..100 and a size of 13, track is
                    // 10 and cell 6 gives (5 * 100 + 5) / 10 = 50.
                    SetValue(static_cast<int>(
                        (static_cast<long>(p - 1) * (Max - Min) + (track >> 1)) / track + Min));
                }
            }
            ClearEvent(event);
            break;
        }
        case evMouseWheel:
            // Other wheel directions stay uncleared. Unlike clicks and keys, the wheel sends no
            // cmScrollBarClicked.
            if (event.Mouse.Wheel & (mwUp | mwDown)) {
                const int step = 3 * ArStep;
                SetValue(Value + ((event.Mouse.Wheel & mwUp) ? -step : step));
                ClearEvent(event);
            }
            break;
        case evKeyDown: {
            if (!GetState(sfVisible))
                return;
            // Here sbIndicator means that no step was chosen and value is used directly, as for
            // Home and End.
            int part = sbIndicator;
            int value = Value;
            const TKeyCode key = CtrlToArrow(event.KeyDown.KeyCode);
            if (!Vertical()) {
                switch (key) {
                    case kbLeft:
                        part = sbLeftArrow;
                        break;
                    case kbRight:
                        part = sbRightArrow;
                        break;
                    case kbCtrlLeft:
                        part = sbPageLeft;
                        break;
                    case kbCtrlRight:
                        part = sbPageRight;
                        break;
                    case kbHome:
                        value = Min;
                        break;
                    case kbEnd:
                        value = Max;
                        break;
                    default:
                        // Leaves without clearing the event, so keys the bar does not use remain
                        // available to other views.
                        return;
                }
            } else {
                switch (key) {
                    case kbUp:
                        part = sbUpArrow;
                        break;
                    case kbDown:
                        part = sbDownArrow;
                        break;
                    case kbPgUp:
                        part = sbPageUp;
                        break;
                    case kbPgDn:
                        part = sbPageDown;
                        break;
                    case kbCtrlPgUp:
                        value = Min;
                        break;
                    case kbCtrlPgDn:
                        value = Max;
                        break;
                    default:
                        return;
                }
            }
            Clicked();
            if (part != sbIndicator)
                value = Value + ScrollStep(part);
            SetValue(value);
            ClearEvent(event);
            break;
        }
        default:
            break;
    }
}

void TScrollBar::ScrollDraw() {
    Broadcast(Owner, cmScrollBarChanged, this);
}

// Every setter ends here. A max below min is raised to min, then value is clamped: a scroller 40
// wide with a Limit.X of 10 asks for a max of -30 and gets the range 0..0.
void TScrollBar::SetParams(int value, int min, int max, int pgStep, int arStep) {
    max = std::max(max, min);
    value = std::clamp(value, min, max);
    const int oldValue = Value;
    Value = value;
    // The new Value, Min and Max are all stored before drawing and broadcasting, since Draw and
    // the receivers read them from the bar.
    if (oldValue != value || Min != min || Max != max) {
        Min = min;
        Max = max;
        DrawView();
        if (oldValue != value)
            ScrollDraw();
    }
    // Stored after the broadcast, so a receiver still sees the old steps. A change of step alone
    // neither redraws nor broadcasts.
    PgStep = pgStep;
    ArStep = arStep;
}

// Value is clamped again, so narrowing the range can move it and cause a broadcast.
void TScrollBar::SetRange(int min, int max) {
    SetParams(Value, min, max, PgStep, ArStep);
}

void TScrollBar::SetStep(int pgStep, int arStep) {
    SetParams(Value, Min, Max, pgStep, arStep);
}

void TScrollBar::SetValue(int value) {
    SetParams(value, Min, Max, PgStep, ArStep);
}
