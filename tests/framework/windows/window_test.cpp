// Windows and their frames: the frame pictures, closing, zooming, moving and resizing with the
// mouse and the keyboard, selection by number and the window commands of the selected window.
#include "framework/windows/window.h"

#include <gtest/gtest.h>

#include <memory>

#include "tests/framework/windows/test_root.h"

namespace {

using Rows = std::vector<std::string>;

// One window of 20x5 cells and the five rows its frame must draw. Expected covers the window
// alone; the test adds the spare columns of a wider root.
struct FrameCase {
    const char* Name;
    std::uint8_t Flags;
    short Number;
    const char* Title;
    bool Active;
    // The window isn't zoomed by a command: it is given the same size as its owner, and the frame
    // takes that as zoomed when it chooses the icon.
    bool Zoomed;
    Rows Expected;
};

class FramePicture : public ::testing::TestWithParam<FrameCase> {};

TEST_P(FramePicture, DrawsTheWholeBorder) {
    const FrameCase& c = GetParam();
    // The window fills its owner when zoomed; otherwise the owner is wider.
    TTestRoot root(TRect(0, 0, c.Zoomed ? 20 : 22, 5));
    auto* w = root.Insert(std::make_unique<TWindow>(TRect(0, 0, 20, 5), c.Title, c.Number));
    // Flags may be set after the insertion here because the frame reads them when it is painted,
    // which happens in Picture below.
    w->Flags = c.Flags;
    // The shadow would fall on the two spare columns at the right, which are expected to be blank.
    w->State &= static_cast<std::uint16_t>(~sfShadow);
    if (!c.Active)
        w->SetState(sfSelected, false);
    Rows expected = c.Expected;
    if (!c.Zoomed) {
        for (auto& row : expected)
            row += "  ";
    }
    EXPECT_EQ(root.Picture(), expected);
}

constexpr std::uint8_t wfAll = wfMove | wfGrow | wfClose | wfZoom;

// The number stands at column 13 of 20 when the window can zoom and at column 17 when it can't.
// The passive case keeps column 13 although no icon is drawn, so the flag decides and not the
// icon. A long title is cut to the width less 10, here the ten characters "Ein sehr l", and
// numbers above 9 are left out. The single-line corner at the bottom right appears when an active
// window can grow.
INSTANTIATE_TEST_SUITE_P(
    Frames, FramePicture,
    ::testing::Values(
        FrameCase{"ActiveWithIcons",
                  wfAll,
                  3,
                  "Datei",
                  true,
                  false,
                  {"╔═[■]═ Datei 3═[↑]═╗", "║                  ║", "║                  ║",
                   "║                  ║", "╚═════════════════─┘"}},
        FrameCase{"ZoomedShowsUnzoomIcon",
                  wfAll,
                  wnNoNumber,
                  "Datei",
                  true,
                  true,
                  {"╔═[■]═ Datei ══[↕]═╗", "║                  ║", "║                  ║",
                   "║                  ║", "╚═════════════════─┘"}},
        FrameCase{"PassiveSingleLineNoIcons",
                  wfAll,
                  3,
                  "Datei",
                  false,
                  false,
                  {"┌───── Datei 3─────┐", "│                  │", "│                  │",
                   "│                  │", "└──────────────────┘"}},
        FrameCase{"NumberAtTheEndWithoutZoom",
                  wfMove | wfClose,
                  7,
                  "",
                  true,
                  false,
                  {"╔═[■]════════════7═╗", "║                  ║", "║                  ║",
                   "║                  ║", "╚══════════════════╝"}},
        FrameCase{"LongTitleCutAndNumberTenNotShown",
                  wfAll,
                  10,
                  "Ein sehr langer Titel",
                  true,
                  false,
                  {"╔═[■]Ein sehr l[↑]═╗", "║                  ║", "║                  ║",
                   "║                  ║", "╚═════════════════─┘"}}),
    [](const auto& info) { return std::string(info.param.Name); });

// The window is selected and would have the double border with icons; while it is dragged the
// state sfDragging takes precedence over that.
TEST(Frame, DraggingShowsTheSingleLine) {
    TTestRoot root(TRect(0, 0, 20, 5));
    auto* w = root.Insert(std::make_unique<TWindow>(TRect(0, 0, 20, 5), "", wnNoNumber));
    w->SetState(sfDragging, true);
    EXPECT_EQ(root.Picture()[0], "┌──────────────────┐");
    EXPECT_EQ(root.Picture()[4], "└──────────────────┘");
}

// A 24x8 window at (2,2) on a 40x16 root.
class WindowMouse : public ::testing::Test {
  protected:
    // Mouse positions in these tests are root coordinates: window column c is at c + 2, so the
    // close icon at window columns 2 to 4 covers root columns 4 to 6 of row 2.
    WindowMouse() : Root(TRect(0, 0, 40, 16)) {
        Win = Root.Insert(std::make_unique<TWindow>(TRect(2, 2, 26, 10), "Test", 1));
    }
    TTestRoot Root;
    TWindow* Win;
};

TEST_F(WindowMouse, CloseIconClosesOnReleaseOverIt) {
    TEvent down = MouseAt(evMouseDown, 5, 2);
    // The script has to be filled before the press is handled, since the tracking loop inside
    // HandleEvent reads from it. Leaving the icon on the way does not cancel: the place of the
    // release counts, and the bracket at column 4 belongs to the icon.
    Root.Script = {MouseAt(evMouseMove, 9, 5), MouseAt(evMouseUp, 4, 2)};
    Root.HandleEvent(down);
    ASSERT_EQ(Root.Put.size(), 1u);
    EXPECT_EQ(Root.Put[0].Message.Command, cmClose);
    // The click only puts cmClose back as an event; the window goes away when that is delivered.
    // From here on Win must not be used, so the test looks at the root's subviews.
    Root.DeliverPut();
    EXPECT_TRUE(Root.Subviews().empty());
}

TEST_F(WindowMouse, CloseIconReleasedElsewhereDoesNothing) {
    TEvent down = MouseAt(evMouseDown, 5, 2);
    Root.Script = {MouseAt(evMouseMove, 9, 5), MouseAt(evMouseUp, 9, 5)};
    Root.HandleEvent(down);
    EXPECT_TRUE(Root.Put.empty());
    EXPECT_EQ(Root.Subviews().size(), 1u);
}

// A refused close is still consumed: the event is cleared although the window stays, so no other
// view acts on the same command.
TEST(Window, CloseAsksValidFirst) {
    struct TStubborn : TWindow {
        using TWindow::TWindow;
        bool Valid(TCommand c) override { return c != cmClose; }
    };
    TTestRoot root(TRect(0, 0, 40, 16));
    root.Insert(std::make_unique<TStubborn>(TRect(0, 0, 20, 8), "", wnNoNumber));
    TEvent close = TEvent::Command(cmClose);
    root.HandleEvent(close);
    EXPECT_EQ(close.What, evNothing);
    EXPECT_EQ(root.Subviews().size(), 1u);
}

// The command names window a, but the second window is the selected one. It must not close itself
// for a command meant for another, and leaves the event uncleared.
TEST(Window, CloseOfAnotherWindowIsLeftAlone) {
    TTestRoot root(TRect(0, 0, 40, 16));
    auto* a = root.Insert(std::make_unique<TWindow>(TRect(0, 0, 20, 8), "", wnNoNumber));
    root.Insert(std::make_unique<TWindow>(TRect(0, 0, 20, 8), "", wnNoNumber));
    TEvent close = TEvent::Command(cmClose, a);
    root.HandleEvent(close);
    EXPECT_EQ(close.What, evCommand);
    EXPECT_EQ(root.Subviews().size(), 2u);
}

// A modal window can't simply be removed while its loop is running. It puts cmCancel back as an
// event, for the loop to read and end by, and stays inserted.
TEST(Window, CloseWhileModalCancelsInstead) {
    TTestRoot root(TRect(0, 0, 40, 16));
    auto* w = root.Insert(std::make_unique<TWindow>(TRect(0, 0, 20, 8), "", wnNoNumber));
    w->SetState(sfModal, true);
    TEvent close = TEvent::Command(cmClose);
    w->HandleEvent(close);
    ASSERT_EQ(root.Put.size(), 1u);
    EXPECT_EQ(root.Put[0].Message.Command, cmCancel);
    EXPECT_EQ(root.Subviews().size(), 1u);
}

TEST_F(WindowMouse, ZoomIconAndDoubleClickToggleZoom) {
    // The window starts at column 2 and is 24 wide; the middle of its zoom icon is 4 columns short
    // of the right edge, at root column 22. No script is set because the icon acts on the press
    // and does not wait for a release.
    TEvent onIcon = MouseAt(evMouseDown, 2 + 24 - 4, 2);
    Root.HandleEvent(onIcon);
    Root.DeliverPut();
    EXPECT_EQ(Win->GetBounds(), TRect(0, 0, 40, 16));
    // The zoomed window starts at the root's origin, so its top line is now row 0 and no longer
    // row 2. The second toggle returns to the bounds held before the zoom.
    TEvent doubleClick = MouseAt(evMouseDown, 10, 0);
    doubleClick.Mouse.Double = true;
    Root.HandleEvent(doubleClick);
    Root.DeliverPut();
    EXPECT_EQ(Win->GetBounds(), TRect(2, 2, 26, 10));
}

// The press is 8 columns right of the window's corner and on its top row, and that distance is
// kept throughout the drag: with the mouse at (15,6) the corner is at (7,6), and the size stays
// 24x8.
TEST_F(WindowMouse, DragOnTheTopLineMovesTheWindow) {
    TEvent down = MouseAt(evMouseDown, 10, 2);
    Root.Script = {MouseAt(evMouseMove, 12, 3), MouseAt(evMouseMove, 15, 6),
                   MouseAt(evMouseUp, 15, 6)};
    Root.HandleEvent(down);
    EXPECT_EQ(Win->GetBounds(), TRect(7, 6, 31, 14));
    EXPECT_FALSE(Win->GetState(sfDragging));
}

TEST_F(WindowMouse, ResizeCornerGrowsWithinTheLimits) {
    // The corner cell is (25,9), one less than the exclusive edges 26 and 10. Dragging it to
    // (30,12) adds 5 columns and 3 rows.
    TEvent down = MouseAt(evMouseDown, 25, 9);
    Root.Script = {MouseAt(evMouseMove, 30, 12), MouseAt(evMouseUp, 30, 12)};
    Root.HandleEvent(down);
    EXPECT_EQ(Win->GetBounds(), TRect(2, 2, 31, 13));
    // Shrinking stops at the smallest window.
    TEvent again = MouseAt(evMouseDown, 30, 12);
    // Following the mouse to (3,3) would leave a window of 2x2 cells. The top left corner stays at
    // (2,2) while the size is held at MinWinSize.
    Root.Script = {MouseAt(evMouseMove, 3, 3), MouseAt(evMouseUp, 3, 3)};
    Root.HandleEvent(again);
    EXPECT_EQ(Win->GetBounds(), TRect(2, 2, 2 + MinWinSize.X, 2 + MinWinSize.Y));
}

// The click hits the top line of the window behind, where a press on an active window would start
// a drag. The script is empty, so a drag loop begun here would run out of events and fail the
// test, besides moving the window.
TEST_F(WindowMouse, FirstClickOnAPassiveWindowOnlySelectsIt) {
    auto* front = Root.Insert(std::make_unique<TWindow>(TRect(20, 8, 40, 16), "", 2));
    ASSERT_TRUE(front->GetState(sfActive));
    TEvent down = MouseAt(evMouseDown, 10, 2);
    Root.HandleEvent(down);
    EXPECT_TRUE(Win->GetState(sfActive));
    EXPECT_FALSE(front->GetState(sfActive));
    EXPECT_EQ(Root.First(), Win);
    EXPECT_EQ(Win->GetBounds(), TRect(2, 2, 26, 10));
}

// Keys are the events that the loop started by cmResize reads, and the last one ends it. Expected
// is the window's place afterwards, from a start at (2,2) with 24x8 cells.
struct ResizeCase {
    const char* Name;
    std::vector<TEvent> Keys;
    TRect Expected;
};

class KeyboardResize : public ::testing::TestWithParam<ResizeCase> {};

TEST_P(KeyboardResize, MovesAndGrowsUntilEnterOrEsc) {
    TTestRoot root(TRect(0, 0, 40, 16));
    auto* w = root.Insert(std::make_unique<TWindow>(TRect(2, 2, 26, 10), "", wnNoNumber));
    for (const TEvent& e : GetParam().Keys)
        root.Script.push_back(e);
    TEvent resize = TEvent::Command(cmResize);
    root.HandleEvent(resize);
    EXPECT_EQ(resize.What, evNothing);
    EXPECT_EQ(w->GetBounds(), GetParam().Expected);
    // The loop must stop at exactly the last event: one left over means that it ended early, and
    // reading past the end is reported by the root.
    EXPECT_TRUE(root.Script.empty());
}

// Plain arrows move: two to the right and one down turn (2,2) into (4,3). With Shift they move the
// right or bottom edge instead, and either shift flag will do. Esc and cmCancel both drop all
// steps made so far. In the last case three steps up from 8 rows would give 5, but the height
// stops at 6.
INSTANTIATE_TEST_SUITE_P(
    Keys, KeyboardResize,
    ::testing::Values(ResizeCase{"ArrowsMove",
                                 {TEvent::Key(kbRight), TEvent::Key(kbRight), TEvent::Key(kbDown),
                                  TEvent::Key(kbEnter)},
                                 TRect(4, 3, 28, 11)},
                      ResizeCase{"ShiftArrowsGrow",
                                 {TEvent::Key(kbRight, kbShift), TEvent::Key(kbUp, kbLeftShift),
                                  TEvent::Key(kbEnter)},
                                 TRect(2, 2, 27, 9)},
                      ResizeCase{
                          "EscRestores",
                          {TEvent::Key(kbLeft), TEvent::Key(kbDown, kbShift), TEvent::Key(kbEsc)},
                          TRect(2, 2, 26, 10)},
                      // Esc as the status line passes it on.
                      ResizeCase{"CancelRestores",
                                 {TEvent::Key(kbRight), TEvent::Command(cmCancel)},
                                 TRect(2, 2, 26, 10)},
                      ResizeCase{"NeverSmallerThanTheMinimum",
                                 {TEvent::Key(kbUp, kbShift), TEvent::Key(kbUp, kbShift),
                                  TEvent::Key(kbUp, kbShift), TEvent::Key(kbEnter)},
                                 TRect(2, 2, 26, 8)}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(Window, AltNumberSelectsTheWindowWithThatNumber) {
    TTestRoot root(TRect(0, 0, 40, 16));
    auto* one = root.Insert(std::make_unique<TWindow>(TRect(0, 0, 20, 8), "", 1));
    root.Insert(std::make_unique<TWindow>(TRect(0, 0, 20, 8), "", wnNoNumber));
    // The window number travels as an integer in the event's pointer field; it is not an address
    // and must not be dereferenced.
    TEvent select = TEvent::Broadcast(cmSelectWindowNum, reinterpret_cast<void*>(1));
    root.HandleEvent(select);
    EXPECT_EQ(select.What, evNothing);
    EXPECT_EQ(root.Current, one);
    EXPECT_EQ(root.First(), one);
    // No window has number 2, so the broadcast comes back uncleared, by which a sender can tell
    // that it found no taker. The selection stays as it was.
    TEvent none = TEvent::Broadcast(cmSelectWindowNum, reinterpret_cast<void*>(2));
    root.HandleEvent(none);
    EXPECT_EQ(none.What, evBroadcast);
    EXPECT_EQ(root.Current, one);
}

// The set of enabled commands is static and shared by all views, so the test first puts it in a
// known state. Selecting a window enables what its flags allow, and losing the selection takes
// that away again.
TEST(Window, OnlyTheSelectedWindowsCommandsAreEnabled) {
    TView::DisableCommands({cmClose, cmZoom, cmResize, cmNext, cmPrev});
    TTestRoot root(TRect(0, 0, 40, 16));
    auto* full = root.Insert(std::make_unique<TWindow>(TRect(0, 0, 20, 8), "", wnNoNumber));
    EXPECT_TRUE(TView::CommandEnabled(cmClose));
    EXPECT_TRUE(TView::CommandEnabled(cmZoom));
    auto fixedWindow = std::make_unique<TWindow>(TRect(0, 0, 20, 8), "", wnNoNumber);
    // Set before the insertion, because Insert selects the window and the commands are enabled
    // from its flags at that moment. wfMove alone is enough for cmResize, which also moves windows
    // by keyboard, but not for cmClose or cmZoom.
    fixedWindow->Flags = wfMove;
    auto* fixed = root.Insert(std::move(fixedWindow));
    EXPECT_FALSE(TView::CommandEnabled(cmClose));
    EXPECT_FALSE(TView::CommandEnabled(cmZoom));
    EXPECT_TRUE(TView::CommandEnabled(cmResize));
    EXPECT_TRUE(TView::CommandEnabled(cmNext));
    full->Select();
    EXPECT_TRUE(TView::CommandEnabled(cmClose));
    // With the last window gone nothing may stay enabled, even though the selected one is
    // destroyed first and the selection can pass to the other in between.
    root.Destroy(full);
    root.Destroy(fixed);
    for (TCommand c : {cmClose, cmZoom, cmResize, cmNext, cmPrev})
        EXPECT_FALSE(TView::CommandEnabled(c)) << c;
}

// In a window of w by h cells the vertical bar takes column w - 1 from row 1 to h - 1, the
// horizontal one row h - 1 from column 2 to w - 2, ends excluded. Growing from 30x10 to 34x12 must
// keep both on the border. ofPostProcess, which lets a bar see keys the focused view left over, is
// set just for the bar with sbHandleKeyboard.
TEST(Window, StandardScrollBarsLieOnTheFrame) {
    TTestRoot root(TRect(0, 0, 40, 16));
    auto* w = root.Insert(std::make_unique<TWindow>(TRect(0, 0, 30, 10), "", wnNoNumber));
    TScrollBar* v = w->StandardScrollBar(sbVertical | sbHandleKeyboard);
    TScrollBar* h = w->StandardScrollBar(sbHorizontal);
    EXPECT_EQ(v->GetBounds(), TRect(29, 1, 30, 9));
    EXPECT_EQ(h->GetBounds(), TRect(2, 9, 28, 10));
    EXPECT_TRUE(v->Options & ofPostProcess);
    EXPECT_FALSE(h->Options & ofPostProcess);
    w->GrowTo(34, 12);
    EXPECT_EQ(v->GetBounds(), TRect(33, 1, 34, 11));
    EXPECT_EQ(h->GetBounds(), TRect(2, 11, 32, 12));
    EXPECT_EQ(w->Frame->GetBounds(), TRect(0, 0, 34, 12));
}

struct ColourCase {
    int Palette;
    bool Active;
    std::uint8_t Frame;  // application palette index of the border
    std::uint8_t Icon;   // and of the close icon's middle, when shown
};

class FrameColours : public ::testing::TestWithParam<ColourCase> {};

// Three cells are sampled: the corner, the left border in row 3, and column 3 of the top line,
// where the close icon has its middle. A passive window draws no icon, so that cell has the
// border's colour and the Icon value of the case is not looked at.
TEST_P(FrameColours, MapThroughTheWindowPalette) {
    const ColourCase& c = GetParam();
    // The root has no palette, so the screen shows application palette indices.
    TTestRoot root(TRect(0, 0, 20, 6));
    auto* w = root.Insert(std::make_unique<TWindow>(TRect(0, 0, 20, 6), "", wnNoNumber));
    w->Palette = c.Palette;
    if (!c.Active)
        w->SetState(sfSelected, false);
    TScreenBuffer screen(20, 6);
    PaintViewTree(root, screen);
    EXPECT_EQ(screen.At(0, 0).Attr, c.Frame);
    EXPECT_EQ(screen.At(0, 3).Attr, c.Frame);
    EXPECT_EQ(screen.At(3, 0).Attr, c.Active ? c.Icon : c.Frame);
}

// Each window palette takes a block of eight application indices, from 8 for blue, 16 for cyan and
// 24 for gray. Within a block the passive border comes first, then the active border, then the
// icon: an active cyan window has 16 + 1 = 17 and 16 + 2 = 18.
INSTANTIATE_TEST_SUITE_P(Palettes, FrameColours,
                         ::testing::Values(ColourCase{wpBlueWindow, true, 9, 10},
                                           ColourCase{wpBlueWindow, false, 8, 0},
                                           ColourCase{wpCyanWindow, true, 17, 18},
                                           ColourCase{wpGrayWindow, false, 24, 0}),
                         [](const auto& info) {
                             const ColourCase& c = info.param;
                             const std::string palette = c.Palette == wpBlueWindow   ? "Blue"
                                                         : c.Palette == wpCyanWindow ? "Cyan"
                                                                                     : "Gray";
                             return palette + (c.Active ? "Active" : "Inactive");
                         });

}  // namespace
