// Rectangle arithmetic: B is exclusive, so sizes and containment follow from it.
#include "framework/core/rect.h"

#include <gtest/gtest.h>

TEST(TRect, ArithmeticTable) {
    struct Case {
        const char* name;
        // The rectangle is passed by value, so each operation works on its own copy and base stays
        // the same for every row.
        TRect (*op)(TRect);
        TRect expected;
    };
    const TRect base(2, 3, 10, 8);
    // Growing by -1 pulls both corners inwards, so the width of 8 becomes 6. Intersect takes the
    // larger A and the smaller B, union the reverse.
    const Case cases[] = {
        {"move",
         [](TRect r) {
             r.Move(1, -1);
             return r;
         },
         TRect(3, 2, 11, 7)},
        {"grow",
         [](TRect r) {
             r.Grow(-1, -1);
             return r;
         },
         TRect(3, 4, 9, 7)},
        {"intersect",
         [](TRect r) {
             r.Intersect(TRect(5, 0, 20, 5));
             return r;
         },
         TRect(5, 3, 10, 5)},
        {"union",
         [](TRect r) {
             r.Union(TRect(0, 5, 4, 12));
             return r;
         },
         TRect(0, 3, 10, 12)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.op(base), c.expected) << c.name;
}

TEST(TRect, ContainsAndEmptyUseExclusiveCorner) {
    TRect r(0, 0, 3, 2);
    EXPECT_TRUE(r.Contains({2, 1}));
    EXPECT_FALSE(r.Contains({3, 1}));
    EXPECT_FALSE(r.Contains({0, 2}));
    TRect disjoint = r;
    // The other rectangle starts at column 3, where r ends. Touching edges share no cell, so the
    // result has no width.
    disjoint.Intersect(TRect(3, 0, 5, 2));
    EXPECT_TRUE(disjoint.Empty());
}
