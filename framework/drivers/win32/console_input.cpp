// Key records: navigation, function and editing keys go by virtual key; characters by their
// Unicode value turned into code page 437. Alt and Ctrl letters take the letter from the virtual
// key, since the character field then holds a control code or nothing. Right Alt with left Ctrl
// is AltGr and types its character plainly.
#include "framework/drivers/win32/console_input.h"

#include "framework/core/code_page_437.h"
#include "framework/drivers/key_mapping.h"

namespace {

std::uint8_t ModsOf(DWORD state) {
    std::uint8_t mods = 0;
    if (state & SHIFT_PRESSED)
        mods |= tmShift;
    if (state & (LEFT_CTRL_PRESSED | RIGHT_CTRL_PRESSED))
        mods |= tmCtrl;
    if (state & (LEFT_ALT_PRESSED | RIGHT_ALT_PRESSED))
        mods |= tmAlt;
    return mods;
}

bool NamedKey(WORD vk, TTermKeyPress& press) {
    switch (vk) {
        case VK_UP:
            press.Key = TTermKey::Up;
            return true;
        case VK_DOWN:
            press.Key = TTermKey::Down;
            return true;
        case VK_LEFT:
            press.Key = TTermKey::Left;
            return true;
        case VK_RIGHT:
            press.Key = TTermKey::Right;
            return true;
        case VK_HOME:
            press.Key = TTermKey::Home;
            return true;
        case VK_END:
            press.Key = TTermKey::End;
            return true;
        case VK_PRIOR:
            press.Key = TTermKey::PgUp;
            return true;
        case VK_NEXT:
            press.Key = TTermKey::PgDn;
            return true;
        case VK_INSERT:
            press.Key = TTermKey::Ins;
            return true;
        case VK_DELETE:
            press.Key = TTermKey::Del;
            return true;
        case VK_TAB:
            press.Key = TTermKey::Tab;
            return true;
        case VK_RETURN:
            press.Key = TTermKey::Enter;
            return true;
        case VK_BACK:
            press.Key = TTermKey::Back;
            return true;
        case VK_ESCAPE:
            press.Key = TTermKey::Esc;
            return true;
        default:
            break;
    }
    if (vk >= VK_F1 && vk <= VK_F12) {
        press.Key = TTermKey::Function;
        press.Number = static_cast<std::uint8_t>(vk - VK_F1 + 1);
        return true;
    }
    return false;
}

bool IsModifierKey(WORD vk) {
    switch (vk) {
        case VK_SHIFT:
        case VK_CONTROL:
        case VK_MENU:
        case VK_LSHIFT:
        case VK_RSHIFT:
        case VK_LCONTROL:
        case VK_RCONTROL:
        case VK_LMENU:
        case VK_RMENU:
        case VK_CAPITAL:
        case VK_NUMLOCK:
        case VK_SCROLL:
        case VK_LWIN:
        case VK_RWIN:
            return true;
        default:
            return false;
    }
}

}  // namespace

bool MapKeyRecord(const KEY_EVENT_RECORD& record, TEvent& event) {
    const WORD vk = record.wVirtualKeyCode;
    const wchar_t ch = record.uChar.UnicodeChar;
    // A character typed as Alt + digits on the number pad arrives with the release of Alt.
    if (!record.bKeyDown && !(vk == VK_MENU && ch != 0))
        return false;
    const DWORD state = record.dwControlKeyState;
    const bool altGr = (state & RIGHT_ALT_PRESSED) && (state & LEFT_CTRL_PRESSED) && ch >= L' ';
    std::uint8_t mods = altGr ? static_cast<std::uint8_t>(ModsOf(state) & tmShift) : ModsOf(state);
    if (vk == VK_MENU)
        mods = 0;

    TTermKeyPress press;
    press.Mods = mods;
    if (NamedKey(vk, press)) {
        event = MapKey(press);
        return true;
    }
    if (IsModifierKey(vk) && ch == 0)
        return false;
    if ((mods & (tmAlt | tmCtrl)) && ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9'))) {
        press.Key = TTermKey::Char;
        press.Number = static_cast<std::uint8_t>(vk >= 'A' ? vk - 'A' + 'a' : vk);
        event = MapKey(press);
        return true;
    }
    if (ch == 0)
        return false;
    const int byte = ch < 0x20 ? static_cast<int>(ch) : cp437::FromUnicode(ch);
    if (byte <= 0)
        return false;
    if (mods & (tmAlt | tmCtrl)) {
        press.Key = TTermKey::Char;
        press.Number = static_cast<std::uint8_t>(byte);
        event = MapKey(press);
        return true;
    }
    // A plain character keeps the scan code of the key that typed it.
    const auto scan = static_cast<std::uint8_t>(record.wVirtualScanCode);
    event = TEvent::Key(static_cast<TKeyCode>((scan << 8) | byte), ControlKeyStateOf(mods));
    return true;
}

bool TConsoleMouse::Map(const MOUSE_EVENT_RECORD& record, COORD origin, TEvent& event) {
    std::uint8_t buttons = 0;
    if (record.dwButtonState & FROM_LEFT_1ST_BUTTON_PRESSED)
        buttons |= mbLeftButton;
    if (record.dwButtonState & RIGHTMOST_BUTTON_PRESSED)
        buttons |= mbRightButton;
    if (record.dwButtonState & FROM_LEFT_2ND_BUTTON_PRESSED)
        buttons |= mbMiddleButton;
    const TPoint where{record.dwMousePosition.X - origin.X, record.dwMousePosition.Y - origin.Y};

    event = TEvent();
    event.Mouse.Where = where;
    event.Mouse.ControlKeyState = ControlKeyStateOf(ModsOf(record.dwControlKeyState));
    if (record.dwEventFlags & MOUSE_WHEELED) {
        // The high word is the signed distance; away from the user is up.
        const auto delta = static_cast<short>(HIWORD(record.dwButtonState));
        event.What = evMouseWheel;
        event.Mouse.Wheel = delta > 0 ? mwUp : mwDown;
        event.Mouse.Buttons = Held;
        return delta != 0;
    }
    if (record.dwEventFlags & MOUSE_HWHEELED)
        return false;

    const std::uint8_t before = Held;
    Held = buttons;
    event.Mouse.Buttons = buttons;
    if (buttons & ~before) {
        event.What = evMouseDown;
        event.Mouse.Double = (record.dwEventFlags & DOUBLE_CLICK) != 0;
    } else if (before & ~buttons) {
        // As from the terminal: a release reports the buttons still held.
        event.What = evMouseUp;
    } else {
        // Moves within one cell are reported by the console but are nothing to the framework.
        if (where == Last)
            return false;
        event.What = evMouseMove;
    }
    Last = where;
    return true;
}
