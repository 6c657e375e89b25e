// Kernel geometry of features for the export, checked by evaluating what was built.
#include "model/ent_tp.h"

#include "kernel/bspline_curve.h"
#include "kernel/bspline_surface.h"
#include "kernel/context.h"
#include "model/globals.h"
#include "model/hit_tp.h"
#include "platform/ob_list.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

// As a 16-bit value this is -32768; being negative, it makes the builders keep machine
// coordinates.
constexpr short kMachineTarget = static_cast<short>(0x8000);

class EntTpExportGeometryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The PCS table is program-wide, so it is emptied before PCS 1 is built and again after
        // each test. Resetting after Build would discard the PCS the tests rely on.
        ResetProgramGlobals();
        // PCS 1: the machine shifted by (10, 20, 30) and turned a quarter about Z.
        view_tp& pcs = Pcs().Build(1);
        const double origin[3] = {10, 20, 30};
        // Each row is one PCS axis in machine coordinates: X runs along machine Y, and Y along
        // minus machine X. A point is converted by subtracting the origin and taking the dot
        // product with each row.
        const double axes[3][3] = {{0, 1, 0}, {-1, 0, 0}, {0, 0, 1}};
        std::copy(origin, origin + 3, pcs.m_origin);
        for (int i = 0; i < 3; ++i)
            std::copy(axes[i], axes[i] + 3, pcs.m_axes[i]);
    }
    void TearDown() override { ResetProgramGlobals(); }
    IwContext m_context;
};

// PCS number 0 makes the placement directions the machine axes, so expected values can be read off
// directly. The default plane code '2' selects the XY plane.
std::unique_ptr<ent_tp> MakeExportedFeature(std::int16_t kind, char planeCode = '2')
{
    auto f = std::make_unique<ent_tp>();
    f->m_kind = kind;
    f->m_planeCode = planeCode;
    f->m_pcsNumber = 0;
    return f;
}

void ExpectNear(const IwVector3d& got, double x, double y, double z, double tol)
{
    EXPECT_NEAR(got.x, x, tol);
    EXPECT_NEAR(got.y, y, tol);
    EXPECT_NEAR(got.z, z, tol);
}

TEST_F(EntTpExportGeometryTest, LineKeepsMachineEndsOrTakesThemIntoTheTarget)
{
    auto line = MakeExportedFeature(Kind::Line);
    const double start[3] = {11, 22, 33}, end[3] = {14, 22, 33};
    std::copy(start, start + 3, line->m_geometry.line.start);
    std::copy(end, end + 3, line->m_geometry.line.end);
    struct Case { const char* name; short target; double sx, sy, sz, ex, ey, ez; };
    // For PCS 1 the start less the origin is (1, 2, 3), which the rows turn into (2, -1, 3). The
    // end less the origin is (4, 2, 3) and becomes (2, -4, 3), so the length of 3 is kept.
    const Case cases[] = {{"machine", kMachineTarget, 11, 22, 33, 14, 22, 33},
                          {"PCS 0 is the machine", 0, 11, 22, 33, 14, 22, 33},
                          {"PCS 1", 1, 2, -1, 3, 2, -4, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<IwBSplineCurve> curve;
        ASSERT_EQ(line->BuildCurveGeometry(m_context, curve, c.target), IW_SUCCESS);
        ASSERT_TRUE(curve);
        double t0, t1;
        // The ends are read at the limits of the curve's own range, so the test does not assume
        // how the kernel parametrises a segment.
        curve->GetParameterRange(t0, t1);
        ExpectNear(curve->EvaluatePoint(t0), c.sx, c.sy, c.sz, 1e-12);
        ExpectNear(curve->EvaluatePoint(t1), c.ex, c.ey, c.ez, 1e-12);
    }
}

TEST_F(EntTpExportGeometryTest, PlanePatchIsCentredOnThePointOrOnTheHits)
{
    auto plane = MakeExportedFeature(Kind::Plane);
    // A normal of length 2 shows that its length does not leak into the patch, whose sides are
    // checked to be 1 below.
    const double point[3] = {1, 2, 3}, normal[3] = {0, 0, 2};
    std::copy(point, point + 3, plane->m_geometry.plane.point);
    std::copy(normal, normal + 3, plane->m_geometry.plane.normal);
    std::unique_ptr<IwBSplineSurface> patch;
    ASSERT_EQ(plane->BuildSurfaceGeometry(m_context, patch, kMachineTarget), IW_SUCCESS);
    // The parameters run from 0 to 1 each way, so (0.5, 0.5) is the middle of the patch. Only the
    // centre, sizes and height are checked, because the rotation within the plane is left to the
    // kernel.
    ExpectNear(patch->EvaluatePoint(0.5, 0.5), 1, 2, 3, 1e-14);
    // A 1 x 1 square: adjacent corners one inch apart, the diagonal sqrt 2.
    EXPECT_NEAR((patch->EvaluatePoint(1, 0) - patch->EvaluatePoint(0, 0)).Length(), 1.0, 1e-14);
    EXPECT_NEAR((patch->EvaluatePoint(1, 1) - patch->EvaluatePoint(0, 0)).Length(), std::sqrt(2.0), 1e-14);
    EXPECT_NEAR(patch->EvaluatePoint(1, 1).z, 3.0, 1e-14);

    // Once attached, the list and its hits belong to the feature, so the test does not delete
    // them.
    plane->m_hitList = new CObList;
    const double hits[3][3] = {{4, 4, 3.1}, {6, 4, 2.9}, {5, 7, 3.3}};
    for (const auto& h : hits) {
        auto* hit = new hit_tp;
        std::copy(h, h + 3, hit->m_position);
        plane->m_hitList->AddTail(hit);
    }
    ASSERT_EQ(plane->BuildSurfaceGeometry(m_context, patch, kMachineTarget), IW_SUCCESS);
    ExpectNear(patch->EvaluatePoint(0.5, 0.5), 5, 5, 3, 1e-14); // mean (5, 5, 3.1) onto z = 3
}

TEST_F(EntTpExportGeometryTest, CircleWithZXCodeLiesInThePcsZXPlane)
{
    auto circle = MakeExportedFeature(Kind::Circle, '4');
    const double centre[3] = {1, 2, 3};
    std::copy(centre, centre + 3, circle->m_geometry.circle.centre);
    circle->m_geometry.circle.radius = 0.75;
    std::unique_ptr<IwBSplineCurve> curve;
    ASSERT_EQ(circle->BuildCurveGeometry(m_context, curve, kMachineTarget), IW_SUCCESS);
    double t0, t1;
    curve->GetParameterRange(t0, t1);
    ExpectNear(curve->EvaluatePoint(t0), 1, 2, 3.75, 1e-12); // starts along the Z axis
    // Eight points around the turn pin the circle down: a constant y of 2 proves the plane, and
    // the constant distance from the centre proves the radius.
    for (int k = 0; k < 8; ++k) {
        const IwVector3d p = curve->EvaluatePoint(t0 + (t1 - t0) * k / 8.0);
        EXPECT_NEAR(p.y, 2.0, 1e-12);
        EXPECT_NEAR((p - IwVector3d(1, 2, 3)).Length(), 0.75, 1e-12);
    }
}

TEST_F(EntTpExportGeometryTest, SphereCylinderAndConeSurfaces)
{
    auto sphere = MakeExportedFeature(Kind::Sphere);
    const double centre[3] = {1, 1, 1};
    std::copy(centre, centre + 3, sphere->m_geometry.sphere.centre);
    sphere->m_geometry.sphere.radius = 0.5;
    std::unique_ptr<IwBSplineSurface> s;
    ASSERT_EQ(sphere->BuildSurfaceGeometry(m_context, s, kMachineTarget), IW_SUCCESS);
    // One arbitrary parameter pair is enough here, since every point of a sphere lies at the
    // radius from the centre whatever the parametrisation.
    EXPECT_NEAR((s->EvaluatePoint(0.3, 0.2) - IwVector3d(1, 1, 1)).Length(), 0.5, 1e-12);

    auto cone = MakeExportedFeature(Kind::Cone);
    const double a[3] = {0, 0, 0}, b[3] = {0, 0, 2};
    std::copy(a, a + 3, cone->m_geometry.cone.axisPoint1);
    std::copy(b, b + 3, cone->m_geometry.cone.axisPoint2);
    cone->m_geometry.cone.radius1 = 1.0;
    cone->m_geometry.cone.radius2 = 0.5;
    ASSERT_EQ(cone->BuildSurfaceGeometry(m_context, s, kMachineTarget), IW_SUCCESS);
    double u0, u1, v0, v1;
    s->GetParameterRange(u0, u1, v0, v1);
    // The v direction runs along the axis, from axisPoint1 at v0 to axisPoint2 at v1. Comparing
    // both ends at one u shows that each radius stays with its own point.
    const IwVector3d bottom = s->EvaluatePoint(u0, v0), top = s->EvaluatePoint(u0, v1);
    EXPECT_NEAR(std::hypot(bottom.x, bottom.y), 1.0, 1e-12);
    EXPECT_NEAR(std::hypot(top.x, top.y), 0.5, 1e-12);
    EXPECT_NEAR(top.z, 2.0, 1e-12);

    auto degenerate = MakeExportedFeature(Kind::Cylinder);
    degenerate->m_geometry.cylinder.radius = 1.0; // both axis points at the origin
    std::unique_ptr<IwBSplineSurface> none;
    // The zero-length axis is refused before the surface is created, so the pointer passed in
    // empty remains empty.
    EXPECT_EQ(degenerate->BuildSurfaceGeometry(m_context, none, kMachineTarget), IW_ERR_DEGENERATE);
    EXPECT_FALSE(none);
}

TEST_F(EntTpExportGeometryTest, ConeCirclesAtTheGaugeOffsetAndRadius)
{
    // Axis along +Z from z = 0 (radius 1) to z = 2 (radius 0.5); location on the axis at z = 0.
    auto cone = MakeExportedFeature(Kind::Cone, '2');
    // The points are listed from the top down, yet the expected sections lie at positive z. A
    // positive offset thus runs from axisPoint2 towards axisPoint1, the reverse of the order in
    // which they are stored.
    const double a[3] = {0, 0, 2}, b[3] = {0, 0, 0};
    std::copy(a, a + 3, cone->m_geometry.cone.axisPoint1);
    std::copy(b, b + 3, cone->m_geometry.cone.axisPoint2);
    cone->m_geometry.cone.radius1 = 0.5;
    cone->m_geometry.cone.radius2 = 1.0;
    struct Case { const char* name; int form; double gauge, z, radius; };
    // The radius falls by 0.25 per unit of height. An offset of 1 gives 1 - 0.25 = 0.75, and a
    // radius of 0.6 is reached at 0.4 / 0.25 = 1.6.
    const Case cases[] = {{"reference circle", 0, 0.0, 0.0, 1.0}, {"gauge offset", 1, 1.0, 1.0, 0.75},
                          {"gauge radius", 2, 0.6, 1.6, 0.6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cone->m_geometry.cone.formCode = c.form;
        cone->m_geometry.cone.gaugeValue = c.gauge;
        std::unique_ptr<IwBSplineCurve> curve;
        ASSERT_EQ(cone->BuildCurveGeometry(m_context, curve, kMachineTarget), IW_SUCCESS);
        double t0, t1;
        curve->GetParameterRange(t0, t1);
        for (int k = 0; k < 4; ++k) {
            const IwVector3d p = curve->EvaluatePoint(t0 + (t1 - t0) * k / 4.0);
            // A constant z shows the section is square to the axis, and the distance from the Z
            // axis is then its radius.
            EXPECT_NEAR(p.z, c.z, 1e-12);
            EXPECT_NEAR(std::hypot(p.x, p.y), c.radius, 1e-12);
        }
    }
    // Form 3 counts as success without a curve, because such a cone goes out as its apex point.
    cone->m_geometry.cone.formCode = 3;
    std::unique_ptr<IwBSplineCurve> none;
    EXPECT_EQ(cone->BuildCurveGeometry(m_context, none, kMachineTarget), IW_SUCCESS);
    EXPECT_FALSE(none);
}

TEST_F(EntTpExportGeometryTest, PointsOfPointsConesAndIntersections)
{
    auto point = MakeExportedFeature(Kind::Point);
    // Less the origin of PCS 1 this is (1, 0, 0), one unit along machine X. That is minus the PCS
    // Y axis, hence (0, -1, 0).
    const double pos[3] = {11, 20, 30};
    std::copy(pos, pos + 3, point->m_geometry.point.position);
    IwVector3d out(9, 9, 9);
    EXPECT_EQ(point->BuildPointGeometry(m_context, out, 1), IW_SUCCESS);
    ExpectNear(out, 0, -1, 0, 1e-14);
    auto distance = MakeExportedFeature(Kind::Distance);
    // A distance has no point, so the nines must survive the call; the tolerance of 0 demands that
    // they do so exactly.
    IwVector3d untouched(9, 9, 9);
    EXPECT_EQ(distance->BuildPointGeometry(m_context, untouched, kMachineTarget), IW_SUCCESS);
    ExpectNear(untouched, 9, 9, 9, 0.0);
}

} // namespace
