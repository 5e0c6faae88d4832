// TInputLine: a one-line text field of at most MaxLen characters (at most 255). The text
// scrolls sideways when it is longer than the field, with ◄ ► marks where more text lies;
// Shift with the cursor keys or a mouse drag selects, and the whole text is selected when the
// field gains the focus, so typing replaces it. Ins switches between inserting and
// overwriting. Its data is a ShortString, cut to MaxLen when loaded. An input line with Utf8
// set holds UTF-8 (MaxLen counts bytes then) and edits, draws and scrolls by character: wide
// characters take two columns, a letter's combining marks go with it.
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
    bool Utf8 = false;
    int CurPos = 0;
    int FirstPos = 0;
    int SelStart = 0;
    int SelEnd = 0;

  private:
    // The position after / before the character at / before pos; the columns of [from, to).
    int Next(int pos) const;
    int Prev(int pos) const;
    int Columns(int from, int to) const;
    bool CanScroll(int delta) const;
    int MouseDelta(const TEvent& event) const;
    int MousePos(const TEvent& event) const;
    void DeleteSelect();
    void AdjustSelectBlock(int anchor);
    void KeepCursorVisible();
    bool HandleKey(TEvent& event);
    // The first line of a paste, its tabs as blanks and other control codes left out.
    void InsertPasted(std::string_view text, bool utf8);
    // Inserts bytes at the cursor as far as MaxLen leaves room, whole characters only.
    void InsertAtCursor(std::string_view bytes);
};
