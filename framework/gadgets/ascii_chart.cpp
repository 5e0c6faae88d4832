// The ASCII chart: drawing the table and the report, moving the selection.
#include "framework/gadgets/ascii_chart.h"

#include <cstdio>
#include <memory>
#include <string_view>

#include "framework/core/group.h"

namespace {

// The grey window's eight roles, then the chart's grid and selection colours.
constexpr std::string_view AsciiChartPalette = "\x18\x19\x1A\x1B\x1C\x1D\x1E\x1F\x44\x45";

// 32 * 8 - 1 = 255.
constexpr int LastCode = TAsciiTable::Columns * TAsciiTable::Rows - 1;

// Packs the code into the pointer itself. It is no address and must not be dereferenced;
// TAsciiReport::HandleEvent casts it back.
void* CodeInfo(int code) {
    return reinterpret_cast<void*>(static_cast<std::intptr_t>(code));
}

}  // namespace

TAsciiTable::TAsciiTable(const TRect& bounds) : TView(bounds) {
    Options |= ofSelectable;
    ShowCursor();
}

// Entries 9 and 10 of the window's palette, the two that AsciiChartPalette adds after the eight
// window roles.
TPalette TAsciiTable::GetPalette() const {
    return "\x09\x0A";
}

void TAsciiTable::Draw() {
    auto grid = static_cast<std::uint8_t>(GetColor(1));
    auto selection = static_cast<std::uint8_t>(GetColor(2));
    TDrawBuffer b;
    // Rows and columns beyond the table stay blank if the view is larger than 32 by 8.
    for (int y = 0; y < Size.Y; ++y) {
        b.MoveChar(0, ' ', grid, Size.X);
        // PutChar, not MoveChar: character 0 is a glyph here, not "keep the cell".
        for (int x = 0; x < Columns && x < Size.X && y < Rows; ++x) {
            int code = y * Columns + x;
            b.PutChar(x, static_cast<char>(code));
            if (code == Code)
                b.PutAttribute(x, selection);
        }
        WriteLine(0, y, Size.X, 1, b);
    }
}

// Every change of selection comes through here, which keeps the cursor, the picture and the report
// in step. Code 65 puts the cursor at column 1, row 2. The broadcast goes out even if the code is
// unchanged, and the report has handled it by the time this returns.
void TAsciiTable::Select(int code) {
    Code = code < 0 ? 0 : code > LastCode ? LastCode : code;
    SetCursor(Code % Columns, Code / Columns);
    DrawView();
    // Without an owner there is nobody to tell, but the selection still changes.
    if (Owner != nullptr) {
        TEvent e = TEvent::Broadcast(cmCharFocused, CodeInfo(Code));
        Owner->HandleEvent(e);
    }
}

void TAsciiTable::HandleEvent(TEvent& event) {
    TView::HandleEvent(event);
    if (event.What == evMouseDown) {
        // The selection follows the mouse until the button is released, kept inside the table.
        do {
            TPoint p = MakeLocal(event.Mouse.Where);
            int x = p.X < 0 ? 0 : p.X >= Columns ? Columns - 1 : p.X;
            int y = p.Y < 0 ? 0 : p.Y >= Rows ? Rows - 1 : p.Y;
            // Moves within one cell cause no redraw or broadcast.
            if (y * Columns + x != Code)
                Select(y * Columns + x);
        } while (MouseEvent(event, evMouseMove));
        ClearEvent(event);
    } else if (event.What == evKeyDown) {
        switch (event.KeyDown.KeyCode) {
            case kbLeft:
                // Left and Right run on across row ends, from 32 to 31 for example; Select's clamp
                // stops them at 0 and 255.
                Select(Code - 1);
                break;
            case kbRight:
                Select(Code + 1);
                break;
            case kbUp:
                // Tested here because the clamp would change the column: Up from 5 gives -27 and
                // would land on 0.
                if (Code >= Columns)
                    Select(Code - Columns);
                break;
            case kbDown:
                if (Code + Columns <= LastCode)
                    Select(Code + Columns);
                break;
            case kbHome:
                // From 70, in column 6, Home gives 64 and End gives 95.
                Select(Code - Code % Columns);
                break;
            case kbEnd:
                Select(Code - Code % Columns + Columns - 1);
                break;
            case kbPgUp:
                // The column is kept: from 70, PgUp gives 6 and PgDn gives 255 - 32 + 1 + 6 = 230.
                Select(Code % Columns);
                break;
            case kbPgDn:
                Select(LastCode - Columns + 1 + Code % Columns);
                break;
            case kbCtrlHome:
                Select(0);
                break;
            case kbCtrlEnd:
                Select(LastCode);
                break;
            default:
                // A typed character selects itself; control codes stay with the window (Tab,
                // Enter, Esc).
                if (event.KeyDown.CharCode() >= 0x20 &&
                    !(event.KeyDown.ControlKeyState & (kbCtrlShift | kbAltShift))) {
                    Select(event.KeyDown.CharCode());
                    break;
                }
                // Returns before ClearEvent, so the key remains available to others.
                return;
        }
        ClearEvent(event);
    }
}

TAsciiReport::TAsciiReport(const TRect& bounds) : TView(bounds) {
    // Lets the window's broadcasts through to this view, which needs cmCharFocused to follow the
    // table.
    EventMask |= evBroadcast;
}

TPalette TAsciiReport::GetPalette() const {
    return "\x09";
}

std::string TAsciiReport::Text() const {
    // The character goes in by itself: through %c, character 0 would end the text.
    char codes[32];
    // The codes take 21 characters and the closing zero, well within the buffer. For 65 they read
    // " Decimal:  65 Hex: 41".
    std::snprintf(codes, sizeof codes, " Decimal: %3d Hex: %02X", Code, Code);
    std::string text = "Char: ";
    text.push_back(static_cast<char>(Code));
    return text + codes;
}

void TAsciiReport::Draw() {
    auto color = static_cast<std::uint8_t>(GetColor(1));
    std::string text = Text();
    TDrawBuffer b;
    b.MoveChar(0, ' ', color, Size.X);
    // The text is 28 characters long, so in the chart's 32 columns it starts at 2. In a narrower
    // view it starts at 0 and loses its end, not its beginning.
    int x = (Size.X - static_cast<int>(text.size())) / 2;
    b.MoveStr(x < 0 ? 0 : x, text, color);
    WriteLine(0, 0, Size.X, 1, b);
}

void TAsciiReport::HandleEvent(TEvent& event) {
    TView::HandleEvent(event);
    if (event.What == evBroadcast && event.Message.Command == cmCharFocused) {
        Code = static_cast<int>(reinterpret_cast<std::intptr_t>(event.Message.InfoPtr));
        DrawView();
    }
}

TAsciiChart::TAsciiChart() : TWindow(TRect(0, 0, 34, 12), "ASCII Chart", wnNoNumber) {
    Flags &= static_cast<std::uint8_t>(~(wfGrow | wfZoom));
    GrowMode = 0;
    Palette = wpGrayWindow;
    // The window takes ownership; Table and Report are plain pointers to views it holds.
    Table = Insert(std::make_unique<TAsciiTable>(TRect(1, 1, 33, 9)));
    Report = Insert(std::make_unique<TAsciiReport>(TRect(1, 10, 33, 11)));
    // Comes after both inserts, so that the report is already in the window when the first
    // broadcast is sent.
    Table->Select(0);
}

TPalette TAsciiChart::GetPalette() const {
    return AsciiChartPalette;
}
