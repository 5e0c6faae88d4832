// TWindow: frame set-up, the window commands (close, zoom, resize by keyboard), selection by
// number and the enabling of the window commands while the window is selected.
#include "framework/windows/window.h"

#include <cstdint>

namespace {

// Makes a group behave as a window: selection switches the window commands on and off, and
// HandleEvent carries them out when they arrive. SetState, HandleEvent and TakesCommand each test
// Flags for close, zoom and resize, so a new window command needs a place in all three. Resizing
// and zooming both get their limits from SizeLimits. Zoom keeps the bounds to return to in
// ZoomRect.
constexpr std::string_view BlueWindowPalette = "\x08\x09\x0A\x0B\x0C\x0D\x0E\x0F";
constexpr std::string_view CyanWindowPalette = "\x10\x11\x12\x13\x14\x15\x16\x17";
constexpr std::string_view GrayWindowPalette = "\x18\x19\x1A\x1B\x1C\x1D\x1E\x1F";

}  // namespace

// ZoomRect starts as the opening bounds, so Zoom has somewhere to return to before it has saved
// anything. The frame comes from a function passed in; a virtual call made in this constructor
// would not reach a derived class.
TWindow::TWindow(const TRect& bounds, std::string_view title, short number,
                 FrameFactory createFrame)
    : TGroup(bounds), ZoomRect(GetBounds()), Number(number), Title(title) {
    State |= sfShadow;
    Options |= ofSelectable | ofTopSelect;
    GrowMode = gfGrowAll | gfGrowRel;
    if (createFrame != nullptr) {
        if (auto frame = createFrame(GetExtent()))
            Frame = Insert(std::move(frame));
    }
}

std::unique_ptr<TFrame> TWindow::InitFrame(TRect bounds) {
    return std::make_unique<TFrame>(bounds);
}

void TWindow::Close() {
    if (!Valid(cmClose))
        return;
    if (Owner != nullptr)
        Owner->Destroy(this);
}

ShortString TWindow::GetTitle(int) {
    return Title;
}

TPalette TWindow::GetPalette() const {
    switch (Palette) {
        case wpCyanWindow:
            return CyanWindowPalette;
        case wpGrayWindow:
            return GrayWindowPalette;
        default:
            return BlueWindowPalette;
    }
}

void TWindow::HandleEvent(TEvent& event) {
    // The group goes first, so a view inside the window can use up an event, Tab for instance,
    // before the window looks at it.
    TGroup::HandleEvent(event);
    // A command without InfoPtr suits whichever window receives it; one with InfoPtr is taken only
    // by the window it points at.
    auto forMe = [&] { return event.Message.InfoPtr == nullptr || event.Message.InfoPtr == this; };
    if (event.What == evCommand) {
        switch (event.Message.Command) {
            case cmResize:
                if (Flags & (wfMove | wfGrow)) {
                    TRect limits = Owner != nullptr ? Owner->GetExtent() : GetBounds();
                    TPoint min, max;
                    SizeLimits(min, max);
                    // The wfMove and wfGrow bits are passed on as drag mode bits, so their values
                    // must agree with those DragView expects.
                    DragView(event, DragMode | (Flags & (wfMove | wfGrow)), limits, min, max);
                    ClearEvent(event);
                }
                break;
            case cmClose:
                if ((Flags & wfClose) && forMe()) {
                    // This has to come before Close, since no member can be called once the window
                    // is destroyed.
                    ClearEvent(event);
                    if (!GetState(sfModal)) {
                        Close();  // `this` may be gone from here on.
                        return;
                    }
                    // A modal window is not destroyed while its own loop runs; cmCancel is posted
                    // instead.
                    TEvent cancel = TEvent::Command(cmCancel);
                    PutEvent(cancel);
                }
                break;
            case cmZoom:
                if ((Flags & wfZoom) && forMe()) {
                    Zoom();
                    ClearEvent(event);
                }
                break;
            default:
                break;
        }
    } else if (event.What == evKeyDown) {
        if (event.KeyDown.KeyCode == kbTab || event.KeyDown.KeyCode == kbShiftTab) {
            SelectNext(event.KeyDown.KeyCode == kbTab);
            ClearEvent(event);
        }
    } else if (event.What == evBroadcast && event.Message.Command == cmSelectWindowNum &&
               reinterpret_cast<std::intptr_t>(event.Message.InfoPtr) == Number &&
               Number != wnNoNumber && (Options & ofSelectable)) {
        // InfoPtr carries the window number itself, not an address: the value 3 selects the window
        // whose Number is 3. A null InfoPtr equals wnNoNumber, hence the extra test that keeps
        // unnumbered windows out.
        Select();
        ClearEvent(event);
    }
}

void TWindow::SetState(std::uint16_t state, bool enable) {
    TGroup::SetState(state, enable);
    if (state & sfSelected) {
        // This inner call carries only sfActive, so it does not enter this block again.
        SetState(sfActive, enable);
        // The set is built from Flags at each change of selection. If Flags changes while the
        // window is selected, the commands disabled later are not the ones that were enabled.
        TCommandSet windowCommands{cmNext, cmPrev};
        if (Flags & (wfGrow | wfMove))
            windowCommands.EnableCmd(cmResize);
        if (Flags & wfClose)
            windowCommands.EnableCmd(cmClose);
        if (Flags & wfZoom)
            windowCommands.EnableCmd(cmZoom);
        if (enable)
            EnableCommands(windowCommands);
        else
            DisableCommands(windowCommands);
    }
}

bool TWindow::TakesCommand(TCommand command) const {
    switch (command) {
        case cmClose:
            return (Flags & wfClose) != 0;
        case cmZoom:
            return (Flags & wfZoom) != 0;
        case cmResize:
            return (Flags & (wfMove | wfGrow)) != 0;
        default:
            return false;
    }
}

// Only the minimum is replaced; the maximum stays as TView gives it, and Zoom uses it as the full
// size.
void TWindow::SizeLimits(TPoint& min, TPoint& max) {
    TView::SizeLimits(min, max);
    min = MinWinSize;
}

// The bar lies on the border and leaves the corners free. In a window of 40 by 20 the vertical bar
// is (39, 1, 40, 19) and the horizontal one (2, 19, 38, 20).
TScrollBar* TWindow::StandardScrollBar(std::uint16_t options) {
    TRect r = GetExtent();
    if (options & sbVertical)
        r = TRect(r.B.X - 1, r.A.Y + 1, r.B.X, r.B.Y - 1);
    else
        r = TRect(r.A.X + 2, r.B.Y - 1, r.B.X - 2, r.B.Y);
    TScrollBar* bar = Insert(std::make_unique<TScrollBar>(r));
    if (options & sbHandleKeyboard)
        bar->Options |= ofPostProcess;
    return bar;
}

void TWindow::Zoom() {
    TPoint min, max;
    SizeLimits(min, max);
    // Size alone tells whether the window is zoomed, so one dragged to exactly the maximum size
    // counts as zoomed and goes back to ZoomRect.
    if (Size != max) {
        ZoomRect = GetBounds();
        Locate(TRect({0, 0}, max));
    } else {
        Locate(ZoomRect);
    }
}
