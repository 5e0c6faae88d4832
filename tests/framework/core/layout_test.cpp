// Owner resizes: subviews follow their grow modes from where they were last placed, so that an
// owner shrunk past the limits of its views and grown back gives them their places exactly, and a
// view moved or inserted on the small owner grows from its new place.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/core/group.h"

namespace {

// A view with a smallest size, as windows have.
class Sized : public TView {
  public:
    Sized(const TRect& r, std::uint8_t growMode, TPoint minSize) : TView(r), MinSize(minSize) {
        GrowMode = growMode;
    }
    void SizeLimits(TPoint& min, TPoint& max) override {
        TView::SizeLimits(min, max);
        min = MinSize;
    }
    TPoint MinSize;
};

void ResizeTo(TGroup& group, TPoint size) {
    group.ChangeBounds(TRect({0, 0}, size));
}

TEST(Layout, ShrinkingPastTheLimitsAndGrowingBackRestoresEveryPlace) {
    struct Case {
        std::string Name;
        TRect Bounds;
        std::uint8_t GrowMode;
        TPoint MinSize;
    };
    const std::vector<Case> cases = {
        {"fills the owner but one row at either end",
         TRect(0, 1, 80, 24),
         gfGrowHiX | gfGrowHiY,
         {0, 0}},
        {"bottom row", TRect(0, 24, 80, 25), gfGrowLoY | gfGrowHiX | gfGrowHiY, {0, 0}},
        {"right corner", TRect(71, 0, 80, 1), gfGrowLoX | gfGrowHiX, {0, 0}},
        {"relative, with a smallest size", TRect(5, 3, 45, 15), gfGrowAll | gfGrowRel, {16, 6}},
        {"fixed, larger than the small owner", TRect(40, 10, 70, 20), 0, {0, 0}},
    };
    const std::vector<std::vector<TPoint>> detours = {
        {{10, 4}},
        {{1, 1}},
        {{10, 4}, {1, 1}, {132, 50}, {3, 90}},
    };
    for (const Case& c : cases) {
        for (const auto& detour : detours) {
            std::string by;
            for (TPoint size : detour)
                by += " " + std::to_string(size.X) + "x" + std::to_string(size.Y);
            SCOPED_TRACE(c.Name + ", by" + by);
            TGroup owner(TRect(0, 0, 80, 25));
            auto* view = owner.Insert(std::make_unique<Sized>(c.Bounds, c.GrowMode, c.MinSize));
            for (TPoint size : detour)
                ResizeTo(owner, size);
            ResizeTo(owner, {80, 25});
            EXPECT_EQ(view->GetBounds(), c.Bounds);
        }
    }
}

// A relative view keeps its place as a share of the owner, each edge rounded to the nearest
// cell (halves up), not cut.
TEST(Layout, RelativeViewsRoundEachEdgeToTheNearestCell) {
    struct Case {
        TPoint OwnerSize;
        TRect Expected;
    };
    const Case cases[] = {
        {{100, 30}, TRect(6, 4, 56, 18)},  // 6.25, 3.6, 56.25, 18
        {{90, 20}, TRect(6, 2, 51, 12)},   // 5.625, 2.4, 50.625, 12
        {{88, 35}, TRect(6, 4, 50, 21)},   // 5.5, 4.2, 49.5, 21
        {{80, 25}, TRect(5, 3, 45, 15)},
    };
    for (const Case& c : cases) {
        TGroup owner(TRect(0, 0, 80, 25));
        auto* view = owner.Insert(
            std::make_unique<Sized>(TRect(5, 3, 45, 15), gfGrowAll | gfGrowRel, TPoint{0, 0}));
        ResizeTo(owner, c.OwnerSize);
        EXPECT_EQ(view->GetBounds(), c.Expected) << c.OwnerSize.X << "x" << c.OwnerSize.Y;
    }
}

TEST(Layout, AViewPlacedOnTheSmallOwnerGrowsFromItsNewPlace) {
    TGroup owner(TRect(0, 0, 80, 25));
    auto* moved = owner.Insert(std::make_unique<Sized>(TRect(40, 10, 60, 20), 0, TPoint{0, 0}));
    auto* bottom = owner.Insert(
        std::make_unique<Sized>(TRect(0, 24, 80, 25), gfGrowAll & ~gfGrowLoX, TPoint{0, 0}));
    ResizeTo(owner, {40, 12});
    moved->MoveTo(2, 1);
    auto* inserted = owner.Insert(
        std::make_unique<Sized>(TRect(0, 10, 40, 12), gfGrowAll & ~gfGrowLoX, TPoint{0, 0}));
    ResizeTo(owner, {80, 25});
    EXPECT_EQ(moved->GetBounds(), TRect(2, 1, 22, 11)) << "stays where it was moved";
    EXPECT_EQ(inserted->GetBounds(), TRect(0, 23, 80, 25)) << "follows from where it came in";
    EXPECT_EQ(bottom->GetBounds(), TRect(0, 24, 80, 25)) << "untouched, back in place";
}

}  // namespace
