// TClockView: the time of day as hh:mm:ss with leading zeros, redrawn when the second changes.
// The time source can be replaced, so tests see a fixed time.
#pragma once

#include <ctime>
#include <functional>

#include "framework/core/view.h"

class TClockView : public TView {
  public:
    explicit TClockView(const TRect& bounds);

    void Draw() override;
    TPalette GetPalette() const override;
    // Reads the time and redraws when the shown text changed.
    void Update();
    const ShortString& Text() const { return Shown; }

    // Local time source for every clock; tests replace it.
    static std::function<std::tm()> Now;

  private:
    ShortString Shown;
};
