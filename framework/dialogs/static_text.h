// TStaticText: a fixed text in a dialog. The character 3 at the start of a line centres that
// line and the lines it wraps into; 13 (optionally followed by 10) ends a line; lines longer
// than the view wrap at word boundaries. The view owns its text.
#pragma once

#include <string_view>
#include <vector>

#include "framework/core/view.h"

inline constexpr char CenterCode = 3;

class TStaticText : public TView {
  public:
    TStaticText(const TRect& bounds, std::string_view text);

    void Draw() override;
    TPalette GetPalette() const override;
    virtual ShortString GetText() const { return Text; }

    ShortString Text;
};

// One screen line of a static text: where its bytes start in the text, how many, and the
// column it starts in.
struct TTextLine {
    std::size_t Start = 0;
    std::size_t Length = 0;
    int Column = 0;
};

// Breaks text into at most `height` lines of at most `width` cells, as TStaticText shows it.
std::vector<TTextLine> LayoutText(std::string_view text, int width, int height);
