// TBackground: the desktop's backdrop, one pattern character over the whole view in the
// desktop colour (entry 1 of its owner's palette).
#pragma once

#include "framework/core/view.h"

class TBackground : public TView {
  public:
    // The classic light shade.
    static constexpr char DefaultPattern = '\xB0';

    TBackground(const TRect& bounds, char pattern = DefaultPattern);

    void Draw() override;
    TPalette GetPalette() const override;

    char Pattern;
};
