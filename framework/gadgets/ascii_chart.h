// TAsciiChart: the 256 characters of the screen font in a 32 by 8 table, with a selection moved
// by keys and mouse, and a report line giving the selected character with its decimal and
// hexadecimal code. The window owns both views; the table tells the report of every change by
// the cmCharFocused broadcast to the window.
#pragma once

#include <cstdint>
#include <string>

#include "framework/windows/window.h"

// Broadcast by the table to its window; InfoPtr carries the selected code (0..255).
inline constexpr TCommand cmCharFocused = 1101;

class TAsciiTable : public TView {
  public:
    static constexpr int Columns = 32;
    static constexpr int Rows = 8;

    explicit TAsciiTable(const TRect& bounds);

    void Draw() override;
    TPalette GetPalette() const override;
    void HandleEvent(TEvent& event) override;

    // Selects `code`, clamped to 0..255, and tells the report.
    void Select(int code);
    int Selected() const { return Code; }

  private:
    int Code = 0;
};

class TAsciiReport : public TView {
  public:
    explicit TAsciiReport(const TRect& bounds);

    void Draw() override;
    TPalette GetPalette() const override;
    void HandleEvent(TEvent& event) override;

    // "Char: A Decimal:  65 Hex: 41" for the code shown.
    std::string Text() const;

  private:
    int Code = 0;
};

class TAsciiChart : public TWindow {
  public:
    // Titled "ASCII Chart" at (0,0)-(34,12); neither resizable nor zoomable.
    TAsciiChart();

    TPalette GetPalette() const override;

    TAsciiTable* Table = nullptr;
    TAsciiReport* Report = nullptr;
};
