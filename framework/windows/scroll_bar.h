// TScrollBar: a vertical (one column wide) or horizontal bar with arrows, a page area and an
// indicator for Value within Min..Max. Every change of Value is broadcast to the owner as
// cmScrollBarChanged (InfoPtr: the bar), a click as cmScrollBarClicked. The bar is owned by its
// window; scrollers only point at it.
#pragma once

#include <array>

#include "framework/core/view.h"

// StandardScrollBar options
inline constexpr std::uint16_t sbHorizontal = 0x0000;
inline constexpr std::uint16_t sbVertical = 0x0001;
inline constexpr std::uint16_t sbHandleKeyboard = 0x0002;

// Parts of a scroll bar, as ScrollStep takes them
inline constexpr int sbLeftArrow = 0;
inline constexpr int sbRightArrow = 1;
inline constexpr int sbPageLeft = 2;
inline constexpr int sbPageRight = 3;
inline constexpr int sbUpArrow = 4;
inline constexpr int sbDownArrow = 5;
inline constexpr int sbPageUp = 6;
inline constexpr int sbPageDown = 7;
inline constexpr int sbIndicator = 8;

class TScrollBar : public TView {
  public:
    explicit TScrollBar(const TRect& bounds);

    void Draw() override;
    TPalette GetPalette() const override;
    void HandleEvent(TEvent& event) override;

    virtual void ScrollDraw();
    virtual int ScrollStep(int part);
    void SetParams(int value, int min, int max, int pgStep, int arStep);
    void SetRange(int min, int max);
    void SetStep(int pgStep, int arStep);
    void SetValue(int value);

    bool Vertical() const { return Size.X == 1; }

    int Value = 0;
    int Min = 0;
    int Max = 0;
    int PgStep = 1;
    int ArStep = 1;
    // Up/left arrow, down/right arrow, page area, indicator, page area without a range.
    std::array<char, 5> Chars{};

  private:
    void DrawPos(int pos);
    int GetPos() const;
    int GetSize() const;
    int PartAt(TPoint local, int pos) const;
    void Clicked();

    // Where the indicator is drawn while it is dragged; -1 otherwise.
    int TrackPos = -1;
};
