// The program's own keys: Alt-1 to Alt-9 choose the window with that number, whatever the
// stacking; a number no window has changes nothing.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "framework/app/program.h"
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

}  // namespace
