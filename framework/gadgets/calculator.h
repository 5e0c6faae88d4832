// TCalculator: the desk calculator, a non-modal dialog with a display on top and twenty buttons
// below it. The dialog owns its display and buttons; the arithmetic lives in its TCalcEngine.
// Keys typed anywhere in the dialog and clicks on the buttons go to the engine alike.
#pragma once

#include <array>

#include "framework/dialogs/button.h"
#include "framework/dialogs/dialog.h"
#include "framework/gadgets/calc_engine.h"

// Broadcast by the calculator's buttons to the dialog; InfoPtr is the button.
inline constexpr TCommand cmCalcButton = 1100;

// The display: the engine's text right-aligned, in the calculator display colour.
class TCalcDisplay : public TView {
  public:
    TCalcDisplay(const TRect& bounds, const TCalcEngine& engine);

    void Draw() override;
    TPalette GetPalette() const override;

  private:
    const TCalcEngine& Engine;
};

class TCalculator : public TDialog {
  public:
    static constexpr int ButtonCount = 20;

    // Titled "Calculator" at (5,3)-(29,18).
    TCalculator();

    TPalette GetPalette() const override;
    void HandleEvent(TEvent& event) override;

    const TCalcEngine& Engine() const { return Calc; }
    TCalcDisplay* Display = nullptr;
    std::array<TButton*, ButtonCount> Buttons{};

  private:
    // Passes one key to the engine and shows the result.
    void Press(char key);

    TCalcEngine Calc;
};
