// TTermKeyPress and MapKey: the key model both drivers share. A key as a driver names it (a
// navigation key, a function key by number, a character) with xterm's modifier bits, and its
// translation to the framework's 16-bit PC key code with the shift state. Pure; the terminal's
// decoder and the Windows console's record mapping produce the presses, MapKey the events.
#pragma once

#include <cstdint>

#include "framework/core/event.h"

enum class TTermKey : std::uint8_t {
    Char,      // Number holds the code page 437 byte (0 when it has none), Unicode the character
    Function,  // Number holds 1..12
    Up,
    Down,
    Right,
    Left,
    Home,
    End,
    PgUp,
    PgDn,
    Ins,
    Del,
    Tab,
    Enter,
    Back,
    Esc,
};

// Modifier bits as xterm counts them (its parameter is 1 + these bits).
inline constexpr std::uint8_t tmShift = 0x01;
inline constexpr std::uint8_t tmAlt = 0x02;
inline constexpr std::uint8_t tmCtrl = 0x04;

struct TTermKeyPress {
    TTermKey Key = TTermKey::Char;
    std::uint8_t Number = 0;
    std::uint8_t Mods = 0;
    char32_t Unicode = 0;

    friend bool operator==(const TTermKeyPress&, const TTermKeyPress&) = default;
};

// The shift state the framework sees for xterm modifier bits.
std::uint16_t ControlKeyStateOf(std::uint8_t mods);

// The key event for a press: Ctrl and Alt letters and the Ctrl/Shift navigation and function
// keys get the PC's own codes; other modified keys keep their code with the state set. A
// character typed without Ctrl or Alt also carries its Unicode.
TEvent MapKey(const TTermKeyPress& press);
