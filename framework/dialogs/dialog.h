// TDialog: a grey window for controls, movable and closable but not resizable, run modally.
// Esc cancels, Enter presses the default button (the cmDefault broadcast), and cmOK, cmCancel,
// cmYes and cmNo end the modal run. When a run ends with anything but cmCancel, the input
// lines' texts go into their history lists (the cmRecordHistory broadcast).
#pragma once

#include "framework/windows/window.h"

class TDialog : public TWindow {
  public:
    TDialog(const TRect& bounds, std::string_view title);

    TPalette GetPalette() const override;
    void HandleEvent(TEvent& event) override;
    TCommand Execute() override;
    bool Valid(TCommand command) override;
    // Besides the window commands, the answers that end it.
    bool TakesCommand(TCommand command) const override;
    void CalcBounds(TRect& bounds, TPoint delta) override;
    void SetState(std::uint16_t state, bool enable) override;
};

// Runs a view modally on the program's desktop. The program installs how (its ExecView) at
// start-up; tests install their own loop. Without one, the view runs in the group at the root
// of the modal view's owners, on its desktop when it has one; with no modal view at all the
// answer is cmCancel.
using TExecDialogHook = TCommand (*)(TView* view);
TExecDialogHook SetExecDialogHook(TExecDialogHook hook);
TCommand ExecDialog(TView* view);
