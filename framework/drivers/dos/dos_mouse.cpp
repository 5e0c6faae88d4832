// The mouse driver's answers turned into down, up and move events.
#include "framework/drivers/dos/dos_mouse.h"

namespace {

// Turns polled mouse answers into events by comparing each with the buttons and cell remembered
// from the one before.
constexpr int CellPixels = 8;
constexpr std::uint8_t ButtonBits = 7;  // left, right, middle

}  // namespace

bool TDosMouse::Decode(std::uint16_t buttons, std::uint16_t x, std::uint16_t y, std::uint16_t shift,
                       TEvent& event) {
    const std::uint8_t now = static_cast<std::uint8_t>(buttons & ButtonBits);
    const TPoint where{x / CellPixels, y / CellPixels};
    if (now == Buttons && where.X == At.X && where.Y == At.Y)
        return false;
    const std::uint8_t released = static_cast<std::uint8_t>(Buttons & ~now);
    const std::uint8_t pressed = static_cast<std::uint8_t>(now & ~Buttons);
    if (released != 0) {
        event = TEvent::MouseAt(evMouseUp, where, Buttons);
        // Clears only the released buttons, so a new press still differs next time: from 1 to 2,
        // this answer gives the release and leaves 0, and the next one gives the press.
        Buttons = static_cast<std::uint8_t>(Buttons & now);
    } else {
        event = TEvent::MouseAt(pressed != 0 ? evMouseDown : evMouseMove, where, now);
        Buttons = now;
    }
    event.Mouse.ControlKeyState = shift;
    At = where;
    return true;
}
