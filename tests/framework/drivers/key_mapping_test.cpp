// Tests of MapKey: terminal key presses with modifiers to the PC key codes the menus, status
// line and editor bind.
#include "framework/drivers/key_mapping.h"

#include <gtest/gtest.h>

#include "tests/framework/drivers/decoder_test_support.h"

namespace {

// Runs a table of terminal key presses through MapKey and compares the key code and the shift
// state of each resulting event with the expected pair. The rows are independent of one another,
// so a new case can go anywhere in the table.
TEST(KeyMappingTest, PressesToPcCodes) {
    struct TCase {
        TTermKeyPress Press;
        TKeySeen Expected;
    };
    // Being constexpr lets a combination such as Ct | Sh, whose type is int, stand inside braces
    // even where the field is narrower.
    constexpr std::uint8_t Sh = tmShift, Ct = tmCtrl, Al = tmAlt;
    // Where modifiers meet, one picks the code and both stay in the state: Ctrl wins over Shift on
    // Del, Alt over Ctrl on 'k'. For plain characters the low byte is the character, so 'e' gives
    // 0x1265 with 0x65 below, while '#' has a zero high byte.
    const TCase cases[] = {
        {{TTermKey::Function, 1, 0}, {kbF1, 0}},
        {{TTermKey::Function, 10, 0}, {kbF10, 0}},
        {{TTermKey::Function, 1, Al}, {kbAltF1, kbAltShift}},
        {{TTermKey::Function, 3, Al}, {kbAltF3, kbAltShift}},
        {{TTermKey::Function, 4, Sh}, {kbShiftF4, kbShift}},
        {{TTermKey::Function, 5, Ct}, {kbCtrlF5, kbCtrlShift}},
        {{TTermKey::Function, 12, Ct}, {0x8A00, kbCtrlShift}},
        {{TTermKey::Del, 0, Sh}, {kbShiftDel, kbShift}},
        {{TTermKey::Del, 0, Ct | Sh}, {kbCtrlDel, kbCtrlShift | kbShift}},
        {{TTermKey::Ins, 0, Ct}, {kbCtrlIns, kbCtrlShift}},
        {{TTermKey::Ins, 0, Sh}, {kbShiftIns, kbShift}},
        {{TTermKey::Left, 0, Sh}, {kbLeft, kbShift}},
        {{TTermKey::Left, 0, Ct}, {kbCtrlLeft, kbCtrlShift}},
        {{TTermKey::PgDn, 0, Ct}, {kbCtrlPgDn, kbCtrlShift}},
        {{TTermKey::End, 0, Al}, {kbEnd, kbAltShift}},
        {{TTermKey::Tab, 0, Sh}, {kbShiftTab, kbShift}},
        {{TTermKey::Enter, 0, Ct}, {kbCtrlEnter, kbCtrlShift}},
        {{TTermKey::Back, 0, Ct}, {kbCtrlBack, kbCtrlShift}},
        {{TTermKey::Back, 0, Al}, {kbAltBack, kbAltShift}},
        {{TTermKey::Esc, 0, Al}, {kbEsc, kbAltShift}},
        {{TTermKey::Char, 'x', Al}, {kbAltX, kbAltShift}},
        {{TTermKey::Char, 'Q', Ct}, {CtrlLetter('Q'), kbCtrlShift}},
        {{TTermKey::Char, 'k', Ct | Al}, {AltLetter('K'), kbCtrlShift | kbAltShift}},
        {{TTermKey::Char, '0', Al}, {AltDigit(0), kbAltShift}},
        {{TTermKey::Char, ']', Ct}, {0x1B1D, kbCtrlShift}},
        {{TTermKey::Char, 'e', 0}, {0x1265, 0}},
        {{TTermKey::Char, '9', 0}, {0x0A39, 0}},
        {{TTermKey::Char, '#', 0}, {0x0023, 0}},
        {{TTermKey::Char, 0x84, 0}, {0x0084, 0}},
        {{TTermKey::Char, 0x84, Al}, {0x0084, kbAltShift}},
    };
    for (const TCase& c : cases) {
        TEvent e = MapKey(c.Press);
        EXPECT_EQ(e.What, evKeyDown);
        // The extra parentheses keep the macro from splitting its arguments at the comma inside
        // the braces.
        EXPECT_EQ((TKeySeen{e.KeyDown.KeyCode, e.KeyDown.ControlKeyState}), c.Expected)
            << "key " << int(c.Press.Key) << " number " << int(c.Press.Number) << " mods "
            << int(c.Press.Mods);
    }
}

}  // namespace
