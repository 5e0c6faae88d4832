// TEncodingIndicator: the encoding and line ends of an edit window's text ("UTF-8 LF",
// "CP437 CR LF", "LATIN1 LF"; "UTF-8* LF" for UTF-8 that holds bytes that are no UTF-8), drawn over
// the bottom line of the window's frame beside the horizontal scroll bar, so that a DOS file or a
// code page 437 text is seen at a glance. Shown only where texts can be UTF-8 (see UnicodeScreen);
// owned by the window.
#pragma once

#include <string>

#include "framework/core/view.h"
#include "framework/editor/core/text_metrics.h"

class TEncodingIndicator : public TView {
  public:
    // The text for a text's encoding and line ends, blanks around it included.
    static std::string Label(TTextEncoding encoding, bool invalidBytes, bool crLf);

    TEncodingIndicator(const TRect& bounds, std::string label);

    void Draw() override;
    TPalette GetPalette() const override;
    void SetState(std::uint16_t state, bool enable) override;

    std::string Text;
};
