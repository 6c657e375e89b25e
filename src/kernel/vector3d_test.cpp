// Vector helpers and placements of the kernel against frames and distances worked out by hand.
#include "kernel/axis2_placement.h"
#include "kernel/vector3d.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

void ExpectVector3dNear(const IwVector3d& got, const IwVector3d& want, double tol)
{
    EXPECT_NEAR(got.x, want.x, tol);
    EXPECT_NEAR(got.y, want.y, tol);
    EXPECT_NEAR(got.z, want.z, tol);
}

TEST(IwVector3dTest, MakeUnitOrthoVectorsBuildsARightHandedFrame)
{
    struct Case { const char* name; IwVector3d v; };
    // The first two have zero components, which exercises ties in the choice of helper axis. The
    // length 1e-9 is above the 1e-12 threshold and must still give a full-precision frame.
    const Case cases[] = {{"+Z", {0, 0, 2}}, {"-X", {-5, 0, 0}}, {"general", {1, -2, 3}}, {"tiny but usable", {1e-9, 0, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        IwVector3d axis, x, y;
        ASSERT_EQ(c.v.MakeUnitOrthoVectors(nullptr, axis, x, y), IW_SUCCESS);
        ExpectVector3dNear(axis, c.v * (1.0 / c.v.Length()), 1e-15);
        EXPECT_NEAR(x.Length(), 1.0, 1e-15);
        EXPECT_NEAR(y.Length(), 1.0, 1e-15);
        EXPECT_NEAR(x.Dot(axis), 0.0, 1e-15);
        EXPECT_NEAR(y.Dot(axis), 0.0, 1e-15);
        // This fixes the handedness: a left-handed frame would pass the length and right-angle
        // checks above.
        ExpectVector3dNear(x.Cross(y), axis, 1e-15);
    }
}

TEST(IwVector3dTest, MakeUnitOrthoVectorsFollowsThePreferredVector)
{
    // Not normal to the +Z axis on purpose: its z part is removed, leaving (1, 0, 0) for x, and +Z
    // cross +X gives (0, 1, 0) for y.
    const IwVector3d preferred(1, 0, 1);
    IwVector3d axis, x, y;
    ASSERT_EQ(IwVector3d(0, 0, 3).MakeUnitOrthoVectors(&preferred, axis, x, y), IW_SUCCESS);
    ExpectVector3dNear(x, {1, 0, 0}, 1e-15);
    ExpectVector3dNear(y, {0, 1, 0}, 1e-15);
}

TEST(IwVector3dTest, MakeUnitOrthoVectorsRefusesAZeroVector)
{
    // The nines show whether a refused call wrote to the axis.
    IwVector3d axis(9, 9, 9), x(9, 9, 9), y(9, 9, 9);
    EXPECT_EQ(IwVector3d(0, 0, 0).MakeUnitOrthoVectors(nullptr, axis, x, y), IW_ERR_DEGENERATE);
    ExpectVector3dNear(axis, {9, 9, 9}, 0.0);
}

TEST(IwVector3dTest, LinePointDistanceMeasuresNormalToTheLine)
{
    // A distance cannot be negative, so a result that was never written would fail the comparison.
    double d = -1;
    // Line along (1, 1, 0) through the origin; (1, -1, 5) is sqrt(2) off it in XY and 5 in Z.
    EXPECT_EQ(iwgu_LinePointDistance({0, 0, 0}, {2, 2, 0}, {1, -1, 5}, d), IW_SUCCESS);
    EXPECT_NEAR(d, std::sqrt(2.0 + 25.0), 1e-14);
    // The point is 43 below the line's start but on the line itself, so only the sideways offset
    // may count.
    EXPECT_EQ(iwgu_LinePointDistance({1, 2, 3}, {0, 0, 1}, {1, 2, -40}, d), IW_SUCCESS);
    EXPECT_NEAR(d, 0.0, 1e-14);
    // Without a direction the result falls back to the distance between the points, 7 - 3 = 4,
    // alongside the error status.
    EXPECT_EQ(iwgu_LinePointDistance({1, 2, 3}, {0, 0, 0}, {1, 2, 7}, d), IW_ERR_DEGENERATE);
    EXPECT_NEAR(d, 4.0, 1e-14);
}

TEST(IwVector3dTest, PointProjectToPlaneDropsTheNormalPart)
{
    IwVector3d out;
    // The normal has length 7, so a projection that skipped normalising would miss z = 1. The
    // height removed is 5 - 1 = 4.
    EXPECT_EQ(iwgu_PointProjectToPlane({3, 4, 5}, {0, 0, 1}, {0, 0, 7}, out), IW_SUCCESS);
    ExpectVector3dNear(out, {3, 4, 1}, 1e-14);
    // Plane x + y = 2 (normal (1, 1, 0)): (3, 3, 1) goes to (1, 1, 1).
    EXPECT_EQ(iwgu_PointProjectToPlane({3, 3, 1}, {2, 0, 0}, {1, 1, 0}, out), IW_SUCCESS);
    // The height is (3 + 3 - 2) / sqrt(2), and taking it off along the unit normal lowers x and y
    // by 2 each.
    ExpectVector3dNear(out, {1, 1, 1}, 1e-14);
    IwVector3d untouched(7, 7, 7);
    EXPECT_EQ(iwgu_PointProjectToPlane({3, 3, 1}, {2, 0, 0}, {0, 0, 0}, untouched), IW_ERR_DEGENERATE);
    ExpectVector3dNear(untouched, {7, 7, 7}, 0.0);
}

TEST(IwAxis2PlacementTest, SetCanonicalOrthonormalisesAndRefusesParallelAxes)
{
    IwAxis2Placement p;
    // X becomes (0, 0, 1). The second vector loses its z part and becomes (1, 0, 0), and their
    // cross product gives Z as (0, 1, 0).
    ASSERT_EQ(p.SetCanonical({1, 2, 3}, {0, 0, 2}, {1, 0, 1}), IW_SUCCESS);
    ExpectVector3dNear(p.GetOrigin(), {1, 2, 3}, 0.0);
    ExpectVector3dNear(p.GetXAxis(), {0, 0, 1}, 1e-15);
    ExpectVector3dNear(p.GetYAxis(), {1, 0, 0}, 1e-15);
    ExpectVector3dNear(p.GetZAxis(), {0, 1, 0}, 1e-15);
    // Opposite directions span no plane either, so they are refused like parallel ones; the next
    // call does the same with a zero X axis.
    EXPECT_EQ(p.SetCanonical({0, 0, 0}, {1, 0, 0}, {-3, 0, 0}), IW_ERR_DEGENERATE);
    EXPECT_EQ(p.SetCanonical({0, 0, 0}, {0, 0, 0}, {0, 1, 0}), IW_ERR_DEGENERATE);
    ExpectVector3dNear(p.GetOrigin(), {1, 2, 3}, 0.0); // unchanged by the refusals
}

} // namespace
