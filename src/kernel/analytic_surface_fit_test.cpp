/*
 * Samples known surfaces on a grid and checks that the fit recovers their form and dimensions, or
 * refuses shapes that are not a cylinder, cone or sphere. Grid supplies points and normals, and
 * Frame places the surfaces of revolution on a tilted axis. The first test compares the fitted
 * form with the known one; the second checks that a refusal leaves the output's kind as it was.
 */
#include "kernel/analytic_surface_fit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <random>

namespace {

constexpr double kPi = std::numbers::pi;

struct Samples {
    std::vector<IwVector3d> points;
    std::vector<IwVector3d> normals;
};

// A grid of samples of a parametric surface with its normals by central differences.
Samples Grid(const std::function<IwVector3d(double, double)>& at, double u0, double u1, double v0, double v1,
             int count = 9)
{
    Samples s;
    // The steps are a millionth of each range, and the differences also reach that far beyond its
    // ends, so the surface function must be defined slightly outside the range.
    const double du = (u1 - u0) * 1e-6, dv = (v1 - v0) * 1e-6;
    for (int i = 0; i < count; ++i) {
        for (int j = 0; j < count; ++j) {
            // Dividing by count - 1 puts samples on both ends of each range, so count must be at
            // least 2. The default of 9 gives 81 samples.
            const double u = u0 + (u1 - u0) * i / (count - 1), v = v0 + (v1 - v0) * j / (count - 1);
            const IwVector3d n = (at(u + du, v) - at(u - du, v)).Cross(at(u, v + dv) - at(u, v - dv));
            s.points.push_back(at(u, v));
            // At a pole or cone apex the u difference vanishes and so does the cross product. The
            // zero vector stored there is the mark for a missing normal that FitAnalyticSurface
            // leaves out of its axis estimate.
            s.normals.push_back(n.Length() > 1e-20 ? n * (1.0 / n.Length()) : IwVector3d());
        }
    }
    return s;
}

// A frame with its axis along (1, 2, 3) and its origin off the machine origin, so no
// machine axis or plane helps the fit.
struct Frame {
    IwVector3d origin{1.5, -2.0, 0.75};
    IwVector3d axis, x, y;
    // The largest component of (1, 2, 3) is positive, so this axis already points the way the fit
    // orients its own and the two can be compared directly.
    Frame() { (void)IwVector3d(1, 2, 3).MakeUnitOrthoVectors(nullptr, axis, x, y); }
    [[nodiscard]] IwVector3d At(double radius, double angle, double height) const
    {
        return origin + x * (radius * std::cos(angle)) + y * (radius * std::sin(angle)) + axis * height;
    }
};

double AxisDistance(const IwCanonicalSurface& f, const IwVector3d& point)
{
    // Taking away the part of d along the axis leaves the radial part, whose length is the
    // distance. This relies on the Z axis having unit length.
    const IwVector3d d = point - f.placement.GetOrigin();
    return (d - f.placement.GetZAxis() * d.Dot(f.placement.GetZAxis())).Length();
}

} // namespace

TEST(AnalyticSurfaceFitTest, FindsTheFormAndItsSizeOnATiltedAxis)
{
    const Frame frame;
    struct Case {
        const char* name;
        Samples samples;
        IwSurfaceKind kind;
        double radius, topRadius, height, halfAngle;
    };
    // Heights follow from the v range: the quarter cylinder runs from -1 to 0.5, so 1.5 is
    // expected. The cone to its apex expects radius 0 at the bottom because radius belongs to the
    // lowest sample and topRadius to the highest.
    const Case cases[] = {
        {"full cylinder", Grid([&](double u, double v) { return frame.At(0.5, u, v); }, 0, 2 * kPi, 0, 2),
         IwSurfaceKind::Cylinder, 0.5, 0.5, 2.0, 0.0},
        {"quarter of a cylinder", Grid([&](double u, double v) { return frame.At(3.0, u, v); }, 0.2, 0.2 + kPi / 2, -1, 0.5),
         IwSurfaceKind::Cylinder, 3.0, 3.0, 1.5, 0.0},
        // Radius 1 at the bottom, 0.5 at the top of a 0.5 high frustum: 45 degrees.
        {"narrowing cone", Grid([&](double u, double v) { return frame.At(1.0 - v, u, v); }, 0, 2 * kPi, 0, 0.5),
         IwSurfaceKind::Cone, 1.0, 0.5, 0.5, kPi / 4},
        {"cone to its apex", Grid([&](double u, double v) { return frame.At(v * std::tan(kPi / 6), u, v); }, 0, kPi, 0, 1),
         IwSurfaceKind::Cone, 0.0, std::tan(kPi / 6), 1.0, kPi / 6},
        {"sphere", Grid([&](double u, double v) { return frame.At(2 * std::cos(v), u, 2 * std::sin(v)); }, 0, 2 * kPi, -kPi / 2, kPi / 2),
         IwSurfaceKind::Sphere, 2.0, 2.0, 0.0, 0.0},
        {"cap of a sphere", Grid([&](double u, double v) { return frame.At(2 * std::cos(v), u, 2 * std::sin(v)); }, 0, 1, 0.9, 1.3),
         IwSurfaceKind::Sphere, 2.0, 2.0, 0.0, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        IwCanonicalSurface f;
        ASSERT_TRUE(FitAnalyticSurface(c.samples.points, c.samples.normals, kAnalyticFitTolerance, f));
        ASSERT_EQ(f.kind, c.kind);
        // Exact samples: the fit is limited only by rounding and the difference normals.
        EXPECT_NEAR(f.radius, c.radius, 1e-6);
        EXPECT_NEAR(f.topRadius, c.topRadius, 1e-6);
        // A sphere has no axis to compare, so its centre is checked instead and the checks on
        // height, angle and axis are skipped.
        if (c.kind == IwSurfaceKind::Sphere) {
            EXPECT_NEAR((f.placement.GetOrigin() - frame.origin).Length(), 0.0, 1e-6);
            continue;
        }
        EXPECT_NEAR(f.height, c.height, 1e-6);
        EXPECT_NEAR(f.halfAngle, c.halfAngle, 1e-6);
        // The axis runs along the frame's, its largest component positive.
        EXPECT_NEAR(f.placement.GetZAxis().Dot(frame.axis), 1.0, 1e-9);
        // Only the distance from the axis is compared, since the fitted origin sits at the lowest
        // sample: for the quarter cylinder that is 1 below the frame's origin.
        EXPECT_NEAR(AxisDistance(f, frame.origin), 0.0, 1e-6);
        // Every sample lies at the radius its height along the axis gives.
        for (const IwVector3d& p : c.samples.points) {
            // On the narrowing cone a sample at h = 0.25 must lie at 1 + (0.5 - 1) * 0.25 / 0.5 =
            // 0.75 from the axis.
            const double h = (p - f.placement.GetOrigin()).Dot(f.placement.GetZAxis());
            EXPECT_NEAR(AxisDistance(f, p), f.radius + (f.topRadius - f.radius) * h / f.height, 1e-6);
        }
    }
}

TEST(AnalyticSurfaceFitTest, LeavesOtherShapesAlone)
{
    const Frame frame;
    // The fixed seed makes the noise repeat from run to run.
    std::mt19937 random(7);
    std::uniform_real_distribution<double> noise(-1.0, 1.0);
    // Ten times the tolerance off a cylinder at random.
    Samples rough = Grid([&](double u, double v) { return frame.At(0.5, u, v); }, 0, 2 * kPi, 0, 2);
    // Each coordinate moves by up to 0.001. The normals stay those of the smooth cylinder, so the
    // refusal has to come from the points' misfit.
    for (IwVector3d& p : rough.points)
        p = p + IwVector3d(noise(random), noise(random), noise(random)) * (10 * kAnalyticFitTolerance);
    struct Case {
        const char* name;
        Samples samples;
    };
    // The bulge has radius 0.5 at both ends and 0.51 in the middle, so any straight generatrix
    // misses by at least 0.005, fifty times the tolerance. The plane is turned away by the
    // flatness check before any fit, and a count of 2 gives 4 samples, below the minimum of 9.
    const Case cases[] = {
        {"rough cylinder", rough},
        {"bulging cylinder", Grid([&](double u, double v) { return frame.At(0.5 + 0.01 * std::sin(v * kPi / 2), u, v); }, 0, 2 * kPi, 0, 2)},
        {"saddle", Grid([](double u, double v) { return IwVector3d(u, v, 0.2 * (u * u - v * v)); }, -1, 1, -1, 1)},
        {"torus", Grid([&](double u, double v) { return frame.At(2 + 0.5 * std::cos(v), u, 0.5 * std::sin(v)); }, 0, 2 * kPi, 0, 2 * kPi)},
        {"plane", Grid([](double u, double v) { return IwVector3d(u, v, 1.0); }, 0, 1, 0, 1)},
        {"too few samples", Grid([&](double u, double v) { return frame.At(0.5, u, v); }, 0, 2 * kPi, 0, 2, 2)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        IwCanonicalSurface f;
        // The fit never produces BSpline, so finding it still there afterwards shows that the
        // refusal did not write a form.
        f.kind = IwSurfaceKind::BSpline;
        EXPECT_FALSE(FitAnalyticSurface(c.samples.points, c.samples.normals, kAnalyticFitTolerance, f));
        EXPECT_EQ(f.kind, IwSurfaceKind::BSpline);
    }
    IwCanonicalSurface f;
    const Samples cylinder = Grid([&](double u, double v) { return frame.At(0.5, u, v); }, 0, 2 * kPi, 0, 2);
    // Leaves 80 normals for 81 points. The samples themselves would fit, so only the count check
    // can refuse them.
    const std::vector<IwVector3d> fewerNormals(cylinder.normals.begin() + 1, cylinder.normals.end());
    EXPECT_FALSE(FitAnalyticSurface(cylinder.points, fewerNormals, kAnalyticFitTolerance, f));
}
