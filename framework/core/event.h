// TEvent: what the event loop hands to views. Keyboard events carry the 16-bit key code and the
// shift state, mouse events a position in screen coordinates, command and broadcast events a
// command code with an optional pointer. A view that consumes an event clears it.
#pragma once

#include <cstdint>
#include <string_view>

#include "framework/core/keys.h"
#include "framework/core/rect.h"

inline constexpr std::uint16_t evNothing = 0x0000;
inline constexpr std::uint16_t evMouseDown = 0x0001;
inline constexpr std::uint16_t evMouseUp = 0x0002;
inline constexpr std::uint16_t evMouseMove = 0x0004;
inline constexpr std::uint16_t evMouseAuto = 0x0008;
inline constexpr std::uint16_t evKeyDown = 0x0010;
inline constexpr std::uint16_t evMouseWheel = 0x0020;
// Text the terminal pasted as a whole (bracketed paste): inserted as text, never read as keys.
inline constexpr std::uint16_t evPaste = 0x0040;
inline constexpr std::uint16_t evCommand = 0x0100;
inline constexpr std::uint16_t evBroadcast = 0x0200;

inline constexpr std::uint16_t evMouse = 0x002F;
inline constexpr std::uint16_t evKeyboard = 0x0050;
inline constexpr std::uint16_t evMessage = 0xFF00;

// Mouse buttons
inline constexpr std::uint8_t mbLeftButton = 0x01;
inline constexpr std::uint8_t mbRightButton = 0x02;
inline constexpr std::uint8_t mbMiddleButton = 0x04;

// Wheel directions
inline constexpr std::uint8_t mwUp = 0x01;
inline constexpr std::uint8_t mwDown = 0x02;

struct TKeyDownEvent {
    TKeyCode KeyCode = kbNoKey;
    std::uint16_t ControlKeyState = 0;
    // The typed character as Unicode, 0 for keys that type none. A character that code page 437
    // lacks comes with KeyCode kbNoKey and only this set.
    char32_t Unicode = 0;

    std::uint8_t CharCode() const { return static_cast<std::uint8_t>(KeyCode & 0xFF); }
};

struct TMouseEvent {
    TPoint Where;
    std::uint8_t Buttons = 0;
    std::uint8_t Wheel = 0;
    bool Double = false;
    std::uint16_t ControlKeyState = 0;
};

// Text with '\n' ending each line: UTF-8 as the terminal sent it when Utf8 is set, else code
// page 437 bytes. The text belongs to whoever produced the event (the driver) and stays valid
// until the next event is fetched.
struct TPasteEvent {
    std::string_view Text;
    bool Utf8 = false;
};

struct TMessageEvent {
    std::uint16_t Command = 0;
    void* InfoPtr = nullptr;
};

struct TEvent {
    std::uint16_t What = evNothing;
    TKeyDownEvent KeyDown;
    TMouseEvent Mouse;
    TMessageEvent Message;
    TPasteEvent Paste;

    static TEvent Key(TKeyCode code, std::uint16_t shiftState = 0) {
        TEvent e;
        e.What = evKeyDown;
        e.KeyDown = {code, shiftState};
        return e;
    }
    static TEvent Command(std::uint16_t command, void* info = nullptr) {
        TEvent e;
        e.What = evCommand;
        e.Message = {command, info};
        return e;
    }
    static TEvent Broadcast(std::uint16_t command, void* info = nullptr) {
        TEvent e;
        e.What = evBroadcast;
        e.Message = {command, info};
        return e;
    }
    static TEvent Pasted(std::string_view text, bool utf8 = false) {
        TEvent e;
        e.What = evPaste;
        e.Paste = {text, utf8};
        return e;
    }
    // A typed character: its code page 437 key code when it has one, else only the Unicode.
    static TEvent Typed(char32_t ch);
    static TEvent MouseAt(std::uint16_t what, TPoint where, std::uint8_t buttons = mbLeftButton) {
        TEvent e;
        e.What = what;
        e.Mouse.Where = where;
        e.Mouse.Buttons = buttons;
        return e;
    }
};
