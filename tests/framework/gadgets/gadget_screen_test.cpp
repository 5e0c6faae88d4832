// The gadget windows on a running program: their frames and places, a calculation by keys and by
// mouse, a month paged across a year end, and the ASCII chart's readout after a few moves.
// The desktop starts at screen row 1, so a window at desktop (x, y) stands at screen (x, y + 1).
#include <gtest/gtest.h>

#include <functional>

#include "framework/gadgets/ascii_chart.h"
#include "framework/gadgets/calculator.h"
#include "framework/gadgets/calendar.h"
#include "tests/framework/gadgets/gadget_app.h"

namespace {

// Opens gadget windows in a headless program, plays events at them and compares rows and colours
// of the screen with drawn pictures. The screen is captured at the end of Play, so even an
// unchanged window needs Play({}) before the first look. Windows keep their state from one Play to
// the next within a test, so the steps build on each other and their order matters. Each test
// makes its own GadgetApp, which also fixes the calendar's today.
std::string Repeat(std::string_view s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i)
        out += s;
    return out;
}

struct TWindowCase {
    const char* Name;
    // A factory, not a window, because the window is to be built after the program of its case.
    std::function<std::unique_ptr<TWindow>()> Make;
    // Desktop coordinates, right and bottom edge exclusive: 5 to 29 is 24 cells.
    TRect Bounds;
    const char* TopRow;
};

TEST(GadgetWindows, OpenAtTheirPlaceWithTitleAndOnlyTheFrameIconsTheyAllow) {
    const TWindowCase cases[] = {
        {"calculator", [] { return std::make_unique<TCalculator>(); }, TRect(5, 3, 29, 18),
         "╔═[■]═ Calculator ═════╗"},
        {"calendar", [] { return std::make_unique<TCalendarWindow>(); }, TRect(1, 1, 23, 11),
         "╔═[■]═ Calendar ═════╗"},
        {"ASCII chart", [] { return std::make_unique<TAsciiChart>(); }, TRect(0, 0, 34, 12),
         "╔═[■]═════ ASCII Chart ══════════╗"},
    };
    for (const TWindowCase& c : cases) {
        SCOPED_TRACE(c.Name);
        GadgetApp app;
        TWindow* w = app.Open(c.Make());
        ASSERT_NE(w, nullptr);
        app.Play({});
        EXPECT_EQ(w->GetBounds(), c.Bounds);
        const TRect& b = c.Bounds;
        const int width = b.B.X - b.A.X;
        // No zoom icon on the top row, no resize corner at the bottom: neither can be used.
        EXPECT_EQ(app.Text(b.A.X, b.A.Y + 1, width), c.TopRow);
        // The last desktop row is B.Y - 1, which is screen row B.Y.
        EXPECT_EQ(app.Text(b.A.X, b.B.Y, width), "╚" + Repeat("═", width - 2) + "╝");
        EXPECT_EQ(w->Flags & (wfGrow | wfZoom), 0);
    }
}

// The calculator at desktop (5,3): its display at screen (8,6), button i's face at
// (7 + 5 * column + 2, 8 + 2 * row).
TPoint ButtonFace(int index) {
    // Buttons count from 0 row by row, four to a row: index 7 is column 3 of row 1, at (24, 10).
    return {7 + (index % 4) * 5 + 2, 8 + (index / 4) * 2};
}

TEST(CalculatorWindow, ShowsItsButtonsAndCalculatesFromTheKeyboard) {
    GadgetApp app;
    auto* calc = app.Open(std::make_unique<TCalculator>());
    ASSERT_NE(calc, nullptr);
    app.Play({});
    EXPECT_EQ(app.Text(5, 8, 24), "║   C ▄  ← ▄  % ▄  ± ▄ ║");
    // The lower half of the buttons' shadows; the faces are therefore two rows apart.
    EXPECT_EQ(app.Text(5, 9, 24), "║   ▀▀▀  ▀▀▀  ▀▀▀  ▀▀▀ ║");
    EXPECT_EQ(app.Text(5, 16, 24), "║   0 ▄  . ▄  = ▄  + ▄ ║");
    // Right-aligned with one blank behind: 16 blanks, the digit and the blank make 18 cells.
    EXPECT_EQ(app.Text(8, 6, 18), std::string(16, ' ') + "0 ");

    // The comma serves as a decimal point and Enter as the equals sign.
    app.Play({Char('0'), Char('.'), Char('1'), Char('+'), Char('0'), Char(','), Char('2'),
              Key(kbEnter)});
    EXPECT_EQ(app.Text(8, 6, 18), std::string(14, ' ') + "0.3 ");
    EXPECT_EQ(app.Attr(8, 6), 0x30) << "the calculator display colour";

    // Chained, left to right; Esc clears instead of closing the window.
    app.Play({Char('2'), Char('+'), Char('3'), Char('*'), Char('4'), Char('=')});
    // The first 2 began a new number instead of extending the 0.3 on display. Then 2 + 3 is 5, and
    // 5 * 4 is 20.
    EXPECT_EQ(app.Text(8, 6, 18), std::string(15, ' ') + "20 ");
    app.Play({Key(kbEsc)});
    EXPECT_EQ(app.Text(8, 6, 18), std::string(16, ' ') + "0 ");
    EXPECT_EQ(Desktop->Current, calc);
}

TEST(CalculatorWindow, ButtonsClickedWithTheMouse) {
    GadgetApp app;
    ASSERT_NE(app.Open(std::make_unique<TCalculator>()), nullptr);
    // The clicks wait in the driver's queue until Play runs the program, so Play itself gets no
    // events.
    for (int button : {4, 7, 16, 18})  // 7 / 0 =
        app.Driver->PushClick(ButtonFace(button));
    app.Play({});
    EXPECT_EQ(app.Text(8, 6, 18), std::string(12, ' ') + "Error ");
    // Only clear leaves the error; then 1 ± gives -1.
    for (int button : {13, 0, 12, 3})  // 2 C 1 ±
        app.Driver->PushClick(ButtonFace(button));
    app.Play({});
    EXPECT_EQ(app.Text(8, 6, 18), std::string(15, ' ') + "-1 ");
}

// The calendar at desktop (1,1): its month page at screen (2,3), 20 cells wide.
std::vector<std::string> CalendarRows(const GadgetApp& app) {
    std::vector<std::string> rows;
    // Title, weekday names and six weeks. Six are needed when a long month starts late in the
    // week, as January 2027 does on a Friday.
    for (int y = 3; y < 11; ++y)
        rows.push_back(app.Text(2, y, 20));
    return rows;
}

// Searches the same 20 by 8 cells that CalendarRows reads, so a missing colour means that no day
// of the page has it.
bool AnyCellIn(const GadgetApp& app, std::uint8_t attr) {
    for (int y = 3; y < 11; ++y) {
        for (int x = 2; x < 22; ++x) {
            if (app.Attr(x, y) == attr)
                return true;
        }
    }
    return false;
}

TEST(CalendarWindow, PagesFromDecemberIntoTheNextYearAndBack) {
    GadgetApp app(2026, 12, 22);
    ASSERT_NE(app.Open(std::make_unique<TCalendarWindow>()), nullptr);
    app.Play({});
    const std::vector<std::string> december = {
        "«  December 2026   »",  //
        "Su Mo Tu We Th Fr Sa",  //
        "       1  2  3  4  5",  //
        " 6  7  8  9 10 11 12",  //
        "13 14 15 16 17 18 19",  //
        "20 21 22 23 24 25 26",  //
        "27 28 29 30 31      ",  //
        "                    ",
    };
    EXPECT_EQ(CalendarRows(app), december);
    // Today, the 22nd, in its own colour; its neighbours in the normal one.
    EXPECT_EQ(app.Attr(8, 8), 0x4F);
    // A day takes two cells and a gap, so Tuesday starts at 2 + 2 * 3 = 8. The fourth week is row
    // 3 + 2 + 3 = 8.
    EXPECT_EQ(app.Attr(9, 8), 0x4F);
    // Monday the 21st, one day to the left.
    EXPECT_EQ(app.Attr(5, 8), 0x70);

    app.Play({Key(kbPgDn)});
    const std::vector<std::string> january = {
        "«   January 2027   »",  //
        "Su Mo Tu We Th Fr Sa",  //
        "                1  2",  //
        " 3  4  5  6  7  8  9",  //
        "10 11 12 13 14 15 16",  //
        "17 18 19 20 21 22 23",  //
        "24 25 26 27 28 29 30",  //
        "31                  ",
    };
    EXPECT_EQ(CalendarRows(app), january);
    EXPECT_FALSE(AnyCellIn(app, 0x4F)) << "today is not in January 2027";

    // Back in December the page must colour today again.
    app.Play({Char('-')});
    EXPECT_EQ(CalendarRows(app), december);
    EXPECT_TRUE(AnyCellIn(app, 0x4F));
}

// MouseAt has no parameter for the direction, so it is filled in afterwards.
TEvent Wheel(TPoint where, std::uint8_t direction) {
    TEvent e = TEvent::MouseAt(evMouseWheel, where, 0);
    e.Mouse.Wheel = direction;
    return e;
}

TEST(CalendarWindow, KeysAndMarksPageByMonthAndYear) {
    struct TStep {
        std::vector<TEvent> Events;
        const char* Title;
    };
    GadgetApp app(2024, 3, 1);
    ASSERT_NE(app.Open(std::make_unique<TCalendarWindow>()), nullptr);
    // Each title follows from the one before. Up goes back a month and Ctrl-PgUp a year, so two of
    // those lead from February 2024 to 2022. Plus, Right and Down each go one month ahead, to May.
    // The marks at columns 2 and 21 page back and ahead, and Home returns to the month of today.
    const TStep steps[] = {
        {{}, "«    March 2024    »"},
        {{Key(kbUp)}, "«  February 2024   »"},
        {{Key(kbCtrlPgUp), Key(kbCtrlPgUp)}, "«  February 2022   »"},
        {{Char('+'), Key(kbRight), Key(kbDown)}, "«     May 2022     »"},
        {{TEvent::MouseAt(evMouseDown, {2, 3}), TEvent::MouseAt(evMouseUp, {2, 3}, 0)},
         "«    April 2022    »"},
        {{TEvent::MouseAt(evMouseDown, {21, 3}), TEvent::MouseAt(evMouseUp, {21, 3}, 0),
          TEvent::MouseAt(evMouseDown, {21, 3}), TEvent::MouseAt(evMouseUp, {21, 3}, 0)},
         "«    June 2022     »"},
        {{Wheel({10, 6}, mwUp)}, "«     May 2022     »"},
        {{Key(kbHome)}, "«    March 2024    »"},
    };
    for (const TStep& step : steps) {
        app.Play(step.Events);
        EXPECT_EQ(app.Text(2, 3, 20), step.Title);
    }
    // February of a leap year ends on the 29th; of 1900 on the 28th.
    app.Play({Key(kbPgUp)});
    // PgUp leads from March to February 2024. The 1st is a Thursday, so the 25th opens the fifth
    // week, at row 3 + 2 + 4 = 9.
    EXPECT_EQ(app.Text(2, 9, 20), "25 26 27 28 29      ");
    auto* calendar = dynamic_cast<TCalendarWindow*>(Desktop->Current)->Calendar;
    // Sets the month directly instead of paging back 124 years. February 1900 starts on a Thursday
    // too, so the same row can be compared.
    calendar->ShowMonth(1900, 2);
    app.Play({});
    EXPECT_EQ(app.Text(2, 9, 20), "25 26 27 28         ");
}

// The ASCII chart at desktop (0,0): the table at screen (1,2), the report line at (1,11).
std::string Report(const GadgetApp& app) {
    return app.Text(1, 11, 32);
}

TEST(AsciiChartWindow, ReportsTheSelectionAfterKeysAndMouse) {
    GadgetApp app;
    ASSERT_NE(app.Open(std::make_unique<TAsciiChart>()), nullptr);
    app.Play({});
    // Each table row holds 32 codes. Screen row 2 starts with code 0, so row 3 starts with 32 and
    // row 9 with 224.
    EXPECT_EQ(app.Text(1, 3, 32), " !\"#$%&'()*+,-./0123456789:;<=>?");
    EXPECT_EQ(app.Text(1, 9, 32), "αßΓπΣσµτΦΘΩδ∞φε∩≡±≥≤⌠⌡÷≈°∙·√ⁿ²■\u00A0");
    EXPECT_EQ(Report(app), "  Char:   Decimal:   0 Hex: 00  ");

    app.Play({Key(kbDown), Key(kbDown), Key(kbRight)});
    // Two rows down and one cell right: 2 * 32 + 1 = 65, in the cell at (1 + 1, 2 + 2).
    EXPECT_EQ(Report(app), "  Char: A Decimal:  65 Hex: 41  ");
    EXPECT_EQ(app.Attr(2, 4), 0x2F) << "the selection colour";
    EXPECT_EQ(app.Attr(1, 4), 0x70) << "the grid colour";
    EXPECT_EQ(app.Driver->CursorAt(), (TPoint{2, 4}));

    struct TStep {
        std::vector<TEvent> Events;
        const char* Shown;
    };
    // The steps continue from each other. End goes to the end of the row, 96 + 31 = 127, and Right
    // from there to 128 in the next row. PgDn keeps column 0 and goes to the last row, 7 * 32 =
    // 224, where Down changes nothing. The drag to column 40 stops at the last cell of its row, 32
    // + 31 = 63. At codes 0 and 255 the arrows stay put.
    const TStep steps[] = {
        {{Char('z')}, "  Char: z Decimal: 122 Hex: 7A  "},
        {{Key(kbEnd)}, "  Char: ⌂ Decimal: 127 Hex: 7F  "},
        {{Key(kbRight), Key(kbPgDn)}, "  Char: α Decimal: 224 Hex: E0  "},
        {{Key(kbDown)}, "  Char: α Decimal: 224 Hex: E0  "},
        {{TEvent::MouseAt(evMouseDown, {2, 9}), TEvent::MouseAt(evMouseUp, {2, 9}, 0)},
         "  Char: ß Decimal: 225 Hex: E1  "},
        // Dragged from the first cell down and right, and beyond the table's right edge.
        {{TEvent::MouseAt(evMouseDown, {1, 2}), TEvent::MouseAt(evMouseMove, {5, 3}),
          TEvent::MouseAt(evMouseMove, {40, 3}), TEvent::MouseAt(evMouseUp, {40, 3}, 0)},
         "  Char: ? Decimal:  63 Hex: 3F  "},
        {{Key(kbCtrlHome), Key(kbUp), Key(kbLeft)}, "  Char:   Decimal:   0 Hex: 00  "},
        {{Key(kbCtrlEnd), Key(kbRight)}, "  Char: \u00A0 Decimal: 255 Hex: FF  "},
    };
    for (const TStep& step : steps) {
        app.Play(step.Events);
        EXPECT_EQ(Report(app), step.Shown);
    }
}

TEST(GadgetWindows, EachOpensAsOneMoreIndependentWindow) {
    GadgetApp app;
    std::vector<TCalculator*> calcs;
    for (int i = 0; i < 3; ++i)
        calcs.push_back(app.Open(std::make_unique<TCalculator>()));
    // The keys reach the window opened last; the first calculator still shows its 0.
    app.Play({Char('4'), Char('2')});
    EXPECT_EQ(Desktop->Subviews().size(), 4u) << "the background and three calculators";
    EXPECT_EQ(calcs[2]->Engine().Text(17), "42");
    EXPECT_EQ(calcs[0]->Engine().Text(17), "0");
}

}  // namespace
