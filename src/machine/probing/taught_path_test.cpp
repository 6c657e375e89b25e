/*
 * Tests the stand-off geometry, the stamps on recorded points and the conversion of the last point
 * to another coordinate system. The last two depend on the global coordinate systems, so they
 * reset the program globals at both ends.
 */
#include "machine/probing/taught_path.h"

#include "model/global_data.h"
#include "model/globals.h"
#include "model/pmac_array.h"
#include "model/pmac_pt.h"
#include "model/wcs_tp.h"

#include <gtest/gtest.h>

TEST(TaughtPathTest, StandOffLiesOnTheApproachLine)
{
    struct Case {
        const char* name;
        double last[3];
        double hit[3];
        double standOff;
        double expected[3];
    };
    // In the third case the hit is 0.1 away and the stand-off 0.2, so the result is held at the
    // last point instead of lying 0.1 behind it. The fourth has no direction at all and must still
    // give finite numbers.
    const Case cases[] = {
        {"stand-off before the hit", {0, 0, 0}, {0, 0, -2}, 0.2, {0, 0, -1.8}},
        {"oblique approach", {1, 1, 1}, {4, 5, 1}, 0.5, {3.7, 4.6, 1}},
        {"hit nearer than the stand-off: the last point", {0, 0, 0}, {0.1, 0, 0}, 0.2, {0, 0, 0}},
        {"hit on the last point", {2, 3, 4}, {2, 3, 4}, 0.2, {2, 3, 4}},
        {"zero stand-off: the hit", {0, 0, 0}, {0, 3, 4}, 0.0, {0, 3, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        double out[3];
        StandOffApproachPoint(c.last, c.hit, c.standOff, out);
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(out[i], c.expected[i], 1e-12);
    }
}

TEST(TaughtPathTest, AppendsPointsStampedWithPcsTipAndRotaryFlag)
{
    ResetProgramGlobals();
    // The recorded point takes its probe from the active tip, so one is selected before the first
    // append.
    g_stylusDb.SetActiveTip(0, 0);
    Pcs().Select(3);
    CPmacArray path;
    const double p[3] = {1, 2, 3};
    AppendTaughtPoint(path, 2, p, 30.0);
    wcs_tp rotary;
    rotary.m_active = 1;
    // Activated between the two appends, so that only the second point may carry the rotary flag.
    Pcs().UseRotary(rotary);
    AppendTaughtPoint(path, 1, p, 0.0);
    ASSERT_EQ(path.GetSize(), 2);
    const CPmacPt* first = static_cast<const CPmacPt*>(path.GetAt(0));
    EXPECT_EQ(first->GetType(), CPmacPt::typeStandOff);
    EXPECT_EQ(first->m_position[1], 2.0);
    EXPECT_EQ(first->m_rotaryAngle, 30.0);
    EXPECT_EQ(first->m_pcs, 3);
    EXPECT_EQ(first->m_probe, 0);
    EXPECT_EQ(first->m_rotary, 0);
    EXPECT_EQ(static_cast<const CPmacPt*>(path.GetAt(1))->GetType(), CPmacPt::typeMeasured);
    EXPECT_EQ(static_cast<const CPmacPt*>(path.GetAt(1))->m_rotary, 1);
    // AppendTaughtPoint allocates the points with new, so the path has to be emptied explicitly.
    path.DeleteAll();
    ResetProgramGlobals();
}

TEST(TaughtPathTest, LastPositionIsExpressedInTheCurrentPcs)
{
    ResetProgramGlobals();
    view_tp& shifted = Pcs().Build(2);
    shifted.m_origin[0] = 10.0;  // identity rows, origin moved along X
    for (int r = 0; r < 3; ++r)
        shifted.m_axes[r][r] = 1.0;
    CPmacArray path;
    double last[3];
    // The empty path is checked first, before a point exists.
    EXPECT_FALSE(LastTaughtPosition(path, last));
    Pcs().Select(0);
    const double p[3] = {11, 0, 0};
    AppendTaughtPoint(path, 1, p, 0.0);
    Pcs().Select(2);
    ASSERT_TRUE(LastTaughtPosition(path, last));
    // Taught at X 11 in system 0 and read in system 2, whose origin lies at X 10: 11 - 10 = 1.
    EXPECT_DOUBLE_EQ(last[0], 1.0);
    path.DeleteAll();
    ResetProgramGlobals();
}
