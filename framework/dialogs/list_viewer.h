// TListViewer: a list of Range items in NumCols columns, one focused, scrolled by an optional
// vertical and horizontal scroll bar (not owned: they belong to the same window). Derived
// classes give the items' texts; choosing an item (Space, double click) calls SelectItem,
// which broadcasts cmListItemSelected to the owner.
#pragma once

#include "framework/core/view.h"

class TScrollBar;

class TListViewer : public TView {
  public:
    TListViewer(const TRect& bounds, int numCols, TScrollBar* hScrollBar, TScrollBar* vScrollBar);

    void Draw() override;
    void HandleEvent(TEvent& event) override;
    void SetState(std::uint16_t state, bool enable) override;
    void ChangeBounds(const TRect& bounds) override;
    TPalette GetPalette() const override;

    virtual ShortString GetText(int item, int maxLen) = 0;
    // Whether the items' texts are UTF-8 (file names on a Unicode screen) rather than code page
    // 437.
    virtual bool TextIsUtf8() const { return false; }
    virtual bool IsSelected(int item) { return item == Focused; }
    virtual void FocusItem(int item);
    virtual void SelectItem(int item);
    // FocusItem within 0..Range-1.
    void FocusItemNum(int item);
    void SetRange(int range);

    TScrollBar* HScrollBar;
    TScrollBar* VScrollBar;
    int NumCols;
    int TopItem = 0;
    int Focused = 0;
    int Range = 0;

  private:
    int ItemAt(TPoint local) const;
};
