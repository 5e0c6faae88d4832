// TFrame: the border of a TWindow, drawn double when the window is active, single when it is
// passive or being dragged, with the title, the window number and the close, zoom and resize
// icons. Its owner must be a TWindow; the frame only reads the owner's fields. Mouse presses on
// it move, resize, close or zoom the window.
#pragma once

#include "framework/core/view.h"

class TWindow;

class TFrame : public TView {
  public:
    explicit TFrame(const TRect& bounds);

    void Draw() override;
    TPalette GetPalette() const override;
    void HandleEvent(TEvent& event) override;
    void SetState(std::uint16_t state, bool enable) override;

  private:
    TWindow* Window() const;
    void DragWindow(TEvent& event, std::uint8_t mode);
};
