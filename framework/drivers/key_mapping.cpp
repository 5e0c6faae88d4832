// Translation of terminal key presses to PC key codes. The tables follow the PC BIOS: Ctrl
// changes the navigation keys' scan codes, Shift only the shift state (the editor selects with
// it), Ins and Del have their own Shift and Ctrl codes.
#include "framework/drivers/key_mapping.h"

#include "framework/core/code_page_437.h"

namespace {

// Turns a terminal's key press into the event a PC keyboard would give. MapKey picks the code by
// kind of key, leaving characters to CharCode and navigation keys to NavCodes, then adds the shift
// state from ControlKeyStateOf. Modifiers that have no code of their own for a key therefore still
// reach the program through that state.
struct TNavCodes {
    TKeyCode Plain;
    TKeyCode Ctrl;
};

TNavCodes NavCodes(TTermKey key) {
    switch (key) {
        case TTermKey::Up:
            return {kbUp, kbCtrlUp};
        case TTermKey::Down:
            return {kbDown, kbCtrlDown};
        case TTermKey::Right:
            return {kbRight, kbCtrlRight};
        case TTermKey::Left:
            return {kbLeft, kbCtrlLeft};
        case TTermKey::Home:
            return {kbHome, kbCtrlHome};
        case TTermKey::End:
            return {kbEnd, kbCtrlEnd};
        case TTermKey::PgUp:
            return {kbPgUp, kbCtrlPgUp};
        case TTermKey::PgDn:
            return {kbPgDn, kbCtrlPgDn};
        default:
            // Keys that are not navigation keys get no code here; MapKey handles them before it
            // falls back to this table.
            return {kbNoKey, kbNoKey};
    }
}

// Scan code of a plain character key, 0 where the PC keyboard has no single key for it.
std::uint8_t ScanCodeOf(std::uint8_t ch) {
    if (ch >= 'a' && ch <= 'z')
        return LetterScanCodes[ch - 'a'];
    if (ch >= 'A' && ch <= 'Z')
        return LetterScanCodes[ch - 'A'];
    // The digit row starts at scan code 2, so '1' gives 0x02 and '9' gives 0x0A; '0' sits after
    // '9' and needs its own case.
    if (ch >= '1' && ch <= '9')
        return static_cast<std::uint8_t>(ch - '1' + 0x02);
    if (ch == '0')
        return 0x0B;
    if (ch == ' ')
        return 0x39;
    return 0;
}

// Only ASCII letters count, so accented code page 437 letters keep their plain code under Ctrl and
// Alt.
bool IsLetter(std::uint8_t ch) {
    return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z');
}

TKeyCode CharCode(std::uint8_t ch, std::uint8_t mods) {
    bool ctrl = (mods & tmCtrl) != 0;
    bool alt = (mods & tmAlt) != 0;
    if (IsLetter(ch)) {
        // Alt is tested first, so Ctrl-Alt with a letter gives the Alt code, with both modifiers
        // still in the event's state.
        if (alt)
            return AltLetter(static_cast<char>(ch));
        if (ctrl)
            return CtrlLetter(static_cast<char>(ch));
    }
    if (alt && ch >= '0' && ch <= '9')
        return AltDigit(ch - '0');
    if (ctrl) {
        // The control characters that are not letters, with their PC scan codes.
        switch (ch) {
            case '\\':
                // The scan code is in the high byte and the control character in the low one: the
                // terminal's byte 0x1C arrives as '\\' with Ctrl and leaves as 0x2B1C.
                return 0x2B1C;
            case ']':
                return 0x1B1D;
            case '^':
                return 0x071E;
            case '_':
                return 0x0C1F;
            case '[':
                return kbEsc;
            default:
                break;
        }
    }
    // '5' has scan code 0x06 and becomes 0x0635, while '+' has none and stays 0x002B. A character
    // without a code page 437 byte has number 0 and gets code 0, so only its Unicode identifies
    // it.
    return static_cast<TKeyCode>((ScanCodeOf(ch) << 8) | ch);
}

}  // namespace

std::uint16_t ControlKeyStateOf(std::uint8_t mods) {
    std::uint16_t state = 0;
    if (mods & tmShift)
        state |= kbShift;
    if (mods & tmCtrl)
        state |= kbCtrlShift;
    if (mods & tmAlt)
        state |= kbAltShift;
    return state;
}

TEvent MapKey(const TTermKeyPress& press) {
    bool shift = (press.Mods & tmShift) != 0;
    bool ctrl = (press.Mods & tmCtrl) != 0;
    bool alt = (press.Mods & tmAlt) != 0;
    TKeyCode code = kbNoKey;
    switch (press.Key) {
        case TTermKey::Char:
            code = CharCode(press.Number, press.Mods);
            break;
        case TTermKey::Function:
            code = FunctionKey(press.Number, shift, ctrl, alt);
            break;
        case TTermKey::Ins:
            // Ctrl wins over Shift: Ctrl-Shift-Ins gives kbCtrlIns, and Shift shows only in the
            // state.
            code = ctrl ? kbCtrlIns : shift ? kbShiftIns : kbIns;
            break;
        case TTermKey::Del:
            code = ctrl ? kbCtrlDel : shift ? kbShiftDel : kbDel;
            break;
        case TTermKey::Tab:
            code = shift ? kbShiftTab : kbTab;
            break;
        case TTermKey::Enter:
            code = ctrl ? kbCtrlEnter : kbEnter;
            break;
        case TTermKey::Back:
            code = alt ? kbAltBack : ctrl ? kbCtrlBack : kbBack;
            break;
        case TTermKey::Esc:
            code = kbEsc;
            break;
        default: {
            TNavCodes nav = NavCodes(press.Key);
            code = ctrl ? nav.Ctrl : nav.Plain;
            break;
        }
    }
    TEvent event = TEvent::Key(code, ControlKeyStateOf(press.Mods));
    // The press's own Unicode comes first, as number 0 says nothing about the character. Without
    // it, an ASCII byte is its own code point, and a higher byte such as 0x82 is looked up in the
    // code page table.
    if (press.Key == TTermKey::Char && !ctrl && !alt)
        event.KeyDown.Unicode = press.Unicode != 0    ? press.Unicode
                                : press.Number < 0x80 ? press.Number
                                                      : cp437::Glyphs[press.Number];
    return event;
}
