// TManualViewer: a scroller showing the lines of a text file read once at construction. It owns
// its copy of the lines; the scroll bars belong to the window. A file that cannot be opened
// leaves the viewer invalid (Valid answers false), after the user has been told.
#pragma once

#include <memory>

#include "framework/core/short_string.h"
#include "framework/windows/scroller.h"
#include "viewer/text_lines.h"

class TManualViewer : public TScroller {
  public:
    TManualViewer(const TRect& bounds, TScrollBar* hScrollBar, TScrollBar* vScrollBar,
                  const ShortString& fileName);

    void Draw() override;
    // No palette of its own: colour indices go straight to the window's palette.
    TPalette GetPalette() const override;
    bool Valid(TCommand command) override;

    std::unique_ptr<TTextLines> Lines;
    bool Loaded = true;
};
