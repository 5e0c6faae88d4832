// The program's own keys: Alt-1 to Alt-9 choose the window with that number, whatever the
// stacking; a number no window has changes nothing. Idle goes on while a button is held.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "framework/app/program.h"
#include "framework/drivers/headless/headless_driver.h"
#include "framework/windows/desktop.h"
#include "framework/windows/window.h"

namespace {

class TBareApp : public TApplication {
  public:
    explicit TBareApp(std::unique_ptr<TDriver> driver) : TApplication(std::move(driver)) {
        InitViews();
    }
};

TEST(Program, AltDigitChoosesTheWindowOfThatNumber) {
    TBareApp app(std::make_unique<THeadlessDriver>(80, 25));
    std::vector<TWindow*> windows;
    for (short n = 1; n <= 4; ++n) {
        windows.push_back(
            app.InsertWindow(std::make_unique<TWindow>(TRect(n, n, n + 30, n + 10), "Fenster", n)));
    }
    app.InsertWindow(std::make_unique<TWindow>(TRect(0, 0, 20, 5), "ohne", wnNoNumber));

    struct Step {
        int Digit;
        TWindow* Chosen;
        bool Taken;
    };
    const Step steps[] = {{2, windows[1], true},
                          {4, windows[3], true},
                          {1, windows[0], true},
                          {3, windows[2], true},
                          {9, windows[2], false}};
    for (const Step& s : steps) {
        TEvent key = TEvent::Key(AltDigit(s.Digit));
        app.HandleEvent(key);
        EXPECT_EQ(Desktop->Current, s.Chosen) << "Alt-" << s.Digit;
        EXPECT_EQ(key.What == evNothing, s.Taken) << "Alt-" << s.Digit;
    }
}

// A button held still on a window's title repeats nothing, yet the clock and the status line
// (Idle) go on while the title waits for a move.
TEST(Program, IdleGoesOnWhileAButtonIsHeldStill) {
    class TIdleCounter : public TBareApp {
      public:
        using TBareApp::TBareApp;
        void Idle() override {
            ++Idles;
            TBareApp::Idle();
        }
        int Idles = 0;
    };
    auto owned = std::make_unique<THeadlessDriver>(80, 25);
    THeadlessDriver& driver = *owned;
    TIdleCounter app(std::move(owned));
    app.InsertWindow(std::make_unique<TWindow>(TRect(10, 5, 50, 15), "Fenster", 1));
    const TPoint title{30, 6};
    driver.Push(TEvent::MouseAt(evMouseDown, title, mbLeftButton));
    int waits = 0;
    int idlesBefore = 0;
    driver.OnIdle = [&](THeadlessDriver& d) {
        if (waits == 0)
            idlesBefore = app.Idles;
        // Each wait lasts longer than the program's own wait for input.
        std::this_thread::sleep_for(std::chrono::milliseconds(120));
        if (++waits == 4) {
            d.Push(TEvent::MouseAt(evMouseUp, title, 0));
            d.Push(TEvent::Command(cmQuit));
        }
    };
    app.Run();
    EXPECT_GE(app.Idles - idlesBefore, 3);
}

}  // namespace
