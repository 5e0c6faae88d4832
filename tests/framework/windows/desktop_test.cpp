// The desktop: cascade and tile geometry over its visible tileable windows, the refusal of a
// rectangle that is too small, window switching with cmNext and cmPrev, and the background.
#include "framework/windows/desktop.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "framework/windows/window.h"
#include "tests/framework/windows/test_root.h"

namespace {

// Tile and Cascade both report a rectangle that is too small through TileError; counting the calls
// here lets a test check a refusal, and check that there was none.
class TCountingDesktop : public TDesktop {
  public:
    using TDesktop::TDesktop;
    void TileError() override { ++TileErrors; }
    int TileErrors = 0;
};

class DesktopFixture {
  public:
    // The desktop leaves the root's top and bottom row free, so it is 80x23 in its own
    // coordinates. The areas passed to Tile and Cascade are in those coordinates: they start at
    // row 0, not at the desktop's row 1 on the root.
    DesktopFixture() : Root(TRect(0, 0, 80, 25)) {
        Desk = Root.Insert(std::make_unique<TCountingDesktop>(TRect(0, 1, 80, 24)));
    }
    // Inserts n tileable windows; the result is front to back.
    std::vector<TWindow*> AddWindows(int n) {
        std::vector<TWindow*> windows;
        for (int i = 0; i < n; ++i) {
            auto w = std::make_unique<TWindow>(TRect(10, 5, 40, 15), "", wnNoNumber);
            // Arranging is opt-in: a window without this flag is passed over by Tile and Cascade.
            w->Options |= ofTileable;
            // Each inserted window lands in front of the earlier ones, so it goes to the beginning
            // of the vector; index 0 is the front window in all the tests below.
            windows.insert(windows.begin(), Desk->Insert(std::move(w)));
        }
        return windows;
    }
    static std::vector<TRect> Bounds(const std::vector<TWindow*>& windows) {
        std::vector<TRect> result;
        for (TWindow* w : windows)
            result.push_back(w->GetBounds());
        return result;
    }
    // Subviews are kept back to front, so they are read in reverse. The desktop's background is
    // one of them and comes out last.
    std::vector<TView*> FrontToBack() const {
        return {Desk->Subviews().rbegin(), Desk->Subviews().rend()};
    }

    TTestRoot Root;
    // Root owns the desktop; this pointer keeps the derived type so that tests can read
    // TileErrors.
    TCountingDesktop* Desk;
};

struct ArrangeCase {
    int Windows;
    std::vector<TRect> Tiled;     // front to back
    std::vector<TRect> Cascaded;  // front to back
};

class Arrange : public ::testing::TestWithParam<ArrangeCase> {};

TEST_P(Arrange, TileAndCascadeIn80x23) {
    const ArrangeCase& c = GetParam();
    DesktopFixture f;
    std::vector<TWindow*> windows = f.AddWindows(c.Windows);
    const TRect area(0, 0, 80, 23);
    f.Desk->Tile(area);
    EXPECT_EQ(DesktopFixture::Bounds(windows), c.Tiled);
    // Cascade starts from the tiled windows, so its result also shows that Tile left the stacking
    // order as it was.
    f.Desk->Cascade(area);
    EXPECT_EQ(DesktopFixture::Bounds(windows), c.Cascaded);
    EXPECT_EQ(f.Desk->TileErrors, 0);
    // Arranging moves windows but does not change which one is selected.
    EXPECT_EQ(f.Desk->Current, windows.front());
}

// Tiling cuts a column of n windows at 23 * i / n, rounded down: three windows give edges 0, 7, 15
// and 23. From four windows on there are two columns, and with five the right one takes the extra
// window. In a cascade the back window fills the area and each one in front starts a column and a
// row further in, with the right and bottom edges shared, so the front one of five starts at
// (4,4).
INSTANTIATE_TEST_SUITE_P(
    Windows, Arrange,
    ::testing::Values(ArrangeCase{1, {TRect(0, 0, 80, 23)}, {TRect(0, 0, 80, 23)}},
                      ArrangeCase{2,
                                  {TRect(0, 0, 80, 11), TRect(0, 11, 80, 23)},
                                  {TRect(1, 1, 80, 23), TRect(0, 0, 80, 23)}},
                      ArrangeCase{3,
                                  {TRect(0, 0, 80, 7), TRect(0, 7, 80, 15), TRect(0, 15, 80, 23)},
                                  {TRect(2, 2, 80, 23), TRect(1, 1, 80, 23), TRect(0, 0, 80, 23)}},
                      ArrangeCase{4,
                                  {TRect(0, 0, 40, 11), TRect(0, 11, 40, 23), TRect(40, 0, 80, 11),
                                   TRect(40, 11, 80, 23)},
                                  {TRect(3, 3, 80, 23), TRect(2, 2, 80, 23), TRect(1, 1, 80, 23),
                                   TRect(0, 0, 80, 23)}},
                      ArrangeCase{5,
                                  {TRect(0, 0, 40, 11), TRect(0, 11, 40, 23), TRect(40, 0, 80, 7),
                                   TRect(40, 7, 80, 15), TRect(40, 15, 80, 23)},
                                  {TRect(4, 4, 80, 23), TRect(3, 3, 80, 23), TRect(2, 2, 80, 23),
                                   TRect(1, 1, 80, 23), TRect(0, 0, 80, 23)}}),
    [](const auto& info) {
        const int n = info.param.Windows;
        return std::to_string(n) + (n == 1 ? "Window" : "Windows");
    });

// A refusal is all or nothing: the size is judged before a window is moved, so none of the three
// may have changed after both refused calls. The error count runs on through the test, from 1 to
// 2, and stays at 2 once a call succeeds.
TEST(Desktop, TooSmallARectangleMovesNothing) {
    DesktopFixture f;
    std::vector<TWindow*> windows = f.AddWindows(3);
    const std::vector<TRect> before = DesktopFixture::Bounds(windows);
    f.Desk->Tile(TRect(0, 0, 80, 2));  // three rows of no height
    EXPECT_EQ(f.Desk->TileErrors, 1);
    f.Desk->Cascade(TRect(0, 0, 80, 7));  // the front window would be under 6 rows
    EXPECT_EQ(f.Desk->TileErrors, 2);
    EXPECT_EQ(DesktopFixture::Bounds(windows), before);
    // The smallest height that works for three windows: the front one starts at row 2 and keeps 8
    // - 2 = 6 rows. With 7 it would have had 5.
    f.Desk->Cascade(TRect(0, 0, 80, 8));
    EXPECT_EQ(f.Desk->TileErrors, 2);
    EXPECT_EQ(windows.front()->GetBounds(), TRect(2, 2, 80, 8));
}

// Of four windows one is hidden and one lacks ofTileable, so the area is split between two, at row
// 23 / 2 = 11. The other two keep the bounds they were created with.
TEST(Desktop, HiddenAndUntileableWindowsKeepTheirPlace) {
    DesktopFixture f;
    std::vector<TWindow*> windows = f.AddWindows(3);
    windows[1]->Hide();
    auto* plain = f.Desk->Insert(std::make_unique<TWindow>(TRect(5, 5, 30, 12), "", 1));
    f.Desk->Tile(TRect(0, 0, 80, 23));
    EXPECT_EQ(windows[0]->GetBounds(), TRect(0, 0, 80, 11));
    EXPECT_EQ(windows[1]->GetBounds(), TRect(10, 5, 40, 15));
    EXPECT_EQ(windows[2]->GetBounds(), TRect(0, 11, 80, 23));
    EXPECT_EQ(plain->GetBounds(), TRect(5, 5, 30, 12));
}

// A 1x1 area is too small for a window, yet with none to arrange there is no refusal. The
// background, a subview too, does not count as a window.
TEST(Desktop, NoWindowsNoError) {
    DesktopFixture f;
    f.Desk->Tile(TRect(0, 0, 1, 1));
    f.Desk->Cascade(TRect(0, 0, 1, 1));
    EXPECT_EQ(f.Desk->TileErrors, 0);
}

TEST(Desktop, NextSendsTheFrontWindowBackAndPrevBringsTheBackOneForward) {
    DesktopFixture f;
    std::vector<TWindow*> w = f.AddWindows(3);  // w[0] front
    TEvent next = TEvent::Command(cmNext);
    f.Desk->HandleEvent(next);
    EXPECT_EQ(next.What, evNothing);
    // The old front window goes behind the other windows but stays ahead of the background, which
    // would hide it otherwise.
    EXPECT_EQ(f.FrontToBack(), (std::vector<TView*>{w[1], w[2], w[0], f.Desk->Background}));
    EXPECT_EQ(f.Desk->Current, w[1]);
    EXPECT_TRUE(w[1]->GetState(sfActive));
    EXPECT_FALSE(w[0]->GetState(sfActive));

    // cmPrev undoes cmNext: it takes the rearmost window, here w[0], and brings it to the front,
    // which restores the first order.
    TEvent prev = TEvent::Command(cmPrev);
    f.Desk->HandleEvent(prev);
    EXPECT_EQ(f.FrontToBack(), (std::vector<TView*>{w[0], w[1], w[2], f.Desk->Background}));
    EXPECT_EQ(f.Desk->Current, w[0]);
}

// F6 and Shift-F6 go by the stacking on screen, also once a window was brought forward.
TEST(Desktop, NextAndPrevFollowTheStackingAfterAWindowIsBroughtForward) {
    DesktopFixture f;
    std::vector<TWindow*> w = f.AddWindows(3);  // w[0] front
    w[2]->Select();
    ASSERT_EQ(f.FrontToBack(), (std::vector<TView*>{w[2], w[0], w[1], f.Desk->Background}));
    std::vector<TView*> chosen;
    for (int i = 0; i < 3; ++i) {
        TEvent next = TEvent::Command(cmNext);
        f.Desk->HandleEvent(next);
        chosen.push_back(f.Desk->Current);
    }
    // Starting from w[2], w[0], w[1], three steps visit each window once and end at the starting
    // order again. That leaves w[1] at the back, which is why cmPrev picks it next.
    EXPECT_EQ(chosen, (std::vector<TView*>{w[0], w[1], w[2]}));
    TEvent prev = TEvent::Command(cmPrev);
    f.Desk->HandleEvent(prev);
    EXPECT_EQ(f.Desk->Current, w[1]) << "the window at the back";
    EXPECT_EQ(f.FrontToBack(), (std::vector<TView*>{w[1], w[2], w[0], f.Desk->Background}));
}

// The hidden w[1] lies between the other two, so a step that went by stacking alone would select a
// window that can't be seen.
TEST(Desktop, NextAndPrevSkipHiddenWindows) {
    DesktopFixture f;
    std::vector<TWindow*> w = f.AddWindows(3);
    w[1]->Hide();
    TEvent next = TEvent::Command(cmNext);
    f.Desk->HandleEvent(next);
    EXPECT_EQ(f.Desk->Current, w[2]);
    TEvent prev = TEvent::Command(cmPrev);
    f.Desk->HandleEvent(prev);
    EXPECT_EQ(f.Desk->Current, w[0]);
}

// The desktop covers 6x3 of the 8x4 root, so the blanks at the right and bottom show that the
// pattern stops at its edge. After Locate the background has grown along with its owner without
// being told.
TEST(Desktop, BackgroundFillsWithItsPatternAndFollowsTheSize) {
    TTestRoot root(TRect(0, 0, 8, 4));
    auto* desk = root.Insert(std::make_unique<TDesktop>(TRect(0, 0, 6, 3)));
    ASSERT_NE(desk->Background, nullptr);
    EXPECT_EQ(root.Picture(),
              (std::vector<std::string>{"░░░░░░  ", "░░░░░░  ", "░░░░░░  ", "        "}));
    EXPECT_EQ(desk->Background->MapColor(1), 1);
    desk->Locate(TRect(0, 0, 8, 4));
    EXPECT_EQ(desk->Background->GetBounds(), TRect(0, 0, 8, 4));
}

}  // namespace
