// TDosMouse: what the mouse driver's answers (int 33h function 3: the buttons, the position in
// pixels of its virtual screen, 8 a text cell) mean as the framework's mouse events. The DOS
// driver polls and hands every answer in; kept apart from the interrupt so that it is tested
// on every system.
#pragma once

#include <cstdint>

#include "framework/core/event.h"

class TDosMouse {
  public:
    // The event of one answer (BX the buttons, CX and DX the position) against the answers
    // before; false when nothing changed. A press and a release seen in the same answer come
    // as two events: the release now, the press with the next answer.
    bool Decode(std::uint16_t buttons, std::uint16_t x, std::uint16_t y, std::uint16_t shift,
                TEvent& event);

  private:
    std::uint8_t Buttons = 0;
    TPoint At{};
};
