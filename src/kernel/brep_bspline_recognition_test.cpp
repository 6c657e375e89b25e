// Faces whose surface is a B-spline, as many CAD systems export cylinders, cones and
// spheres: exact rational ones and approximations, built and read back from IGES.
#include "kernel/brep.h"

#include "kernel/context.h"
#include "kernel/iges_io.h"
#include "kernel/kernel_internal.h"
#include "support/test_paths.h"

#include <GeomAPI_PointsToBSplineSurface.hxx>
#include <TColgp_Array2OfPnt.hxx>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>

namespace {

constexpr double kPiRadians = std::numbers::pi;

// Axis along (0, 1, 1) through (1, 2, 3): no machine axis helps the recognition.
IwAxis2Placement TiltedFrame()
{
    // z = x cross y = (1, 0, 0) x (0, 1, -1) / sqrt(2) = (0, 1, 1) / sqrt(2), the tilted axis.
    IwAxis2Placement frame;
    EXPECT_EQ(frame.SetCanonical({1, 2, 3}, {1, 0, 0}, {0, 1, -1}), IW_SUCCESS);
    return frame;
}

// Point in cylindrical coordinates of the frame: angle 0 lies on its X axis and height runs along
// Z. With radius 0.75, angle 0 and height 2 the tilted frame gives about (1.75, 3.414, 4.414).
// Letting radius vary with height makes a cone or a bulge from the same formula.
IwVector3d At(const IwAxis2Placement& f, double radius, double angle, double height)
{
    return f.GetOrigin() + f.GetXAxis() * (radius * std::cos(angle)) + f.GetYAxis() * (radius * std::sin(angle)) +
           f.GetZAxis() * height;
}

// A non-rational B-spline through a grid of the surface's points, as an exporter
// approximates one (within 1e-6 inch of the grid).
std::unique_ptr<IwBSplineSurface> Approximated(const std::function<IwVector3d(double, double)>& at, double u0,
                                               double u1, double v0, double v1)
{
    // The u direction carries the curvature of the round shapes and gets more points: a half turn
    // over 25 rows is sampled every 7.5 degrees, while a height of 2 over 6 columns is sampled
    // every 0.4.
    constexpr int kRows = 25, kColumns = 6;
    TColgp_Array2OfPnt grid(1, kRows, 1, kColumns);
    for (int i = 1; i <= kRows; ++i) {
        for (int j = 1; j <= kColumns; ++j) {
            // The array counts from 1, so i - 1 over kRows - 1 runs from 0 to 1 and both ends of
            // each range are sampled.
            const IwVector3d p = at(u0 + (u1 - u0) * (i - 1) / (kRows - 1), v0 + (v1 - v0) * (j - 1) / (kColumns - 1));
            grid(i, j) = gp_Pnt(p.x, p.y, p.z);
        }
    }
    // Degrees 3 to 8, C2 continuity, and 1e-6 as the 3D tolerance of the fit.
    GeomAPI_PointsToBSplineSurface fit(grid, 3, 8, GeomAbs_C2, 1e-6);
    EXPECT_TRUE(fit.IsDone());
    return IwKernelAccess::MakeSurface(fit.Surface());
}

std::unique_ptr<IwBrep> FaceOf(const IwBSplineSurface& surface)
{
    // The context may end with this call: CreateFromSurfaces takes just the point tolerance from
    // it. With one surface the face comes back unsewn.
    IwContext context;
    const IwBSplineSurface* list[] = {&surface};
    std::unique_ptr<IwBrep> brep;
    EXPECT_EQ(IwBrep::CreateFromSurfaces(context, list, brep), IW_SUCCESS);
    return brep;
}

// Writes the model to an IGES file and reads it back. The import hands over a list of breps, which
// are merged into one so that the caller's face count covers all that was read. The name gives
// each case its own file name.
std::unique_ptr<IwBrep> ThroughIges(const IwBrep& brep, const char* name)
{
    HwIgesWriter writer;
    writer.AddBrep(brep);
    const std::string path = testsupport::MakeTempDir("bspline_faces") + "/" + name + ".igs";
    EXPECT_EQ(writer.Write(path), IW_SUCCESS);
    HwIgesImport import;
    EXPECT_EQ(hwiges_ReadIges(path, import), IW_SUCCESS);
    auto merged = IwBrep::CreateEmpty();
    for (const auto& part : import.breps)
        EXPECT_EQ(merged->MergeBrep(*part), IW_SUCCESS);
    return merged;
}

// Removes the part of the offset that runs along the axis and measures what is left, which relies
// on Z being a unit vector. The recognised origin may therefore sit at any height on the axis
// without adding to the distance.
double DistanceToAxis(const IwCanonicalSurface& f, const IwVector3d& point)
{
    const IwVector3d d = point - f.placement.GetOrigin();
    return (d - f.placement.GetZAxis() * d.Dot(f.placement.GetZAxis())).Length();
}

} // namespace

// Each case is a single face whose surface is a B-spline, and the recognition has to recover the
// analytic kind and sizes it was made from. Exact rational patches, fitted approximations and
// approximations sent through IGES run through the same checks.
TEST(IwBrepRecognitionTest, FindsCylindersConesAndSpheresGivenAsBSplines)
{
    IwContext context;
    const IwAxis2Placement frame = TiltedFrame();
    std::unique_ptr<IwBSplineSurface> rationalCylinder, rationalCone, rationalSphere;
    ASSERT_EQ(IwBSplineSurface::CreateConePatch(context, frame, 0.75, 0.75, 0, 360, 2.0, 0, rationalCylinder), IW_SUCCESS);
    // The radius falls from 1.0 to 0.5 over a height of 0.5, a slope of 1, so the expected
    // half-angle is atan(1), 45 degrees.
    ASSERT_EQ(IwBSplineSurface::CreateConePatch(context, frame, 1.0, 0.5, 30, 200, 0.5, 0, rationalCone), IW_SUCCESS);
    ASSERT_EQ(HwMakeSphere(context, {4, -1, 2}, 1.25, rationalSphere), IW_SUCCESS);
    const auto cylinder = Approximated([&](double u, double v) { return At(frame, 0.75, u, v); }, 0, kPiRadians, 0, 2);
    // 30 degrees half-angle, radius 1 at the bottom widening over a height of 0.5.
    const double widening = std::tan(kPiRadians / 6);
    // At v = 0.5 the radius is 1 + 0.5 * tan(30 degrees), about 1.2887, which is the topRadius
    // expected below.
    const auto cone = Approximated([&](double u, double v) { return At(frame, 1.0 + v * widening, u, v); }, 0, 1.5, 0, 0.5);
    const auto sphere = Approximated([&](double u, double v) { return IwVector3d(4, -1, 2) + IwVector3d(
        std::cos(v) * std::cos(u), std::cos(v) * std::sin(u), std::sin(v)) * 1.25; }, 0, kPiRadians, -1.0, 1.0);
    ASSERT_TRUE(cylinder && cone && sphere);
    // Guards the meaning of the approximated cases: a rational fit could represent the cylinder
    // exactly and would repeat the first case.
    ASSERT_FALSE(cylinder->IsRational());

    struct Case {
        const char* name;
        std::unique_ptr<IwBrep> brep;
        IwSurfaceKind kind;
        double radius, topRadius, height, halfAngle;
        IwVector3d centre; // sphere only
    };
    // The zero height and half-angle of the sphere rows are fillers; the loop leaves a sphere
    // before comparing them.
    Case cases[] = {
        {"rational cylinder", FaceOf(*rationalCylinder), IwSurfaceKind::Cylinder, 0.75, 0.75, 2.0, 0.0, {}},
        {"rational cone", FaceOf(*rationalCone), IwSurfaceKind::Cone, 1.0, 0.5, 0.5, std::atan(1.0), {}},
        {"rational sphere", FaceOf(*rationalSphere), IwSurfaceKind::Sphere, 1.25, 1.25, 0, 0, {4, -1, 2}},
        {"approximated half cylinder", FaceOf(*cylinder), IwSurfaceKind::Cylinder, 0.75, 0.75, 2.0, 0.0, {}},
        {"approximated cone", FaceOf(*cone), IwSurfaceKind::Cone, 1.0, 1.0 + 0.5 * widening, 0.5, kPiRadians / 6, {}},
        {"approximated sphere", FaceOf(*sphere), IwSurfaceKind::Sphere, 1.25, 1.25, 0, 0, {4, -1, 2}},
        {"approximated cylinder read from IGES", ThroughIges(*FaceOf(*cylinder), "cylinder"), IwSurfaceKind::Cylinder,
         0.75, 0.75, 2.0, 0.0, {}},
        {"approximated cone read from IGES", ThroughIges(*FaceOf(*cone), "cone"), IwSurfaceKind::Cone, 1.0,
         1.0 + 0.5 * widening, 0.5, kPiRadians / 6, {}},
    };
    // The approximations are within 1e-6 of the grid and a little more between its points.
    constexpr double kSize = 2e-5;
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.brep);
        ASSERT_EQ(c.brep->GetFaceCount(), 1);
        IwCanonicalSurface f;
        ASSERT_EQ(c.brep->GetFaceCanonical(0, f), IW_SUCCESS);
        ASSERT_EQ(f.kind, c.kind);
        // The recognised axis may run either way, which swaps radius and topRadius. Comparing the
        // smaller with the smaller and the larger with the larger accepts both senses.
        EXPECT_NEAR(std::min(f.radius, f.topRadius), std::min(c.radius, c.topRadius), kSize);
        EXPECT_NEAR(std::max(f.radius, f.topRadius), std::max(c.radius, c.topRadius), kSize);
        if (c.kind == IwSurfaceKind::Sphere) {
            EXPECT_NEAR((f.placement.GetOrigin() - c.centre).Length(), 0.0, kSize);
            // A sphere has no axis to compare, so its centre and radius settle the case.
            continue;
        }
        EXPECT_NEAR(f.height, c.height, kSize);
        // Radii off by 2e-5 in opposite senses at the two ends of a 0.5 high cone change its slope
        // by 8e-5, which still fits within 1e-4.
        EXPECT_NEAR(f.halfAngle, c.halfAngle, 1e-4);
        // The tilted axis, through the frame's origin; either sense.
        EXPECT_NEAR(std::fabs(f.placement.GetZAxis().Dot(frame.GetZAxis())), 1.0, 1e-8);
        EXPECT_NEAR(DistanceToAxis(f, frame.GetOrigin()), 0.0, kSize);
    }
}

// The counterpart of the test above: surfaces that are not cylinders, cones or spheres must stay
// B-splines, even when the deviation is small.
TEST(IwBrepRecognitionTest, KeepsAFreeformBSplineAndABumpedCylinderAsBSplines)
{
    const IwAxis2Placement frame = TiltedFrame();
    struct Case {
        const char* name;
        std::unique_ptr<IwBSplineSurface> surface;
    };
    // The saddle curves upwards along u and downwards along v. The bulge follows sin(v * pi / 2)
    // over v from 0 to 2: it vanishes at both rims and reaches 0.002 at v = 1, so the end circles
    // alone look like a true cylinder of radius 0.75.
    Case cases[] = {
        {"saddle", Approximated([](double u, double v) { return IwVector3d(u, v, 0.3 * (u * u - v * v)); }, -1, 1, -1, 1)},
        // A bulge of 0.002 inch, twenty times the recognition tolerance.
        {"bulging cylinder",
         Approximated([&](double u, double v) { return At(frame, 0.75 + 0.002 * std::sin(v * kPiRadians / 2), u, v); }, 0, kPiRadians, 0, 2)},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto brep = FaceOf(*c.surface);
        IwCanonicalSurface f;
        // Finding no analytic form is still a success; the kind alone carries the answer.
        ASSERT_EQ(brep->GetFaceCanonical(0, f), IW_SUCCESS);
        EXPECT_EQ(f.kind, IwSurfaceKind::BSpline);
    }
}
