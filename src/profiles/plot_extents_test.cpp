/*
 * Checks the plot rectangles and points against worked values, with y up except in one test. The
 * tables list bounds in constructor order, x0, y0, x1, y1, and SCOPED_TRACE names the row that
 * fails. The IncludeBox test takes extents through accepted, refused and partly applied boxes.
 */
#include "profiles/plot_extents.h"

#include "platform/ui/win_types.h"

#include <gtest/gtest.h>

TEST(CIntRectTest, SquaredShrinksToTheCentredSquare)
{
    struct Case { const char* name; CIntRect in; int x0, y0, x1, y1; };
    // In the last row w is 100 and h is 101, so y0 is 101 - 50.5 + 50 = 100.5, cut to 100, and y1
    // is 0.5, cut to 0.
    const Case cases[] = {
        {"tall", {0, 300, 200, 0}, 0, 250, 200, 50},
        {"wide", {0, 100, 300, 0}, 100, 100, 200, 0},
        {"square unchanged", {10, 60, 60, 10}, 10, 60, 60, 10},
        {"inverted x", {200, 300, 0, 0}, 0, 0, 0, 0},
        {"inverted y", {0, 0, 200, 300}, 0, 0, 0, 0},
        {"odd halves truncate", {0, 101, 100, 0}, 0, 100, 100, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CIntRect r = c.in.Squared(true);
        EXPECT_EQ(r.x0, c.x0);
        EXPECT_EQ(r.y0, c.y0);
        EXPECT_EQ(r.x1, c.x1);
        EXPECT_EQ(r.y1, c.y1);
    }
}

TEST(CIntRectTest, SquaredWithYDownKeepsTheOtherOrder)
{
    const CIntRect r = CIntRect(0, 0, 200, 300).Squared(false);
    EXPECT_EQ(r.y0, 50);
    EXPECT_EQ(r.y1, 250);
    // With y down, y0 = 300 above y1 = 0 counts as inverted, so the width is 0 and not 200.
    EXPECT_EQ(CIntRect(0, 300, 200, 0).Squared(false).Width(), 0);
}

TEST(CDoubleRectTest, SquaredGrowsToTheCentredSquare)
{
    struct Case { const char* name; CDoubleRect in; double x0, y0, x1, y1; };
    // The wide row has its centre at y = 50 and half its width is 150, hence 200 and -100.
    const Case cases[] = {
        {"tall", {0, 300, 200, 0}, -50, 300, 250, 0},
        {"wide", {0, 100, 300, 0}, 0, 200, 300, -100},
        {"square unchanged", {-1, 1, 1, -1}, -1, 1, 1, -1},
        {"inverted", {1, 1, -1, -1}, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CDoubleRect r = c.in.Squared(true);
        EXPECT_DOUBLE_EQ(r.x0, c.x0);
        EXPECT_DOUBLE_EQ(r.y0, c.y0);
        EXPECT_DOUBLE_EQ(r.x1, c.x1);
        EXPECT_DOUBLE_EQ(r.y1, c.y1);
    }
}

TEST(CDoubleRectTest, IncludeBoxGrowsAndRejects)
{
    CDoubleRect r(-1, 1, 1, -1);
    // The box reaches past the extent at the left and the bottom, so x0 and y1 move while x1 and
    // y0 stay.
    EXPECT_TRUE(r.IncludeBox(-2, 0.5, 0.5, -3, true));
    EXPECT_DOUBLE_EQ(r.x0, -2);
    EXPECT_DOUBLE_EQ(r.x1, 1);
    EXPECT_DOUBLE_EQ(r.y0, 1);
    EXPECT_DOUBLE_EQ(r.y1, -3);

    CDoubleRect untouched(-1, 1, 1, -1);
    // The y range is valid and would raise y0 to 2, but the x test comes first and returns before
    // anything is written.
    EXPECT_FALSE(untouched.IncludeBox(5, 2, 4, -2, true));
    EXPECT_DOUBLE_EQ(untouched.x0, -1);
    EXPECT_DOUBLE_EQ(untouched.y0, 1);

    // A valid x range with y in the wrong order still widens x.
    CDoubleRect half(-1, 1, 1, -1);
    EXPECT_FALSE(half.IncludeBox(-4, -5, 4, 5, true));
    EXPECT_DOUBLE_EQ(half.x0, -4);
    EXPECT_DOUBLE_EQ(half.x1, 4);
    EXPECT_DOUBLE_EQ(half.y0, 1);
    EXPECT_DOUBLE_EQ(half.y1, -1);

    // The inverted start box takes the first point as its extent.
    CDoubleRect start(10000, -10000, -10000, 10000);
    // Each bound starts on the far side, so min(10000, 2) and max(-10000, 2) both give 2. This
    // start box therefore suits points within 10000 of zero.
    EXPECT_TRUE(start.IncludeBox(2, 3, 2, 3, true));
    EXPECT_DOUBLE_EQ(start.Width(), 0);
    EXPECT_DOUBLE_EQ(start.Height(), 0);
}

TEST(CDoublePointTest, ToPointRoundsHalfAwayFromZero)
{
    struct Case { const char* name; double x, y; int px, py; };
    const Case cases[] = {{"halves", 2.5, -2.5, 3, -3}, {"small", -0.4, 0.4, 0, 0}, {"near", 1.49, -1.51, 1, -2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CPoint p = CDoublePoint(c.x, c.y).ToPoint();
        EXPECT_EQ(p.x, c.px);
        EXPECT_EQ(p.y, c.py);
    }
    CDoublePoint a(1, 2);
    a += CDoublePoint(3, 4);
    // Offset changes a itself, from (4, 6) to (5, 7), which is why the next sum has x = 6.
    EXPECT_DOUBLE_EQ(a.Offset(1, 1).y, 7);
    EXPECT_DOUBLE_EQ((a + CDoublePoint(1, 0)).x, 6);
}
