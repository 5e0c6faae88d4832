// Buttons: drawing with the shadow, pressing by key and mouse, the default-button hand-over.
#include "framework/dialogs/button.h"

#include "framework/core/group.h"
#include "framework/dialogs/dialog_keys.h"

namespace {

// Draws a push button and turns mouse, key and broadcast events into a press. HandleEvent decides
// whether a press happened and calls Press, which either queues a command or broadcasts at once
// through the owner. Down and the state bits choose the look, so each change to them is followed
// by a redraw. The default role moves by broadcast: a focused button grabs it, and the bfDefault
// button gives it up until it is released.
constexpr char ShadowRight = '\xDC';   // ▄ beside the first row
constexpr char ShadowSide = '\xDB';    // █ beside further rows of a taller button
constexpr char ShadowBottom = '\xDF';  // ▀ under the button

}  // namespace

TButton::TButton(const TRect& bounds, std::string_view title, TCommand command, std::uint8_t flags)
    : TView(bounds),
      Title(title),
      Command(command),
      Flags(flags),
      AmDefault((flags & bfDefault) != 0) {
    // The two process options let the button see keys while another view has the focus, which its
    // hot letter needs.
    Options |= ofSelectable | ofFirstClick | ofPreProcess | ofPostProcess;
    EventMask |= evBroadcast;
    if (!CommandEnabled(command))
        State |= sfDisabled;
}

TPalette TButton::GetPalette() const {
    // Roles 5 to 7 share one entry, so the high byte of the colour pair is the same for the
    // normal, default and selected looks. Role 8 is the shadow.
    return "\x0A\x0B\x0C\x0D\x0E\x0E\x0E\x0F";
}

void TButton::Draw() {
    DrawState(Down);
}

void TButton::DrawState(bool down) {
    std::uint16_t cButton;
    if (GetState(sfDisabled)) {
        cButton = GetColor(0x0404);
    } else {
        cButton = GetColor(0x0501);
        if (GetState(sfActive)) {
            if (GetState(sfSelected))
                cButton = GetColor(0x0703);
            else if (AmDefault)
                cButton = GetColor(0x0602);
        }
    }
    auto cShadow = static_cast<std::uint8_t>(GetColor(8));
    int s = Size.X - 1;
    // The last row belongs to the shadow, so the title is centred on the rest: height 2 gives row
    // 0, height 4 gives row 1.
    int titleRow = Size.Y / 2 - 1;
    TDrawBuffer b;
    for (int y = 0; y <= Size.Y - 2; ++y) {
        b.MoveChar(0, ' ', static_cast<std::uint8_t>(cButton), Size.X);
        b.PutAttribute(0, cShadow);
        int indent;
        if (down) {
            // Pressed: the face moves right onto the shadow and the shadow disappears.
            b.PutAttribute(1, cShadow);
            indent = 2;
        } else {
            b.PutAttribute(s, cShadow);
            b.PutChar(s, y == 0 ? ShadowRight : ShadowSide);
            indent = 1;
        }
        if (y == titleRow) {
            int l = 1;
            if (!(Flags & bfLeftJust)) {
                // With width 10 and a title of length 2, s is 9 and l is (9 - 2 - 1) / 2 = 3, so
                // the title starts at column 4, or 5 when pressed.
                l = (s - CStrLen(Title) - 1) / 2;
                if (l < 1)
                    l = 1;
            }
            b.MoveCStr(indent + l, Title, cButton);
        }
        WriteLine(0, y, Size.X, 1, b);
    }
    b.MoveChar(0, ' ', cShadow, 2);
    b.MoveChar(2, down ? ' ' : ShadowBottom, cShadow, s - 1);
    WriteLine(0, Size.Y - 1, Size.X, 1, b);
}

void TButton::HandleEvent(TEvent& event) {
    TRect clickRect = GetExtent();
    clickRect.A.X++;
    clickRect.B.X--;
    clickRect.B.Y--;
    // A click on the shadow or the left margin is dropped before the base class sees it.
    if (event.What == evMouseDown && !clickRect.Contains(MakeLocal(event.Mouse.Where)))
        ClearEvent(event);
    TView::HandleEvent(event);
    switch (event.What) {
        case evMouseDown:
            if (!GetState(sfDisabled)) {
                // The pressed face is drawn one column further right, so tracking accepts that
                // column too.
                clickRect.B.X++;
                bool down = false;
                do {
                    bool inside = clickRect.Contains(MakeLocal(event.Mouse.Where));
                    if (down != inside) {
                        down = inside;
                        Down = down;
                        DrawView();
                    }
                } while (MouseEvent(event, evMouseMove));
                Down = false;
                DrawView();
                // down holds the last position before the release, so dragging off the button
                // cancels the press.
                if (down)
                    Press();
            }
            ClearEvent(event);
            break;
        case evKeyDown: {
            // The bare letter counts only in the post-process phase, after the focused view had
            // its chance at the key.
            bool plain = Owner != nullptr && Owner->Phase == TPhase::PostProcess;
            TKeyCode code = event.KeyDown.KeyCode;
            if (IsHotKey(code, HotKey(Title), plain) ||
                (GetState(sfFocused) && event.KeyDown.CharCode() == ' ')) {
                if (!GetState(sfDisabled))
                    Press();
                ClearEvent(event);
            }
            break;
        }
        case evBroadcast:
            switch (event.Message.Command) {
                case cmDefault:
                    if (AmDefault && !GetState(sfDisabled)) {
                        Press();
                        ClearEvent(event);
                    }
                    break;
                case cmGrabDefault:
                case cmReleaseDefault:
                    if (Flags & bfDefault) {
                        AmDefault = event.Message.Command == cmReleaseDefault;
                        DrawView();
                    }
                    break;
                case cmCommandSetChanged:
                    // Equal values mean the state is out of step with the command: disabled though
                    // enabled, or the reverse.
                    if (GetState(sfDisabled) == CommandEnabled(Command))
                        SetState(sfDisabled, !CommandEnabled(Command));
                    break;
                default:
                    break;
            }
            break;
        default:
            break;
    }
}

void TButton::SetState(std::uint16_t state, bool enable) {
    TView::SetState(state, enable);
    if ((state & (sfSelected | sfActive)) && !enable && GetState(sfFocused)) {
        State &= static_cast<std::uint16_t>(~sfFocused);
        MakeDefault(false);
    }
    if (state & sfFocused)
        MakeDefault(enable);
    DrawView();
}

void TButton::MakeDefault(bool enable) {
    // A bfDefault button changes AmDefault only in answer to the broadcasts of the others.
    if (Flags & bfDefault)
        return;
    if (Owner != nullptr) {
        TEvent e = TEvent::Broadcast(enable ? cmGrabDefault : cmReleaseDefault, this);
        Owner->HandleEvent(e);
    }
    AmDefault = enable;
    DrawView();
}

void TButton::Press() {
    if (Flags & bfBroadcast) {
        if (Owner != nullptr) {
            TEvent e = TEvent::Broadcast(Command, this);
            Owner->HandleEvent(e);
        }
    } else {
        TEvent e = TEvent::Command(Command, this);
        PutEvent(e);
    }
}
