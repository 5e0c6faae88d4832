// TButton: a push button with a tilde hot letter and a half-block shadow. Pressing it (Space or
// Enter while focused, Alt+hot letter, the bare hot letter when no input line took the key,
// or a mouse click released over it) sends its command to the program, or broadcasts it to
// the dialog with bfBroadcast. The bfDefault button answers Enter anywhere in the dialog
// (the cmDefault broadcast) unless another button has the focus; a button is disabled while
// its command is.
#pragma once

#include <cstdint>

#include "framework/core/view.h"

inline constexpr std::uint8_t bfNormal = 0x00;
inline constexpr std::uint8_t bfDefault = 0x01;
inline constexpr std::uint8_t bfLeftJust = 0x02;
inline constexpr std::uint8_t bfBroadcast = 0x04;

class TButton : public TView {
  public:
    TButton(const TRect& bounds, std::string_view title, TCommand command, std::uint8_t flags);

    void Draw() override;
    void DrawState(bool down);
    void HandleEvent(TEvent& event) override;
    void SetState(std::uint16_t state, bool enable) override;
    TPalette GetPalette() const override;
    void MakeDefault(bool enable);
    virtual void Press();

    ShortString Title;
    TCommand Command;
    std::uint8_t Flags;
    bool AmDefault;

  private:
    bool Down = false;
};
