// Key codes as the framework sees them: 16 bits, the PC scan code in the high byte and the
// character in the low byte (0 for function and Alt keys), e.g. F1 0x3B00, Alt-X 0x2D00,
// Esc 0x011B. Drivers translate whatever the terminal or console sends into these codes, and
// report Shift, Ctrl and Alt in the event's ControlKeyState.
#pragma once

#include <cstdint>

using TKeyCode = std::uint16_t;

// Shift states
inline constexpr std::uint16_t kbRightShift = 0x0001;
inline constexpr std::uint16_t kbLeftShift = 0x0002;
inline constexpr std::uint16_t kbShift = 0x0003;
inline constexpr std::uint16_t kbCtrlShift = 0x0004;
inline constexpr std::uint16_t kbAltShift = 0x0008;

inline constexpr TKeyCode kbNoKey = 0x0000;

inline constexpr TKeyCode kbEsc = 0x011B;
inline constexpr TKeyCode kbBack = 0x0E08;
inline constexpr TKeyCode kbTab = 0x0F09;
inline constexpr TKeyCode kbShiftTab = 0x0F00;
inline constexpr TKeyCode kbEnter = 0x1C0D;
inline constexpr TKeyCode kbCtrlEnter = 0x1C0A;
inline constexpr TKeyCode kbCtrlBack = 0x0E7F;
inline constexpr TKeyCode kbSpace = 0x3920;

inline constexpr TKeyCode kbUp = 0x4800;
inline constexpr TKeyCode kbDown = 0x5000;
inline constexpr TKeyCode kbLeft = 0x4B00;
inline constexpr TKeyCode kbRight = 0x4D00;
inline constexpr TKeyCode kbHome = 0x4700;
inline constexpr TKeyCode kbEnd = 0x4F00;
inline constexpr TKeyCode kbPgUp = 0x4900;
inline constexpr TKeyCode kbPgDn = 0x5100;
inline constexpr TKeyCode kbIns = 0x5200;
inline constexpr TKeyCode kbDel = 0x5300;

inline constexpr TKeyCode kbCtrlLeft = 0x7300;
inline constexpr TKeyCode kbCtrlRight = 0x7400;
inline constexpr TKeyCode kbCtrlUp = 0x8D00;
inline constexpr TKeyCode kbCtrlDown = 0x9100;
inline constexpr TKeyCode kbCtrlHome = 0x7700;
inline constexpr TKeyCode kbCtrlEnd = 0x7500;
inline constexpr TKeyCode kbCtrlPgUp = 0x8400;
inline constexpr TKeyCode kbCtrlPgDn = 0x7600;
inline constexpr TKeyCode kbCtrlIns = 0x0400;
inline constexpr TKeyCode kbCtrlDel = 0x0600;
inline constexpr TKeyCode kbShiftIns = 0x0500;
inline constexpr TKeyCode kbShiftDel = 0x0700;
inline constexpr TKeyCode kbAltBack = 0x0800;

inline constexpr TKeyCode kbF1 = 0x3B00;
inline constexpr TKeyCode kbF2 = 0x3C00;
inline constexpr TKeyCode kbF3 = 0x3D00;
inline constexpr TKeyCode kbF4 = 0x3E00;
inline constexpr TKeyCode kbF5 = 0x3F00;
inline constexpr TKeyCode kbF6 = 0x4000;
inline constexpr TKeyCode kbF7 = 0x4100;
inline constexpr TKeyCode kbF8 = 0x4200;
inline constexpr TKeyCode kbF9 = 0x4300;
inline constexpr TKeyCode kbF10 = 0x4400;
inline constexpr TKeyCode kbF11 = 0x8500;
inline constexpr TKeyCode kbF12 = 0x8600;

// Shift-F1..F10 0x5400.., Ctrl-F1..F10 0x5E00.., Alt-F1..F10 0x6800..
inline constexpr TKeyCode kbShiftF1 = 0x5400;
inline constexpr TKeyCode kbShiftF4 = 0x5700;
inline constexpr TKeyCode kbShiftF5 = 0x5800;
inline constexpr TKeyCode kbShiftF6 = 0x5900;
inline constexpr TKeyCode kbShiftF8 = 0x5B00;
inline constexpr TKeyCode kbShiftF9 = 0x5C00;
inline constexpr TKeyCode kbCtrlF1 = 0x5E00;
inline constexpr TKeyCode kbCtrlF2 = 0x5F00;
inline constexpr TKeyCode kbCtrlF5 = 0x6200;
inline constexpr TKeyCode kbAltF1 = 0x6800;
inline constexpr TKeyCode kbAltF3 = 0x6A00;
inline constexpr TKeyCode kbShiftF11 = 0x8700;
inline constexpr TKeyCode kbCtrlF11 = 0x8900;
inline constexpr TKeyCode kbAltF11 = 0x8B00;

// Function key n (1..12) with modifiers, in the PC's numbering.
constexpr TKeyCode FunctionKey(int n, bool shift, bool ctrl, bool alt) {
    if (n >= 11) {
        int base = alt ? 0x8B : ctrl ? 0x89 : shift ? 0x87 : 0x85;
        return static_cast<TKeyCode>((base + n - 11) << 8);
    }
    int base = alt ? 0x68 : ctrl ? 0x5E : shift ? 0x54 : 0x3B;
    return static_cast<TKeyCode>((base + n - 1) << 8);
}

// Scan codes of the letters A..Z on the PC keyboard.
inline constexpr std::uint8_t LetterScanCodes[26] = {
    0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32,
    0x31, 0x18, 0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};

// Scan codes of the digits 1..9, 0 (Alt-1 is 0x7800 .. Alt-0 0x8100 on the PC).
inline constexpr TKeyCode AltDigit(int digit) {
    return static_cast<TKeyCode>((digit == 0 ? 0x81 : 0x77 + digit) << 8);
}

// Alt-letter: scan code, no character (Alt-A 0x1E00, Alt-X 0x2D00).
constexpr TKeyCode AltLetter(char letter) {
    int i = (letter >= 'a' ? letter - 'a' : letter - 'A');
    return static_cast<TKeyCode>(LetterScanCodes[i] << 8);
}

// Ctrl-letter: scan code and the control character (Ctrl-Y 0x1519).
constexpr TKeyCode CtrlLetter(char letter) {
    int i = (letter >= 'a' ? letter - 'a' : letter - 'A');
    return static_cast<TKeyCode>((LetterScanCodes[i] << 8) | (i + 1));
}

inline constexpr TKeyCode kbAltX = AltLetter('X');
inline constexpr TKeyCode kbAltF = AltLetter('F');
inline constexpr TKeyCode kbAltG = AltLetter('G');

// The letter an Alt key stands for, or 0 when the code is not an Alt-letter.
constexpr char GetAltChar(TKeyCode code) {
    if ((code & 0xFF) != 0)
        return 0;
    auto scan = static_cast<std::uint8_t>(code >> 8);
    for (int i = 0; i < 26; ++i) {
        if (LetterScanCodes[i] == scan)
            return static_cast<char>('A' + i);
    }
    return 0;
}

// The Alt key for a letter, or kbNoKey for anything else.
constexpr TKeyCode GetAltCode(char ch) {
    if (ch >= 'a' && ch <= 'z')
        return AltLetter(ch);
    if (ch >= 'A' && ch <= 'Z')
        return AltLetter(ch);
    return kbNoKey;
}
