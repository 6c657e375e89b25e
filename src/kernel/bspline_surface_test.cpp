// Kernel surfaces against shapes whose points are known by hand.
#include "kernel/bspline_surface.h"
#include "kernel/context.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Each component is compared on its own, so tol bounds the error along each axis, not the distance
// between the points.
void ExpectSurfaceVectorNear(const IwVector3d& got, const IwVector3d& want, double tol)
{
    EXPECT_NEAR(got.x, want.x, tol);
    EXPECT_NEAR(got.y, want.y, tol);
    EXPECT_NEAR(got.z, want.z, tol);
}

TEST(IwBSplineSurfaceTest, BilinearPatchInterpolatesItsCorners)
{
    IwContext context;
    std::unique_ptr<IwBSplineSurface> s;
    // The last corner is lifted to z = 1, so the four corners do not share a plane and the centre
    // height of 0.25 really tests the blend. The third corner is the one at u 0, v 1.
    ASSERT_EQ(IwBSplineSurface::CreateBilinearSurface(context, {0, 0, 0}, {2, 0, 0}, {0, 1, 0}, {2, 1, 1}, s),
              IW_SUCCESS);
    double u0, u1, v0, v1;
    s->GetParameterRange(u0, u1, v0, v1);
    ExpectSurfaceVectorNear(s->EvaluatePoint(u0, v0), {0, 0, 0}, 1e-15);
    ExpectSurfaceVectorNear(s->EvaluatePoint(u1, v0), {2, 0, 0}, 1e-15);
    ExpectSurfaceVectorNear(s->EvaluatePoint(u0, v1), {0, 1, 0}, 1e-15);
    ExpectSurfaceVectorNear(s->EvaluatePoint(u1, v1), {2, 1, 1}, 1e-15);
    // Bilinear: the centre is the mean of the corners.
    ExpectSurfaceVectorNear(s->EvaluatePoint(0.5 * (u0 + u1), 0.5 * (v0 + v1)), {1, 0.5, 0.25}, 1e-15);
    EXPECT_EQ(s->GetDegreeU(), 1);
    EXPECT_EQ(s->GetControlPointCountU() * s->GetControlPointCountV(), 4);
}

TEST(IwBSplineSurfaceTest, BilinearPatchRefusesCollinearCorners)
{
    IwContext context;
    std::unique_ptr<IwBSplineSurface> s;
    // With all corners on the X axis both cross products are 0, so the area test refuses the patch
    // before the engine is called.
    EXPECT_EQ(IwBSplineSurface::CreateBilinearSurface(context, {0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, s),
              IW_ERR_DEGENERATE);
    EXPECT_FALSE(s);
}

TEST(IwBSplineSurfaceTest, ConePatchHasTheGivenRadiiAndHeight)
{
    struct Case { const char* name; double r1, r2; };
    // The cases cover the cylinder branch, a positive half-angle, and a negative one that ends at
    // radius 0.
    const Case cases[] = {{"cylinder", 0.5, 0.5}, {"widening cone", 0.5, 1.5}, {"narrowing to apex", 1.0, 0.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        IwContext context;
        IwAxis2Placement placement;
        // Axis along +Y from (1, 0, 0): x direction +Z, y direction +X.
        ASSERT_EQ(placement.SetCanonical({1, 0, 0}, {0, 0, 1}, {1, 0, 0}), IW_SUCCESS);
        std::unique_ptr<IwBSplineSurface> s;
        ASSERT_EQ(IwBSplineSurface::CreateConePatch(context, placement, c.r1, c.r2, 0.0, 360.0, 2.0, 0, s), IW_SUCCESS);
        double u0, u1, v0, v1;
        s->GetParameterRange(u0, u1, v0, v1);
        // Both ends of each range are sampled; over the full turn i = 0 and i = 8 meet at the same
        // seam.
        for (int i = 0; i <= 8; ++i) {
            for (int j = 0; j <= 4; ++j) {
                const IwVector3d p = s->EvaluatePoint(u0 + (u1 - u0) * i / 8.0, v0 + (v1 - v0) * j / 4.0);
                // Height along the axis, and the radius there by linear interpolation.
                const double h = p.y;
                // For the widening cone, height 1 gives 0.5 + 1.0 * 1 / 2 = 1.0.
                const double expectedRadius = c.r1 + (c.r2 - c.r1) * h / 2.0;
                // The axis runs along Y through x = 1, z = 0, so the radius is measured in x and
                // z.
                EXPECT_NEAR(std::hypot(p.x - 1.0, p.z), expectedRadius, 1e-12);
                // Height is proportional to v even when v follows the slant, so equal steps in v
                // are equal steps in height: j = 1 gives 0.5.
                EXPECT_NEAR(h, 2.0 * j / 4.0, 1e-12);
            }
        }
        ExpectSurfaceVectorNear(s->EvaluatePoint(u0, v0), {1, 0, c.r1}, 1e-12); // starts on the x direction
    }
}

TEST(IwBSplineSurfaceTest, ConePatchRefusesBadArguments)
{
    IwContext context;
    IwAxis2Placement placement;
    std::unique_ptr<IwBSplineSurface> s;
    // Each call breaks one rule: zero height, a negative radius, two zero radii, and an empty
    // range from 10 to 10 degrees. The shared pointer must still be null afterwards.
    EXPECT_EQ(IwBSplineSurface::CreateConePatch(context, placement, 1, 1, 0, 360, 0.0, 0, s), IW_ERR_BAD_ARGUMENT);
    EXPECT_EQ(IwBSplineSurface::CreateConePatch(context, placement, -1, 1, 0, 360, 1.0, 0, s), IW_ERR_BAD_ARGUMENT);
    EXPECT_EQ(IwBSplineSurface::CreateConePatch(context, placement, 0, 0, 0, 360, 1.0, 0, s), IW_ERR_BAD_ARGUMENT);
    EXPECT_EQ(IwBSplineSurface::CreateConePatch(context, placement, 1, 1, 10, 10, 1.0, 0, s), IW_ERR_BAD_ARGUMENT);
    EXPECT_FALSE(s);
}

TEST(IwBSplineSurfaceTest, SphereLiesAtItsRadiusAboutItsCentre)
{
    IwContext context;
    std::unique_ptr<IwBSplineSurface> s;
    ASSERT_EQ(HwMakeSphere(context, {1, -2, 3}, 0.5, s), IW_SUCCESS);
    double u0, u1, v0, v1;
    s->GetParameterRange(u0, u1, v0, v1);
    // The starting values lie far outside the sphere, so the first sample replaces both.
    double lowest = 1e9, highest = -1e9;
    for (int i = 0; i <= 8; ++i) {
        // Latitude steps 0 and 8 fall exactly on the poles, so the extremes must come out as 3 -
        // 0.5 and 3 + 0.5, not merely near them.
        for (int j = 0; j <= 8; ++j) {
            const IwVector3d p = s->EvaluatePoint(u0 + (u1 - u0) * i / 8.0, v0 + (v1 - v0) * j / 8.0);
            EXPECT_NEAR((p - IwVector3d(1, -2, 3)).Length(), 0.5, 1e-12);
            lowest = std::min(lowest, p.z);
            highest = std::max(highest, p.z);
        }
    }
    EXPECT_NEAR(lowest, 2.5, 1e-12); // the poles are reached
    EXPECT_NEAR(highest, 3.5, 1e-12);
    // A fresh pointer is needed because s already owns the first sphere and could not show that
    // out was left alone.
    std::unique_ptr<IwBSplineSurface> none;
    EXPECT_EQ(HwMakeSphere(context, {0, 0, 0}, 0.0, none), IW_ERR_BAD_ARGUMENT);
    EXPECT_FALSE(none);
}

} // namespace
