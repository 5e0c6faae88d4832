// TCalendarWindow and TCalendarView: one month of the Gregorian calendar, today marked in its
// own colour, paged month by month with keys, mouse clicks on the « and » marks of the top line
// and the mouse wheel. The window owns the view; the view asks the replaceable clock `Today`
// for the current date, so tests see a fixed one.
#pragma once

#include <ctime>
#include <functional>

#include "framework/windows/window.h"

// Days in `month` (1..12) of `year`: leap years are those divisible by 4, except centuries not
// divisible by 400.
int DaysInMonth(int year, int month);
// Weekday of a date, 0 for Sunday to 6 for Saturday.
int DayOfWeek(int year, int month, int day);

class TCalendarView : public TView {
  public:
    static constexpr int FirstYear = 1;
    static constexpr int LastYear = 9999;

    // Opens on the current month.
    explicit TCalendarView(const TRect& bounds);

    void Draw() override;
    TPalette GetPalette() const override;
    void HandleEvent(TEvent& event) override;

    // Moves by `months` (negative: back), across year ends, within FirstYear..LastYear.
    void Step(int months);
    void ShowMonth(int year, int month);
    int Year() const { return ShownYear; }
    int Month() const { return ShownMonth; }

    // Local date source of every calendar; tests replace it.
    static std::function<std::tm()> Today;

  private:
    int ShownYear = 0;
    int ShownMonth = 0;
};

class TCalendarWindow : public TWindow {
  public:
    // Titled "Calendar" at (1,1)-(23,11); neither resizable nor zoomable.
    TCalendarWindow();

    TPalette GetPalette() const override;

    TCalendarView* Calendar = nullptr;
};
