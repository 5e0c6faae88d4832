// TScroller: a view onto a larger area (Limit) of which the part from Delta is shown; it
// follows its scroll bars, which belong to the window (the scroller only points at them).
// Derived classes draw from Delta.
#pragma once

#include "framework/core/view.h"
#include "framework/windows/scroll_bar.h"

class TScroller : public TView {
  public:
    TScroller(const TRect& bounds, TScrollBar* hScrollBar, TScrollBar* vScrollBar);

    void ChangeBounds(const TRect& bounds) override;
    TPalette GetPalette() const override;
    void HandleEvent(TEvent& event) override;
    void SetState(std::uint16_t state, bool enable) override;

    // Takes Delta from the scroll bars; redraws when it changed.
    virtual void ScrollDraw();
    void ScrollTo(int x, int y);
    void SetLimit(int x, int y);

    TPoint Delta;
    TPoint Limit;
    TScrollBar* HScrollBar;
    TScrollBar* VScrollBar;

  private:
    void ShowSBar(TScrollBar* bar);
    void CheckDraw();

    int DrawLock = 0;
    bool DrawFlag = false;
};
