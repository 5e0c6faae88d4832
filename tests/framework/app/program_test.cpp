// The program's own keys: Alt-1 to Alt-9 choose the window with that number, whatever the
// stacking; a number no window has changes nothing. Idle goes on while a button is held. An
// event that runs out of memory is told and given up; an exception nobody catches keeps the
// texts before the end.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <exception>
#include <memory>
#include <new>
#include <thread>
#include <vector>

#include "framework/app/program.h"
#include "framework/core/group.h"
#include "framework/drivers/headless/headless_driver.h"
#include "framework/windows/desktop.h"
#include "framework/windows/window.h"

namespace {

// Builds an application on the headless driver with four numbered windows and one without a
// number, then hands Alt-digit events straight to HandleEvent, with no event loop running. Each
// step checks which window is current and whether the event was turned into evNothing. The steps
// share one application, so each starts from the window chosen before.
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
    // The last step relies on the one before it: no window has number 9, so windows[2] must stay
    // current and the event must remain.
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

// A view that runs out of memory on every key, in the program's loop and in a modal one; and,
// told to keep its text, says so on standard error.
class TGreedyView : public TGroup {
  public:
    TGreedyView() : TGroup(TRect(0, 0, 10, 5)) {
        Options |= ofSelectable;
        EventMask = 0xFFFF;
    }
    void HandleEvent(TEvent& event) override {
        if (event.What == evKeyDown && event.KeyDown.KeyCode == kbEsc) {
            EndModal(cmCancel);
            ClearEvent(event);
        } else if (event.What == evKeyDown) {
            throw std::bad_alloc();
        } else if (event.What == evBroadcast && event.Message.Command == cmEmergencySave) {
            std::fputs("text kept\n", stderr);
        }
    }
};

// An event whose handling finds no memory is given up with the program's message, in the
// program's loop and in a modal one; both loops go on.
TEST(Program, AnEventThatRunsOutOfMemoryIsToldAndTheLoopGoesOn) {
    class TCountingApp : public TBareApp {
      public:
        using TBareApp::TBareApp;
        void OutOfMemory() override { ++Told; }
        int Told = 0;
    };
    auto driver = std::make_unique<THeadlessDriver>(80, 25);
    THeadlessDriver& input = *driver;
    TCountingApp app(std::move(driver));
    TGreedyView* view = Desktop->Insert(std::make_unique<TGreedyView>());
    input.PushKey('a');
    input.Push(TEvent::Command(cmQuit));
    app.Run();
    EXPECT_EQ(app.Told, 1);
    auto modal = std::make_unique<TGreedyView>();
    input.PushKey('b');
    input.PushKey('c');
    input.PushKey(kbEsc);
    EXPECT_EQ(app.ExecView(modal.get()), cmCancel);
    EXPECT_EQ(app.Told, 3);
    EXPECT_EQ(Desktop->Current, view);
}

// An exception nobody catches ends the program only once every view was told to keep its text.
TEST(ProgramDeathTest, AnExceptionNobodyCatchesKeepsTheTextsFirst) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            TBareApp app(std::make_unique<THeadlessDriver>(80, 25));
            Desktop->Insert(std::make_unique<TGreedyView>());
            std::terminate();
        },
        "text kept");
}
