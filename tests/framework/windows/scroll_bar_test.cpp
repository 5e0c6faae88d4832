// Scroll bars and scrollers: the bar's picture, its value through mouse (arrows with auto
// repeat, page areas, dragging the indicator) and keys, and a scroller following its bars.
#include "framework/windows/scroller.h"

#include <gtest/gtest.h>

#include <memory>

#include "framework/windows/window.h"
#include "tests/framework/windows/test_root.h"

namespace {

// A 30x10 window at the origin with a vertical bar at x 29, rows 1-8 (track 2..7), and a
// horizontal bar at y 9, columns 2-27, both with the keyboard; the scroller inside the frame.
class ScrollFixture : public ::testing::Test {
  protected:
    ScrollFixture() : Root(TRect(0, 0, 40, 12)) {
        // Built before it is inserted, as windows are.
        auto window = std::make_unique<TWindow>(TRect(0, 0, 30, 10), "", wnNoNumber);
        V = window->StandardScrollBar(sbVertical | sbHandleKeyboard);
        H = window->StandardScrollBar(sbHorizontal | sbHandleKeyboard);
        TRect inner = window->GetExtent();
        inner.Grow(-1, -1);
        Scroller = window->Insert(std::make_unique<TScroller>(inner, H, V));
        V->SetParams(0, 0, 20, 5, 1);
        Win = Root.Insert(std::move(window));
    }
    void Press(TPoint at, std::initializer_list<TEvent> then) {
        Root.Script = then;
        TEvent down = TEvent::MouseAt(evMouseDown, at);
        Root.HandleEvent(down);
        EXPECT_TRUE(Root.Script.empty());
    }
    std::string Column(int x) {
        std::string column;
        std::vector<std::string> rows = Root.Picture();
        for (int y = 1; y < 9; ++y) {
            // Rows are UTF-8; the bar's glyphs take three bytes each, the frame's too.
            std::size_t at = 0;
            for (int i = 0; i < x; ++i)
                at += static_cast<unsigned char>(rows[y][at]) < 0x80 ? 1 : 3;
            std::size_t len = static_cast<unsigned char>(rows[y][at]) < 0x80 ? 1 : 3;
            column += rows[y].substr(at, len);
        }
        return column;
    }

    TTestRoot Root;
    TWindow* Win;
    TScrollBar* V;
    TScrollBar* H;
    TScroller* Scroller;
};

TEST_F(ScrollFixture, VerticalBarPicture) {
    EXPECT_EQ(Column(29), "▲■░░░░░▼");
    V->SetValue(20);
    EXPECT_EQ(Column(29), "▲░░░░░■▼");
    V->SetValue(10);
    EXPECT_EQ(Column(29), "▲░░░■░░▼");
    V->SetRange(0, 0);
    EXPECT_EQ(Column(29), "▲░░░░░░▼");
    // Page area and controls in the blue window's scroll bar colours; the empty range left
    // the value at 0.
    V->SetRange(0, 20);
    TScreenBuffer screen(40, 12);
    PaintViewTree(Root, screen);
    EXPECT_EQ(screen.At(29, 1).Attr, 12);  // arrow
    EXPECT_EQ(screen.At(29, 2).Attr, 12);  // indicator
    EXPECT_EQ(screen.At(29, 5).Attr, 11);  // page area
}

TEST_F(ScrollFixture, ArrowsRepeatWhileHeld) {
    Press({29, 8},
          {MouseAt(evMouseAuto, 29, 8), MouseAt(evMouseAuto, 29, 8), MouseAt(evMouseUp, 29, 8)});
    EXPECT_EQ(V->Value, 3);
    // Auto repeats off the arrow do nothing; the value never leaves the range.
    Press({29, 1},
          {MouseAt(evMouseAuto, 20, 5), MouseAt(evMouseAuto, 29, 1), MouseAt(evMouseAuto, 29, 1),
           MouseAt(evMouseAuto, 29, 1), MouseAt(evMouseUp, 29, 1)});
    EXPECT_EQ(V->Value, 0);
}

TEST_F(ScrollFixture, PageAreasStepByPage) {
    Press({29, 5}, {MouseAt(evMouseUp, 29, 5)});
    EXPECT_EQ(V->Value, 5);
    Press({29, 2}, {MouseAt(evMouseUp, 29, 2)});
    EXPECT_EQ(V->Value, 0);
}

TEST_F(ScrollFixture, DraggingTheIndicatorSetsTheValue) {
    Press({29, 2},
          {MouseAt(evMouseMove, 29, 5), MouseAt(evMouseMove, 29, 7), MouseAt(evMouseUp, 29, 7)});
    EXPECT_EQ(V->Value, 20);
    Press({29, 7}, {MouseAt(evMouseMove, 29, 4), MouseAt(evMouseUp, 29, 4)});
    EXPECT_EQ(V->Value, 8);
    // Let go far outside the bar: the value stays.
    Press({29, 4}, {MouseAt(evMouseMove, 10, 4), MouseAt(evMouseUp, 10, 4)});
    EXPECT_EQ(V->Value, 8);
}

struct KeyCase {
    const char* Name;
    TKeyCode Key;
    int Start;
    int Vertical;    // value of the vertical bar after the key
    int Horizontal;  // value of the horizontal bar after the key
};

class ScrollKeys : public ScrollFixture, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(ScrollKeys, MoveTheBarsOfTheFocusedWindow) {
    const KeyCase& c = GetParam();
    H->SetParams(c.Start, 0, 40, 10, 1);
    V->SetValue(c.Start);
    TEvent key = TEvent::Key(c.Key);
    Root.HandleEvent(key);
    EXPECT_EQ(V->Value, c.Vertical);
    EXPECT_EQ(H->Value, c.Horizontal);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, ScrollKeys,
    ::testing::Values(KeyCase{"Down", kbDown, 3, 4, 3}, KeyCase{"Up", kbUp, 3, 2, 3},
                      KeyCase{"UpAtTheTop", kbUp, 0, 0, 0}, KeyCase{"PgDn", kbPgDn, 3, 8, 3},
                      KeyCase{"PgUp", kbPgUp, 3, 0, 3}, KeyCase{"CtrlPgDn", kbCtrlPgDn, 3, 20, 3},
                      KeyCase{"CtrlPgUp", kbCtrlPgUp, 3, 0, 3},
                      KeyCase{"CtrlX", CtrlLetter('X'), 3, 4, 3},
                      KeyCase{"Right", kbRight, 3, 3, 4}, KeyCase{"Left", kbLeft, 3, 3, 2},
                      KeyCase{"CtrlRight", kbCtrlRight, 3, 3, 13}, KeyCase{"Home", kbHome, 3, 3, 0},
                      KeyCase{"End", kbEnd, 3, 3, 40}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(ScrollFixture, KeysNeedSbHandleKeyboard) {
    TScrollBar* plain = Win->StandardScrollBar(sbVertical);
    plain->SetParams(3, 0, 20, 5, 1);
    TEvent key = TEvent::Key(kbDown);
    Root.HandleEvent(key);
    EXPECT_EQ(plain->Value, 3);
    EXPECT_EQ(V->Value, 1);
}

TEST_F(ScrollFixture, ScrollerFollowsItsBars) {
    Scroller->SetLimit(100, 50);
    EXPECT_EQ(V->Max, 50 - 8);
    EXPECT_EQ(V->PgStep, 7);
    EXPECT_EQ(H->Max, 100 - 28);
    V->SetValue(10);
    EXPECT_EQ(Scroller->Delta, (TPoint{0, 10}));
    Press({29, 8}, {MouseAt(evMouseUp, 29, 8)});
    EXPECT_EQ(Scroller->Delta, (TPoint{0, 11}));
    Scroller->ScrollTo(5, 7);
    EXPECT_EQ(H->Value, 5);
    EXPECT_EQ(Scroller->Delta, (TPoint{5, 7}));
    // A smaller limit pulls the bars and the view back into range.
    Scroller->SetLimit(20, 10);
    EXPECT_EQ(Scroller->Delta, (TPoint{0, 2}));
    TEvent wheel = TEvent::MouseAt(evMouseWheel, {10, 5});
    wheel.Mouse.Wheel = mwUp;
    Root.HandleEvent(wheel);
    EXPECT_EQ(Scroller->Delta, (TPoint{0, 0}));
}

TEST_F(ScrollFixture, BarsShowOnlyWhileTheWindowIsActive) {
    EXPECT_TRUE(V->GetState(sfVisible));
    auto* other = Root.Insert(std::make_unique<TWindow>(TRect(0, 0, 20, 8), "", wnNoNumber));
    EXPECT_FALSE(V->GetState(sfVisible));
    EXPECT_FALSE(H->GetState(sfVisible));
    Root.Destroy(other);
    EXPECT_TRUE(V->GetState(sfVisible));
}

}  // namespace
