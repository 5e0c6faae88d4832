// Dialogs: keys that end or confirm the run, and the hook that runs dialogs on the desktop.
#include "framework/dialogs/dialog.h"

#include <algorithm>

#include "framework/windows/desktop.h"

namespace {

// Roles 1..32 of a dialog are the application palette's dialog block, 32..63.
constexpr char DialogPaletteData[] =
    "\x20\x21\x22\x23\x24\x25\x26\x27\x28\x29\x2A\x2B\x2C\x2D\x2E\x2F"
    "\x30\x31\x32\x33\x34\x35\x36\x37\x38\x39\x3A\x3B\x3C\x3D\x3E\x3F";

TExecDialogHook& Hook() {
    static TExecDialogHook hook = nullptr;
    return hook;
}

}  // namespace

TDialog::TDialog(const TRect& bounds, std::string_view title) : TWindow(bounds, title, wnNoNumber) {
    GrowMode = 0;
    Flags = wfMove | wfClose;
    Palette = wpGrayWindow;
}

TPalette TDialog::GetPalette() const {
    return TPalette(DialogPaletteData, sizeof DialogPaletteData - 1);
}

void TDialog::HandleEvent(TEvent& event) {
    TWindow::HandleEvent(event);
    switch (event.What) {
        case evKeyDown:
            if (event.KeyDown.KeyCode == kbEsc) {
                TEvent e = TEvent::Command(cmCancel);
                PutEvent(e);
                ClearEvent(event);
            } else if (event.KeyDown.KeyCode == kbEnter) {
                TEvent e = TEvent::Broadcast(cmDefault);
                PutEvent(e);
                ClearEvent(event);
            }
            break;
        case evCommand:
            switch (event.Message.Command) {
                case cmOK:
                case cmCancel:
                case cmYes:
                case cmNo:
                    if (GetState(sfModal)) {
                        EndModal(event.Message.Command);
                        ClearEvent(event);
                    }
                    break;
                default:
                    break;
            }
            break;
        default:
            break;
    }
}

TCommand TDialog::Execute() {
    TCommand result = TWindow::Execute();
    if (result != cmCancel) {
        TEvent e = TEvent::Broadcast(cmRecordHistory);
        HandleEvent(e);
    }
    return result;
}

bool TDialog::TakesCommand(TCommand command) const {
    return command == cmOK || command == cmCancel || command == cmYes || command == cmNo ||
           TWindow::TakesCommand(command);
}

bool TDialog::Valid(TCommand command) {
    return command == cmCancel || TWindow::Valid(command);
}

// A dialog keeps its size when the owner shrinks (its controls do not follow); it only moves.
// Centred dialogs, and modal ones that were centred when they opened, stay centred; the others
// keep the place they were given as far as the owner has room, and go back to it when it grows.
void TDialog::CalcBounds(TRect& bounds, TPoint delta) {
    bounds = LayoutBounds();
    if (Owner == nullptr)
        return;
    TPoint size = bounds.B - bounds.A;
    TPoint room = Owner->Size;
    TPoint baseRoom = room - delta;
    TPoint origin = bounds.A;
    // Centring a box larger than its room leaves it at the room's edge.
    auto centred = [](int room, int size) { return std::max(0, (room - size) / 2); };
    bool modal = GetState(sfModal);
    if ((Options & ofCenterX) || (modal && origin.X == centred(baseRoom.X, size.X)))
        origin.X = (room.X - size.X) / 2;
    if ((Options & ofCenterY) || (modal && origin.Y == centred(baseRoom.Y, size.Y)))
        origin.Y = (room.Y - size.Y) / 2;
    // Keep the frame's top left in view: that is where the dialog is moved and closed.
    origin.X = std::max(0, std::min(origin.X, room.X - size.X));
    origin.Y = std::max(0, std::min(origin.Y, room.Y - size.Y));
    bounds = TRect(origin, origin + size);
}

// Centring on insertion puts a dialog larger than its owner partly above and left of it.
void TDialog::SetState(std::uint16_t state, bool enable) {
    if (state == sfVisible && enable && Owner != nullptr) {
        Origin.X = std::max(0, Origin.X);
        Origin.Y = std::max(0, Origin.Y);
    }
    TWindow::SetState(state, enable);
}

TExecDialogHook SetExecDialogHook(TExecDialogHook hook) {
    TExecDialogHook previous = Hook();
    Hook() = hook;
    return previous;
}

TCommand ExecDialog(TView* view) {
    if (view == nullptr)
        return cmCancel;
    if (Hook() != nullptr)
        return Hook()(view);
    TView* top = TView::TheTopView;
    if (top == nullptr)
        return cmCancel;
    TGroup* root = top->Owner;
    if (root == nullptr)
        root = dynamic_cast<TGroup*>(top);
    while (root != nullptr && root->Owner != nullptr)
        root = root->Owner;
    if (root == nullptr)
        return cmCancel;
    for (TView* v : root->Subviews()) {
        if (auto* desktop = dynamic_cast<TDesktop*>(v))
            return desktop->ExecView(view);
    }
    return root->ExecView(view);
}
