// TInputLine: a one-line text field of at most MaxLen characters (at most 255). The text
// scrolls sideways when it is longer than the field, with ◄ ► marks where more text lies;
// Shift with the cursor keys or a mouse drag selects, and the whole text is selected when the
// field gains the focus, so typing replaces it. Ins switches between inserting and
// overwriting. Its data is a ShortString, cut to MaxLen when loaded.
#pragma once

#include "framework/core/view.h"

class TInputLine : public TView {
  public:
    TInputLine(const TRect& bounds, int maxLen);

    void Draw() override;
    void HandleEvent(TEvent& event) override;
    void SetState(std::uint16_t state, bool enable) override;
    TPalette GetPalette() const override;
    std::size_t DataSize() override { return 1; }
    void GetData(TDataRecord& record) override;
    void SetData(const TDataRecord& record, std::size_t& index) override;

    // Replaces the text (cut to MaxLen) and selects all of it or none.
    void SetText(std::string_view text, bool selectAll = true);
    void SelectAll(bool enable);

    ShortString Data;
    int MaxLen;
    int CurPos = 0;
    int FirstPos = 0;
    int SelStart = 0;
    int SelEnd = 0;

  private:
    bool CanScroll(int delta) const;
    int MouseDelta(const TEvent& event) const;
    int MousePos(const TEvent& event) const;
    void DeleteSelect();
    void AdjustSelectBlock(int anchor);
    void KeepCursorVisible();
    bool HandleKey(TEvent& event);
    // The first line of a paste, its tabs as blanks and other control codes left out.
    void InsertPasted(std::string_view text);
};
