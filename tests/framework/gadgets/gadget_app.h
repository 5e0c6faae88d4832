// GadgetApp: a bare TApplication (desktop only, no menu bar or status line) on the headless
// driver, with the clocks of the gadgets fixed. Tests open gadget windows on its desktop, play
// events, and look at the screen as it stood when the events were used up.
#pragma once

#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/app/program.h"
#include "framework/core/code_page_437.h"
#include "framework/drivers/headless/headless_driver.h"
#include "framework/gadgets/calendar.h"
#include "framework/windows/desktop.h"

class TGadgetTestApp : public TApplication {
  public:
    explicit TGadgetTestApp(std::unique_ptr<TDriver> driver) : TApplication(std::move(driver)) {
        InitViews();
    }
};

class GadgetApp {
  public:
    // The calendar's today is 22 December 2026 unless a test says otherwise.
    explicit GadgetApp(int year = 2026, int month = 12, int day = 22)
        : SavedToday(TCalendarView::Today) {
        TCalendarView::Today = [=] {
            std::tm t{};
            t.tm_year = year - 1900;
            t.tm_mon = month - 1;
            t.tm_mday = day;
            return t;
        };
        auto driver = std::make_unique<THeadlessDriver>(80, 25);
        Driver = driver.get();
        App = std::make_unique<TGadgetTestApp>(std::move(driver));
    }
    ~GadgetApp() {
        App.reset();
        TCalendarView::Today = SavedToday;
    }

    // Passes the window through the program's ValidView onto the desktop.
    template <typename T>
    T* Open(std::unique_ptr<T> window) {
        return static_cast<T*>(App->InsertWindow(std::move(window)));
    }

    // Runs the program on the events and keeps the screen as it was when they were used up.
    void Play(const std::vector<TEvent>& events) {
        for (const TEvent& e : events)
            Driver->Push(e);
        Driver->OnIdle = [this](THeadlessDriver& d) {
            App->Repaint();
            Screen = d.Screen();
            d.Push(TEvent::Command(cmQuit));
        };
        App->Run();
        Driver->OnIdle = nullptr;
    }

    // Cells x..x+width-1 of row y as UTF-8.
    std::string Text(int x, int y, int width) const {
        std::string bytes =
            Screen.RowText(y).substr(static_cast<std::size_t>(x), static_cast<std::size_t>(width));
        return cp437::ToUtf8(bytes, false);
    }
    std::uint8_t Attr(int x, int y) const { return Screen.At(x, y).Attr; }

    std::function<std::tm()> SavedToday;
    THeadlessDriver* Driver = nullptr;
    std::unique_ptr<TGadgetTestApp> App;
    TScreenBuffer Screen;
};

inline TEvent Key(TKeyCode code) {
    return TEvent::Key(code);
}
inline TEvent Char(char ch) {
    return TEvent::Key(static_cast<TKeyCode>(static_cast<unsigned char>(ch)));
}
