// The calendar's date arithmetic: month lengths and first weekdays, leap years included.
#include "framework/gadgets/calendar.h"

#include <gtest/gtest.h>

namespace {

TEST(CalendarDates, MonthStartsAndLengths) {
    struct TCase {
        int Year, Month;
        int FirstWeekday;  // 0 Sunday
        int Days;
    };
    for (const TCase& c : {
             TCase{2000, 2, 2, 29},   // divisible by 400: leap
             TCase{1900, 2, 4, 28},   // century: not leap
             TCase{2100, 2, 1, 28},   // century: not leap
             TCase{2024, 2, 4, 29},   // divisible by 4: leap
             TCase{2023, 2, 3, 28},   //
             TCase{2015, 2, 0, 28},   // four full weeks
             TCase{2026, 4, 3, 30},   //
             TCase{2026, 12, 2, 31},  //
             TCase{2027, 1, 5, 31},   // across the year end
             TCase{1, 1, 1, 31},      // the first year shown
             TCase{9999, 12, 3, 31},  // the last month shown
         }) {
        EXPECT_EQ(DayOfWeek(c.Year, c.Month, 1), c.FirstWeekday) << c.Year << "-" << c.Month;
        EXPECT_EQ(DaysInMonth(c.Year, c.Month), c.Days) << c.Year << "-" << c.Month;
    }
}

TEST(CalendarDates, EveryMonthStartsTheWeekdayAfterThePreviousOneEnds) {
    for (int year = 1; year <= 9999; ++year) {
        for (int month = 1; month <= 12; ++month) {
            int nextYear = month == 12 ? year + 1 : year;
            int nextMonth = month == 12 ? 1 : month + 1;
            int expected = (DayOfWeek(year, month, 1) + DaysInMonth(year, month)) % 7;
            ASSERT_EQ(DayOfWeek(nextYear, nextMonth, 1), expected) << year << "-" << month;
        }
    }
}

}  // namespace
