// The menus inside the real program loop on the headless driver: keys reach the status line
// first, and the program's Idle makes the status line follow the open menu's help context.
#include <gtest/gtest.h>

#include "framework/app/program.h"
#include "framework/drivers/headless/headless_driver.h"
#include "tests/framework/menus/menu_test_support.h"

using namespace menutest;

namespace {

class TMenuProgram : public TApplication {
  public:
    explicit TMenuProgram(std::unique_ptr<TDriver> driver) : TApplication(std::move(driver)) {
        InitViews();
    }
    std::unique_ptr<TStatusLine> InitStatusLine(TRect r) override {
        r.A.Y = r.B.Y - 1;
        return std::make_unique<TStatusLine>(r, BuildStatusDefs());
    }
    std::unique_ptr<TMenuBar> InitMenuBar(TRect r) override {
        r.B.Y = r.A.Y + 1;
        return std::make_unique<TMenuBar>(r, BuildMenuTree());
    }
};

using MenuProgram = MenuTest;

TEST_F(MenuProgram, StatusLineFollowsTheMenuAndItsKeysLeaveIt) {
    auto owned = std::make_unique<THeadlessDriver>(80, 25);
    THeadlessDriver* driver = owned.get();
    TMenuProgram program(std::move(owned));

    // Each step runs once the program has been idle and has shown the result of the keys before.
    struct Step {
        std::vector<TKeyCode> Keys;
        std::string StatusRow;
    };
    const std::string NoMenu =
        " Menu │  F2 Save  F3 Open  Alt-F3 Close frame  F5 Zoom  F6 Next window  F10 Menu";
    const std::vector<Step> steps = {
        {{}, NoMenu},
        {{AltLetter('F')}, " Test │ F1 Info  Esc Back  Alt-X Exit  Alt-F1 Help "},
        {{kbEnd}, " Alt-X Really exit?  Esc Cancel "},
        {{kbEsc}, NoMenu},
        // F10 highlights the entry used last (File), Down pulls it down.
        {{kbF10, kbDown, kbEnd}, " Alt-X Really exit?  Esc Cancel "},
        {{kbAltX}, ""},
    };
    std::size_t next = 0;
    int dryPolls = 0;
    std::vector<std::string> shown;
    driver->OnIdle = [&](THeadlessDriver& d) {
        // The first dry poll lets Idle run; at the second the result is on the screen.
        if (++dryPolls < 2)
            return;
        dryPolls = 0;
        if (next > 0)
            shown.push_back(d.Row(24));
        if (next == steps.size()) {
            d.Push(TEvent::Command(cmQuit));  // the test went wrong: end it anyway
            return;
        }
        for (TKeyCode k : steps[next].Keys)
            d.PushKey(k);
        ++next;
    };
    program.Run();

    // The last step's Alt-X ended the program before another idle moment.
    ASSERT_EQ(next, steps.size());
    ASSERT_EQ(shown.size(), steps.size() - 1);
    for (std::size_t i = 0; i + 1 < steps.size(); ++i) {
        std::string expected = cp437::FromUtf8(steps[i].StatusRow);
        expected.resize(80, ' ');
        EXPECT_EQ(shown[i], expected) << i;
    }
}

}  // namespace
