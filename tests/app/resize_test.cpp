// Resizes of the screen while menus, dialogs and message boxes are open. At every size the screen
// shown must be a fresh paint of the view tree; growing back to the start size must show exactly
// the screen from before, cursor included; and the open view must still answer its keys.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <sstream>
#include <stdexcept>

#include "app/app_commands.h"
#include "app/german_editor_dialog.h"
#include "framework/app/program.h"
#include "framework/dialogs/message_box.h"
#include "framework/editor/editor_dialog.h"
#include "framework/menus/menu_bar.h"
#include "framework/menus/menu_box.h"
#include "framework/menus/status_line.h"
#include "framework/windows/desktop.h"
#include "tests/app/app_fixture.h"

namespace {

// A snapshot of what the driver shows at one moment, kept by value so that later steps can compare
// it with a newer one through ExpectSame.
struct TShown {
    TScreenBuffer Screen;
    TPoint Cursor;
    TCursorShape Shape = TCursorShape::Hidden;
};

// Puts a bar at both ends of each row, so that blanks at the edges can be seen in a failure
// message, and converts the code page 437 cells to UTF-8 for the output.
std::string Rows(const TScreenBuffer& screen) {
    std::ostringstream out;
    for (int y = 0; y < screen.GetHeight(); ++y)
        out << '|' << cp437::ToUtf8(screen.RowText(y)) << "|\n";
    return out.str();
}

// The editor run through a list of steps, one each time the program has settled: its script is
// used up and the screen flushed (the first dry poll lets Idle run, the second finds the result).
class ResizeRun {
  public:
    using Step = std::function<void()>;

    explicit ResizeRun(TPoint size = {80, 25}) : F(size.X, size.Y) {}

    // Runs `action` (by default the program) through the steps.
    void Run(const std::vector<Step>& steps, const std::function<void()>& action = {}) {
        // These counters belong to one call of Run and are captured by reference in the idle
        // handler below, which has to be removed before they go out of scope.
        std::size_t next = 0;
        int dry = 0;
        int cleanups = 0;
        F.Driver->OnIdle = [&](THeadlessDriver& d) {
            if (++dry < 2)
                return;
            // Starting again from 0 gives each step its own two polls: polls 1, 3 and 5 only
            // count, polls 2, 4 and 6 run steps 0, 1 and 2.
            dry = 0;
            if (next < steps.size()) {
                // The index moves on before the step is called, so a step counts as done once it
                // has started.
                steps[next++]();
                return;
            }
            // Whatever the steps left open is closed, and a modified text not saved, so that a
            // failing test still ends.
            if (++cleanups > 10)
                throw std::runtime_error("the program does not end");
            // The order matters: Esc first closes menus and boxes, then the quit command goes to
            // the program, and 'n' waits in the queue for the save question that quitting may
            // raise.
            for (int i = 0; i < 4; ++i)
                d.PushKey(kbEsc);
            d.Push(TEvent::Command(cmQuit));
            d.PushKey('n');
        };
        // An empty std::function tests as false, so a call without an action runs the whole
        // program. With an action, such as one that opens a box, the run lasts until that action
        // returns.
        if (action)
            action();
        else
            F.App->Run();
        F.Driver->OnIdle = nullptr;
        // Without this check a program that ended early would skip the remaining steps, and the
        // expectations in them would be missed without a failure.
        EXPECT_EQ(next, steps.size()) << "the program ended before its steps";
    }

    TShown Shown() const {
        return {F.Driver->Screen(), F.Driver->CursorAt(), F.Driver->CursorShapeShown()};
    }

    // Only queues the events. The program handles them after the step has returned, so their
    // effect has to be checked in a later step.
    void Push(const std::vector<TEvent>& events) {
        for (const TEvent& e : events)
            F.Driver->Push(e);
    }

    // The screen shown is the tree painted afresh at the driver's size.
    void ExpectFresh(const std::string& where) {
        TPoint size = F.Driver->Size();
        EXPECT_EQ(F.App->Size, size) << where;
        EXPECT_EQ(F.Driver->Screen().Size(), size) << where;
        // The bars span the width on the first and last rows, the desktop what lies between.
        EXPECT_EQ(MenuBar->GetBounds(), TRect(0, 0, size.X, 1)) << where;
        EXPECT_EQ(StatusLine->GetBounds(), TRect(0, size.Y - 1, size.X, size.Y)) << where;
        // The max keeps the desktop from getting a negative height. At 10x4 it is (0, 1, 10, 3),
        // two rows; at 80x1 it is (0, 1, 80, 1), which is empty, and both bars share row 0.
        EXPECT_EQ(Desktop->GetBounds(), TRect(0, 1, size.X, std::max(1, size.Y - 1))) << where;
        // The tree is painted into a separate buffer, so the check leaves the driver's screen as
        // it was. Only cells are compared here; the cursor is left to ExpectSame.
        TScreenBuffer fresh(size.X, size.Y);
        PaintViewTree(*F.App, fresh);
        EXPECT_TRUE(F.Driver->Screen().AllCells() == fresh.AllCells())
            << where << "\nshown:\n"
            << Rows(F.Driver->Screen()) << "fresh:\n"
            << Rows(fresh);
    }

    // Compares the sizes first, so that cells are compared only between screens of equal size. The
    // cursor's place and shape have their own expectations and are reported separately.
    static void ExpectSame(const TShown& now, const TShown& before, const std::string& where) {
        EXPECT_TRUE(now.Screen.Size() == before.Screen.Size() &&
                    now.Screen.AllCells() == before.Screen.AllCells())
            << where << "\nnow:\n"
            << Rows(now.Screen) << "before:\n"
            << Rows(before.Screen);
        EXPECT_EQ(now.Cursor, before.Cursor) << where;
        EXPECT_EQ(now.Shape, before.Shape) << where;
    }

    AppFixture F;
};

// One way to have something open on the screen, given as three scripts. The tests take a base
// screen between Prepare and Open, and Close has to lead back to exactly that screen.
struct TOpenState {
    std::string Name;
    // Done before the screen that the closing keys must bring back is taken.
    std::vector<TEvent> Prepare;
    std::vector<TEvent> Open;
    // Needs one key for each level that is open: for the history list over the find dialog, the
    // first Esc closes the list and the second the dialog.
    std::vector<TEvent> Close;
};

// The step through unsigned char keeps characters above 127 from becoming negative where char is
// signed: '\x81' gives 0x81, not -127.
std::vector<TEvent> Keys(std::string_view text) {
    std::vector<TEvent> keys;
    for (char ch : text)
        keys.push_back(TEvent::Key(static_cast<TKeyCode>(static_cast<unsigned char>(ch))));
    return keys;
}

// Takes `a` by value and extends that copy, so calls can be nested to build one script from
// several parts.
std::vector<TEvent> Join(std::vector<TEvent> a, const std::vector<TEvent>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Built once on the first call and kept until the program ends, so the steps may hold references
// to its entries.
const std::vector<TOpenState>& OpenStates() {
    static const std::vector<TOpenState> states = {
        {"menu bar (F10)", {}, {TEvent::Key(kbF10)}, {TEvent::Key(kbEsc)}},
        {"Datei menu", {}, {TEvent::Key(AltLetter('D'))}, {TEvent::Key(kbEsc), TEvent::Key(kbEsc)}},
        {"Fenster menu", {}, {TEvent::Key(kbAltF)}, {TEvent::Key(kbEsc), TEvent::Key(kbEsc)}},
        {"find dialog",
         {TEvent::Command(cmNewFile)},
         {TEvent::Command(cmFind)},
         {TEvent::Key(kbEsc)}},
        {"replace dialog",
         {TEvent::Command(cmNewFile)},
         {TEvent::Command(cmReplace)},
         {TEvent::Key(kbEsc)}},
        {"file dialog (F3)", {}, {TEvent::Key(kbF3)}, {TEvent::Key(kbEsc)}},
        {"change directory", {}, {TEvent::Command(cmChangeDirectory)}, {TEvent::Key(kbEsc)}},
        {"about box", {}, {TEvent::Command(cmAbout)}, {TEvent::Key(kbEnter)}},
        {"save question (Alt-F3)",
         Join({TEvent::Command(cmNewFile)}, Keys("Text")),
         {TEvent::Key(kbAltF3)},
         {TEvent::Key(kbEsc)}},
        {"history list over the find dialog",
         {TEvent::Command(cmNewFile)},
         {TEvent::Command(cmFind), TEvent::Key(kbDown)},
         {TEvent::Key(kbEsc), TEvent::Key(kbEsc)}},
        {"error box over change directory",
         {},
         Join(Join({TEvent::Command(cmChangeDirectory)}, Keys("/kein/verzeichnis")),
              {TEvent::Key(kbEnter)}),
         {TEvent::Key(kbEnter), TEvent::Key(kbEsc)}},
    };
    return states;
}

// A named list of screen sizes, applied one after the other to a running program.
struct TSizes {
    std::string Name;
    std::vector<TPoint> Steps;
};

// Each sequence must end at 80x25, the default start size of ResizeRun, because the test then
// expects the very screen it saw before the first resize.
std::vector<TSizes> SizeSequences() {
    std::vector<TSizes> sequences = {
        {"10x4 and back", {{10, 4}, {80, 25}}},
        {"1x1 and back", {{1, 1}, {80, 25}}},
        {"10x4, 1x1, larger, back", {{10, 4}, {1, 1}, {132, 50}, {80, 25}}},
        {"one row, one column", {{80, 1}, {1, 25}, {2, 2}, {80, 25}}},
    };
    // The fixed seed makes the storm the same in each run, so a failure can be repeated.
    std::mt19937 random(4);
    TSizes storm{"storm", {}};
    for (int i = 0; i < 50; ++i) {
        // Steps 5, 15, 25, 35 and 45 go to 10x4; the others are 1 to 140 columns by 1 to 60 rows.
        // The braces fix the order of evaluation, so the width is drawn before the height.
        storm.Steps.push_back(i % 10 == 5 ? TPoint{10, 4}
                                          : TPoint{1 + static_cast<int>(random() % 140),
                                                   1 + static_cast<int>(random() % 60)});
    }
    storm.Steps.push_back({80, 25});
    sequences.push_back(storm);
    return sequences;
}

// Starts a new program for each pair of open state and size sequence, so nothing carries over from
// one pair to the next. Two screens are kept: `base` from before the view was opened and `before`
// with it open.
TEST(Resize, OpenStatesAreLaidOutAgainAndRestoredWhenTheSizeComesBack) {
    for (const TOpenState& state : OpenStates()) {
        for (const TSizes& sizes : SizeSequences()) {
            const std::string name = state.Name + ", " + sizes.Name;
            SCOPED_TRACE(name);
            ResizeRun run;
            TShown base, before;
            std::vector<ResizeRun::Step> steps;
            steps.push_back([&] { run.Push(state.Prepare); });
            // The base screen is taken before the opening events are queued. In the opposite order
            // nothing would be lost yet, but a base taken one step later would already show the
            // open view.
            steps.push_back([&] {
                base = run.Shown();
                run.Push(state.Open);
            });
            steps.push_back([&] { before = run.Shown(); });
            for (TPoint size : sizes.Steps) {
                // The size is captured by value because the loop variable is gone when the step
                // runs. Resize and check are two steps, since the program has to settle in between
                // to lay out and paint again.
                steps.push_back([&run, size] { run.F.Driver->Resize(size.X, size.Y); });
                steps.push_back([&run, size] {
                    run.ExpectFresh("at " + std::to_string(size.X) + "x" + std::to_string(size.Y));
                });
            }
            steps.push_back([&] {
                ResizeRun::ExpectSame(run.Shown(), before, "back at 80x25");
                run.Push(state.Close);
            });
            steps.push_back([&] {
                // The program itself is the top view again once no menu or box is left open above
                // it.
                EXPECT_EQ(run.F.App->TopView(), run.F.App.get()) << "the closing keys still work";
                ResizeRun::ExpectSame(run.Shown(), base, "closed");
            });
            run.Run(steps);
        }
    }
}

// Here the view is closed while the screen is still 10x4, so its closing has to work without the
// room it was opened in. Growing back to 80x25 must then give the base screen, with no remains of
// the view.
TEST(Resize, ClosedOnASmallScreenLeavesNothingBehindWhenItGrowsBack) {
    for (const TOpenState& state : OpenStates()) {
        SCOPED_TRACE(state.Name);
        ResizeRun run;
        TShown base;
        run.Run({
            [&] { run.Push(state.Prepare); },
            [&] {
                base = run.Shown();
                run.Push(state.Open);
            },
            [&] { run.F.Driver->Resize(10, 4); },
            [&] { run.Push(state.Close); },
            [&] {
                EXPECT_EQ(run.F.App->TopView(), run.F.App.get()) << "closed at 10x4";
                run.ExpectFresh("closed at 10x4");
                run.F.Driver->Resize(80, 25);
            },
            [&] { ResizeRun::ExpectSame(run.Shown(), base, "grown back"); },
        });
    }
}

// The screen sizes the placements below are given for, in this order.
const std::vector<TPoint> PlacementSizes = {{132, 50}, {60, 20}, {10, 4}, {80, 25}};

// Opens each box directly, without the program's main loop, and follows its origin through
// PlacementSizes while its size must not change. A centred box moves by half the change in width:
// from 132 to 80 columns the save question goes from column 43 to 17.
TEST(Resize, ModalBoxesStayCentredOrAsNearTheirPlaceAsTheScreenAllows) {
    struct TPlacement {
        std::string Name;
        std::function<void()> Open;
        // The box placed low on the right is 28x6 at (50, 15). On 60x20 the desktop has 60x18
        // cells, which leaves 60 - 28 = 32 and 18 - 6 = 12. Back at 80x25 it must return to (50,
        // 15), so its first place counts, not the one it was pushed to.
        std::vector<TPoint> Origins;  // on the desktop, one for each of PlacementSizes
        // The screen size at which the box is opened. Opened at 10x4, the save question must reach
        // the same origins as when opened at 80x25.
        TPoint Start{80, 25};
    };
    const TPoint farBelow{0, 20};
    const std::vector<TPlacement> placements = {
        {"about box (centred by its options)",
         [] { MessageBox("Info", mfInformation | mfOKButton); },
         {{40, 18}, {4, 3}, {0, 0}, {14, 6}}},
        {"save question (centred where it opened)",
         [] { GermanEditorDialog(edSaveUntitled, nullptr); },
         {{43, 19}, {7, 4}, {0, 0}, {17, 6}}},
        {"replace prompt (centred across, on the second row)",
         [&] {
             // The dialog is given a pointer to a modifiable point, so it gets a copy of the const
             // farBelow.
             TPoint cursor = farBelow;
             GermanEditorDialog(edReplacePrompt, &cursor);
         },
         {{46, 1}, {10, 1}, {0, 0}, {20, 1}}},
        {"save question opened on a small screen",
         [] { GermanEditorDialog(edSaveUntitled, nullptr); },
         {{43, 19}, {7, 4}, {0, 0}, {17, 6}},
         {10, 4}},
        {"box placed low on the right",
         [] { MessageBoxRect(TRect(50, 15, 78, 21), "Ecke", mfOKButton); },
         {{50, 15}, {32, 12}, {0, 0}, {50, 15}}},
    };
    for (const TPlacement& placement : placements) {
        SCOPED_TRACE(placement.Name);
        ResizeRun run(placement.Start);
        TPoint size;
        std::vector<ResizeRun::Step> steps;
        // By the first step the box is already open and waiting for events, so it is the top view
        // and its opening size can be recorded.
        steps.push_back([&] { size = TView::TheTopView->Size; });
        for (std::size_t i = 0; i < PlacementSizes.size(); ++i) {
            TPoint screen = PlacementSizes[i];
            steps.push_back([&run, screen] { run.F.Driver->Resize(screen.X, screen.Y); });
            steps.push_back([&, i, screen] {
                const std::string at = std::to_string(screen.X) + "x" + std::to_string(screen.Y);
                // An ASSERT inside a step returns from that step only; the steps after it still
                // run.
                ASSERT_NE(TView::TheTopView, nullptr) << at;
                EXPECT_EQ(TView::TheTopView->Origin, placement.Origins[i]) << at;
                EXPECT_EQ(TView::TheTopView->Size, size) << at;
                run.ExpectFresh(at);
            });
        }
        // Esc closes the box, which lets placement.Open return and so ends the run.
        steps.push_back([&] { run.Push({TEvent::Key(kbEsc)}); });
        run.Run(steps, placement.Open);
    }
}

// The menu box that `key` pulls down on a new program with a screen of `size`.
TRect FreshMenuBox(TPoint size, TKeyCode key) {
    // A second, complete program, started only to learn where the menu box would open on a screen
    // of this size. The bounds are copied out before it ends.
    ResizeRun run(size);
    TRect box;
    run.Run({[&] { run.Push({TEvent::Key(key)}); }, [&] { box = TView::TheTopView->GetBounds(); },
             [&] {
                 run.Push({TEvent::Key(kbEsc), TEvent::Key(kbEsc)});
             }});
    return box;
}

TEST(Resize, MenuBoxesKeepTheirSizeAndArePlacedAsIfOpenedAtTheNewSize) {
    for (TKeyCode key : {AltLetter('D'), kbAltF}) {
        SCOPED_TRACE(key == kbAltF ? "Fenster" : "Datei");
        // Starting at 10x4 as well shows that a box first opened without enough room gets the same
        // size and places as any other.
        for (TPoint start : {TPoint{80, 25}, TPoint{10, 4}}) {
            ResizeRun run(start);
            TPoint size;
            std::vector<ResizeRun::Step> steps;
            steps.push_back([&] { run.Push({TEvent::Key(key)}); });
            steps.push_back([&] {
                // The cast gives nullptr for a missing top view as well as for one of another
                // type, so this covers both before the size is read.
                ASSERT_NE(dynamic_cast<TMenuBox*>(TView::TheTopView), nullptr);
                size = TView::TheTopView->Size;
            });
            for (TPoint screen : PlacementSizes) {
                steps.push_back([&run, screen] { run.F.Driver->Resize(screen.X, screen.Y); });
                steps.push_back([&, screen] {
                    const std::string at = std::to_string(start.X) + "x" + std::to_string(start.Y) +
                                           " to " + std::to_string(screen.X) + "x" +
                                           std::to_string(screen.Y);
                    EXPECT_EQ(TView::TheTopView->Size, size) << at;
                    // At 10x4 only the origin is checked, at the desktop's top left corner; at the
                    // other sizes the full bounds must match those of a newly opened box.
                    if (screen == TPoint{10, 4}) {
                        EXPECT_EQ(TView::TheTopView->Origin, (TPoint{0, 0})) << at << ": in view";
                    } else {
                        EXPECT_EQ(TView::TheTopView->GetBounds(), FreshMenuBox(screen, key)) << at;
                    }
                });
            }
            steps.push_back([&] { run.Push({TEvent::Key(kbEsc), TEvent::Key(kbEsc)}); });
            run.Run(steps);
        }
    }
}

TEST(Resize, ZoomedWindowsFollowTheDesktop) {
    ResizeRun run;
    TView* window = nullptr;
    std::vector<ResizeRun::Step> steps;
    steps.push_back([&] { run.Push({TEvent::Command(cmNewFile)}); });
    steps.push_back([&] {
        window = Desktop->Current;
        // The later checks make sense only for a window that fills the desktop from the start.
        ASSERT_EQ(window->GetBounds(), Desktop->GetExtent()) << "opened zoomed";
    });
    for (TPoint screen : PlacementSizes) {
        steps.push_back([&run, screen] { run.F.Driver->Resize(screen.X, screen.Y); });
        steps.push_back([&, screen] {
            TPoint room = Desktop->Size, min, max;
            window->SizeLimits(min, max);
            // A zoomed window follows the desktop but does not shrink below its own minimum. At
            // 132x50 the room is 132x48; at 10x4 it is 10x2, and each side takes the window's
            // minimum where that is larger.
            TRect zoomed(0, 0, std::max(room.X, min.X), std::max(room.Y, min.Y));
            EXPECT_EQ(window->GetBounds(), zoomed) << screen.X << "x" << screen.Y;
        });
    }
    run.Run(steps);
}

}  // namespace
