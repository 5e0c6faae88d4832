// TIndicator: the cursor position (line:column, from 1) and a mark while the text is modified,
// drawn over the bottom line of an edit window's frame. Owned by the window; the editor only
// points at it and calls SetValue.
#pragma once

#include <cstddef>

#include "framework/core/view.h"

class TIndicator : public TView {
  public:
    explicit TIndicator(const TRect& bounds);

    void Draw() override;
    TPalette GetPalette() const override;
    void SetState(std::uint16_t state, bool enable) override;
    // line and column count from 0 here and are shown from 1.
    void SetValue(std::size_t line, std::size_t column, bool modified);

    std::size_t Line = 0;
    std::size_t Column = 0;
    bool Modified = false;

  private:
    int Width;  // as made; wider only while the numbers need it
};
