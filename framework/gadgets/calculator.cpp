// The calculator dialog: its layout, the keyboard map and the buttons' broadcasts.
#include "framework/gadgets/calculator.h"

#include <memory>

#include "framework/core/code_page_437.h"

namespace {

// Roles 1..32 are the dialog's; role 33 is the calculator display of the application palette.
constexpr char CalculatorPaletteData[] =
    "\x20\x21\x22\x23\x24\x25\x26\x27\x28\x29\x2A\x2B\x2C\x2D\x2E\x2F"
    "\x30\x31\x32\x33\x34\x35\x36\x37\x38\x39\x3A\x3B\x3C\x3D\x3E\x3F"
    "\x40";

struct TCalcKey {
    std::string_view Title;
    char Key;
};

// Row by row, as the buttons stand; the key is what the engine gets for a press.
constexpr std::array<TCalcKey, TCalculator::ButtonCount> CalcKeys = {{
    {"C", 'C'}, {"←"_cp, '\b'}, {"%", '%'}, {"±"_cp, '_'},  //
    {"7", '7'}, {"8", '8'},     {"9", '9'}, {"/", '/'},     //
    {"4", '4'}, {"5", '5'},     {"6", '6'}, {"*", '*'},     //
    {"1", '1'}, {"2", '2'},     {"3", '3'}, {"-", '-'},     //
    {"0", '0'}, {".", '.'},     {"=", '='}, {"+", '+'},     //
}};

constexpr int ButtonWidth = 5;
constexpr int ButtonHeight = 2;

// The engine's key for a keyboard event, or 0.
char KeyFor(const TKeyDownEvent& key) {
    switch (key.KeyCode) {
        case kbEnter:
            return '=';
        case kbEsc:
        case kbDel:
            return 'C';
        case kbBack:
            return '\b';
        default:
            break;
    }
    char ch = static_cast<char>(key.CharCode());
    switch (ch) {
        case ',':
            return '.';
        case 'c':
            return 'C';
        case ':':
            return '/';
        case '0':
        case '1':
        case '2':
        case '3':
        case '4':
        case '5':
        case '6':
        case '7':
        case '8':
        case '9':
        case '.':
        case '+':
        case '-':
        case '*':
        case '/':
        case '%':
        case '=':
        case 'C':
        case '_':
            return ch;
        default:
            return 0;
    }
}

}  // namespace

TCalcDisplay::TCalcDisplay(const TRect& bounds, const TCalcEngine& engine)
    : TView(bounds), Engine(engine) {}

TPalette TCalcDisplay::GetPalette() const {
    return "\x21";
}

void TCalcDisplay::Draw() {
    auto color = static_cast<std::uint8_t>(GetColor(1));
    // One blank stays free on the right, as on a pocket calculator's glass.
    std::string text = Engine.Text(Size.X - 1);
    TDrawBuffer b;
    b.MoveChar(0, ' ', color, Size.X);
    b.MoveStr(Size.X - 1 - static_cast<int>(text.size()), text, color);
    WriteLine(0, 0, Size.X, 1, b);
}

TCalculator::TCalculator() : TDialog(TRect(5, 3, 29, 18), "Calculator") {
    Display = Insert(std::make_unique<TCalcDisplay>(TRect(3, 2, 21, 3), Calc));
    for (int i = 0; i < ButtonCount; ++i) {
        int x = (i % 4) * ButtonWidth + 2;
        int y = (i / 4) * ButtonHeight + 4;
        auto button = std::make_unique<TButton>(TRect(x, y, x + ButtonWidth, y + ButtonHeight),
                                                CalcKeys[static_cast<std::size_t>(i)].Title,
                                                cmCalcButton, bfBroadcast);
        // Keys go to the dialog as a whole, so no button ever holds the focus.
        button->Options &= static_cast<std::uint16_t>(~ofSelectable);
        Buttons[static_cast<std::size_t>(i)] = Insert(std::move(button));
    }
}

TPalette TCalculator::GetPalette() const {
    return TPalette(CalculatorPaletteData, sizeof CalculatorPaletteData - 1);
}

void TCalculator::Press(char key) {
    Calc.Press(key);
    Display->DrawView();
}

void TCalculator::HandleEvent(TEvent& event) {
    // Before the dialog's own keys: Esc and Enter mean clear and equals here.
    if (event.What == evKeyDown &&
        (event.KeyDown.ControlKeyState & (kbCtrlShift | kbAltShift)) == 0) {
        if (char key = KeyFor(event.KeyDown)) {
            Press(key);
            ClearEvent(event);
            return;
        }
    }
    if (event.What == evBroadcast && event.Message.Command == cmCalcButton) {
        for (std::size_t i = 0; i < Buttons.size(); ++i) {
            if (Buttons[i] == event.Message.InfoPtr) {
                Press(CalcKeys[i].Key);
                ClearEvent(event);
                return;
            }
        }
    }
    TDialog::HandleEvent(event);
}
