// The calendar: date arithmetic, the month page and the paging keys.
#include "framework/gadgets/calendar.h"

#include <array>
#include <cstdio>
#include <memory>
#include <string_view>

#include "framework/host/host.h"

namespace {

// The grey window's eight roles, then calendar normal and calendar today.
constexpr std::string_view CalendarWindowPalette = "\x18\x19\x1A\x1B\x1C\x1D\x1E\x1F\x42\x43";

// Indexed by month minus one. The entries are string literals, so data() is zero-terminated, as
// the %s in Draw needs.
constexpr std::array<std::string_view, 12> MonthNames = {
    "January", "February", "March",     "April",   "May",      "June",
    "July",    "August",   "September", "October", "November", "December"};

// The names start every DayWidth columns, Sunday first, to stand above the day numbers and agree
// with DayOfWeek's 0 for Sunday.
constexpr std::string_view WeekdayHeader = "Su Mo Tu We Th Fr Sa";
constexpr char PreviousMark = '\xAE';  // «
constexpr char NextMark = '\xAF';      // »
// Each day takes three columns: two for the number, one blank.
constexpr int DayWidth = 3;
constexpr int FirstWeekRow = 2;

bool IsLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

}  // namespace

// The month indexes the table directly, so it must be 1..12; ShowMonth keeps ShownMonth in that
// range.
int DaysInMonth(int year, int month) {
    static constexpr std::array<int, 12> days = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month == 2 && IsLeapYear(year))
        return 29;
    return days[static_cast<std::size_t>(month - 1)];
}

// For 1 January 2000 the month becomes 13 of 1999, so k = 99 and j = 19. The sum is 1 + 36 + 99 +
// 24 + 4 + 95 = 259, which leaves h = 0, and the result is 6, Saturday.
int DayOfWeek(int year, int month, int day) {
    // Counting January and February as months 13 and 14 of the year before puts the leap
    // day at the end of the counted year (Zeller's congruence, shifted so Sunday is 0).
    if (month < 3) {
        month += 12;
        --year;
    }
    int k = year % 100;
    int j = year / 100;
    // 5 * j equals Zeller's -2 * j modulo 7 but keeps the sum from going negative, where % would
    // give a negative remainder.
    int h = (day + 13 * (month + 1) / 5 + k + k / 4 + j / 4 + 5 * j) % 7;  // 0 = Saturday
    return (h + 6) % 7;
}

// The host is looked up at each call, not at start-up, so a host installed later supplies the
// date.
std::function<std::tm()> TCalendarView::Today = [] { return CurrentHost().LocalTime(); };

TCalendarView::TCalendarView(const TRect& bounds) : TView(bounds) {
    Options |= ofSelectable;
    EventMask |= evMouseWheel;
    std::tm today = Today();
    ShowMonth(today.tm_year + 1900, today.tm_mon + 1);
}

// These two entries point at the ninth and tenth of CalendarWindowPalette, the ones added after
// the grey window's eight.
TPalette TCalendarView::GetPalette() const {
    return "\x09\x0A";
}

// A year out of range goes to the very first or last month, so paging back from January of year 1
// stays there.
void TCalendarView::ShowMonth(int year, int month) {
    if (year < FirstYear) {
        year = FirstYear;
        month = 1;
    } else if (year > LastYear) {
        year = LastYear;
        month = 12;
    }
    ShownYear = year;
    ShownMonth = month < 1 ? 1 : month > 12 ? 12 : month;
    DrawView();
}

// Counts months from year 0, so year ends need no special case: December 2023 plus 1 is 2023 * 12
// + 11 + 1 = 24288, giving year 2024, month 1. A negative index gives a year below FirstYear,
// which ShowMonth corrects.
void TCalendarView::Step(int months) {
    int index = ShownYear * 12 + (ShownMonth - 1) + months;
    ShowMonth(index / 12, index % 12 + 1);
}

void TCalendarView::Draw() {
    auto normal = static_cast<std::uint8_t>(GetColor(1));
    auto marked = static_cast<std::uint8_t>(GetColor(2));
    std::tm now = Today();
    const bool thisMonth = now.tm_year + 1900 == ShownYear && now.tm_mon + 1 == ShownMonth;
    TDrawBuffer b;

    char title[32];
    std::snprintf(title, sizeof title, "%s %d",
                  MonthNames[static_cast<std::size_t>(ShownMonth - 1)].data(), ShownYear);
    std::string_view titleText(title);
    b.MoveChar(0, ' ', normal, Size.X);
    b.MoveStr((Size.X - static_cast<int>(titleText.size())) / 2, titleText, normal);
    b.PutChar(0, PreviousMark);
    b.PutChar(Size.X - 1, NextMark);
    WriteLine(0, 0, Size.X, 1, b);

    b.MoveChar(0, ' ', normal, Size.X);
    b.MoveStr(0, WeekdayHeader, normal);
    WriteLine(0, 1, Size.X, 1, b);

    const int first = DayOfWeek(ShownYear, ShownMonth, 1);
    const int days = DaysInMonth(ShownYear, ShownMonth);
    // Runs to the bottom of the view even after the last day, so rows left from a longer month are
    // blanked.
    for (int row = 0; FirstWeekRow + row < Size.Y; ++row) {
        b.MoveChar(0, ' ', normal, Size.X);
        for (int column = 0; column < 7; ++column) {
            // With the 1st on a Saturday, first is 6: row 0, column 6 gives day 1, and row 1,
            // column 0 gives day 2.
            int day = row * 7 + column - first + 1;
            if (day < 1 || day > days)
                continue;
            char number[12];
            std::snprintf(number, sizeof number, "%2d", day);
            bool today = thisMonth && day == now.tm_mday;
            b.MoveStr(column * DayWidth, number, today ? marked : normal);
        }
        WriteLine(0, FirstWeekRow + row, Size.X, 1, b);
    }
}

void TCalendarView::HandleEvent(TEvent& event) {
    TView::HandleEvent(event);
    switch (event.What) {
        case evKeyDown: {
            // Declared before the inner switch because a case label may not jump past an
            // initialised variable.
            std::tm now{};
            switch (event.KeyDown.KeyCode) {
                case kbPgDn:
                case kbDown:
                case kbRight:
                    Step(1);
                    break;
                case kbPgUp:
                case kbUp:
                case kbLeft:
                    Step(-1);
                    break;
                case kbCtrlPgDn:
                    Step(12);
                    break;
                case kbCtrlPgUp:
                    Step(-12);
                    break;
                case kbHome:
                    now = Today();
                    ShowMonth(now.tm_year + 1900, now.tm_mon + 1);
                    break;
                default:
                    // Other keys return before ClearEvent, so they stay available to whoever
                    // handles the event next.
                    if (event.KeyDown.CharCode() == '+')
                        Step(1);
                    else if (event.KeyDown.CharCode() == '-')
                        Step(-1);
                    else
                        return;
                    break;
            }
            ClearEvent(event);
            break;
        }
        case evMouseDown: {
            TPoint where = MakeLocal(event.Mouse.Where);
            // The marks and the cell beside each count, so a slightly missed click still pages.
            if (where.Y == 0 && where.X <= 1)
                Step(-1);
            else if (where.Y == 0 && where.X >= Size.X - 2)
                Step(1);
            ClearEvent(event);
            break;
        }
        case evMouseWheel:
            Step(event.Mouse.Wheel == mwUp ? -1 : 1);
            ClearEvent(event);
            break;
        default:
            break;
    }
}

// Inside the frame this leaves 20 by 8 cells: seven days of three columns less the last blank, and
// two heading rows plus the six weeks a month can touch.
TCalendarWindow::TCalendarWindow() : TWindow(TRect(1, 1, 23, 11), "Calendar", wnNoNumber) {
    Flags &= static_cast<std::uint8_t>(~(wfGrow | wfZoom));
    GrowMode = 0;
    Palette = wpGrayWindow;
    TRect r = GetExtent();
    r.Grow(-1, -1);
    // Ownership moves to the window through Insert; Calendar is only a plain pointer to the view.
    Calendar = Insert(std::make_unique<TCalendarView>(r));
}

TPalette TCalendarWindow::GetPalette() const {
    return CalendarWindowPalette;
}
