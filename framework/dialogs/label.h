// TLabel: the caption of a control, with a tilde hot letter. A click on it, or its hot letter
// with Alt (or bare, when no control before it took the key), focuses the linked control; the
// label is shown highlighted while that control has the focus. The link is not owned: both
// views belong to the same dialog.
#pragma once

#include "framework/dialogs/static_text.h"

class TLabel : public TStaticText {
  public:
    TLabel(const TRect& bounds, std::string_view text, TView* link);

    void Draw() override;
    void HandleEvent(TEvent& event) override;
    TPalette GetPalette() const override;

    TView* Link;
    bool Light = false;

  private:
    void FocusLink(TEvent& event);
};
