/*
 * Checks the zone evaluations on hits whose zone widths are known by construction, on geometry
 * that has to be refused, and on noisy points about fitted references. Features come from the
 * Feature helper, which takes the kind, the plane code, two geometry vectors, the hits and the PCS
 * number. Only the concentricity test changes a PCS entry, and PcsGuard puts it back. The last
 * test recomputes each width with its own distance formula, so a mistake shared with the evaluator
 * is less likely to pass.
 */
#include "tolerance/gdt/form_evaluation.h"

#include "geometry/fit/circle_fit.h"
#include "geometry/fit/cylinder_fit.h"
#include "geometry/fit/plane_fit.h"
#include "model/globals.h"
#include "model/view_tp.h"
#include "tolerance/gdt/gdt_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <numbers>
#include <random>

using gdttest::Feature;

namespace {

constexpr double kPi = std::numbers::pi;

// The radius swings between radius + lobe and radius - lobe. The spread is exactly 2 * lobe only
// if the samples meet both a crest and a trough: with 3 lobes and 36 points, i = 0 is a crest and
// i = 6 a trough.
std::vector<Vec3> Ring(Vec3 centre, double radius, double lobe, int lobes, int count, double z = 0.0)
{
    std::vector<Vec3> out;
    for (int i = 0; i < count; ++i) {
        const double t = 2 * kPi * i / count;
        const double r = radius + lobe * std::cos(lobes * t);
        out.push_back(centre + Vec3{r * std::cos(t), r * std::sin(t), z});
    }
    return out;
}

// A PCS entry restored when the test ends, so later tests see the machine table.
class PcsGuard {
public:
    // Copies the entry by value, so the guard has to be constructed before the test changes the
    // table.
    explicit PcsGuard(int n) : m_n(n), m_saved(Pcs().Entry(n)) {}
    ~PcsGuard() { Pcs().Build(m_n) = m_saved; }

private:
    int m_n;
    view_tp m_saved;
};

} // namespace

TEST(FormEvaluationTest, KnownZonesOnSyntheticHits)
{
    const double e = 0.0015, h = 0.004, lobe = 0.002;
    const double alpha = 2.0 * kPi / 180.0; // tilt of the toleranced plane
    const double span = 3.0;
    // Hits along X that alternate between -e and +e in Y, so the signed spread about the X axis is
    // 2e while unsigned distances would give 0.
    std::vector<Vec3> zigzag;
    for (int i = 0; i < 20; ++i)
        zigzag.push_back({0.5 * i, (i % 2 ? e : -e), 0.0});
    std::vector<Vec3> raised;
    for (int i = 0; i < 5; ++i)
        for (int j = 0; j < 5; ++j)
            raised.push_back({double(i), double(j), 0.0});
    // Index 12 is i = 2, j = 2, the middle of the 5 x 5 grid.
    raised[12].z = h;
    // Four equal rings at heights 0 to 1.5. With 24 points the lobes still reach a crest at i = 0
    // and a trough at i = 4.
    std::vector<Vec3> lobed;
    for (int s = 0; s < 4; ++s)
        for (const Vec3& p : Ring({0, 0, 0}, 1.0, lobe, 3, 24, 0.5 * s))
            lobed.push_back(p);
    // A plane perpendicular to the datum XY plane within alpha: x = -z tan(alpha).
    std::vector<Vec3> nearVertical;
    for (int i = 0; i <= 6; ++i)
        for (int j = 0; j <= 3; ++j) {
            const double z = span * i / 6;
            nearVertical.push_back({-z * std::tan(alpha), double(j), z});
        }
    // A plane parallel to the datum XY plane within alpha: z = -x tan(alpha).
    std::vector<Vec3> nearFlat;
    for (int i = 0; i <= 6; ++i)
        for (int j = 0; j <= 3; ++j) {
            const double x = span * i / 6;
            nearFlat.push_back({x, double(j), -x * std::tan(alpha)});
        }

    const auto datumXY = Feature(Kind::Plane, '2', {0, 0, 0}, {0, 0, 1});
    // Differs from datumXY only in its PCS number, so a refusal can come from nothing else.
    auto datumXYOtherPcs = Feature(Kind::Plane, '2', {0, 0, 0}, {0, 0, 1}, {}, 3);
    const auto datumXLine = Feature(Kind::Line, '2', {0, 0, 0}, {1, 0, 0});

    // Each evaluation is wrapped in a function so that it runs inside the loop, under the trace
    // that names its case.
    struct Case {
        const char* name;
        std::function<double()> evaluate;
        double expected;
    };
    // Targets for the outputs of ComputeFlatness; their values are not checked in this test.
    double lo = 0, hi = 0;
    const Case cases[] = {
        {"straight line with +/-e offsets gives 2e",
         [&] { return ComputeFeatureStraightness(*Feature(Kind::Line, '2', {0, 0, 0}, {1, 0, 0}, zigzag)); }, 2 * e},
        {"straightness without hits",
         [&] { return ComputeFeatureStraightness(*Feature(Kind::Line, '2', {0, 0, 0}, {1, 0, 0})); }, -1.0},
        {"current hit list of two hits", [&] {
             // The second point lies 0.1 off the line, so the expected 0 shows that two points are
             // not measured.
             const std::vector<Vec3> two = {{0, 0, 0}, {1, 0.1, 0}};
             return ComputeStraightness(two, {0, 0, 0}, {1, 0, 0}, 0, '2');
         }, 0.0},
        {"empty current hit list", [&] { return ComputeStraightness({}, {0, 0, 0}, {1, 0, 0}, 0, '2'); }, -1.0},
        {"flat plane with one raised hit",
         [&] { return ComputeFlatness(*Feature(Kind::Plane, '2', {0, 0, 0}, {0, 0, 2}, raised), lo, hi); }, h},
        {"flatness without hits",
         [&] { return ComputeFlatness(*Feature(Kind::Plane, '2', {0, 0, 0}, {0, 0, 1}), lo, hi); }, -1.0},
        {"circle with three lobes",
         [&] { return ComputeCircularity(*Feature(Kind::Circle, '2', {0, 0, 1}, {1, 2, 0}, Ring({1, 2, 0}, 1.0, lobe, 3, 36))); },
         2 * lobe},
        {"circularity of a circle without hits is no result, never 0",
         [&] { return ComputeCircularity(*Feature(Kind::Circle, '2', {0, 0, 1}, {1, 2, 0})); }, -1.0},
        {"sphere hits at two radii", [&] {
             // The hits lie 1, 1.003 and 1 from the centre (1, 1, 1). A sphere's centre is the
             // first geometry vector, a circle's the second.
             auto s = Feature(Kind::Sphere, '5', {1, 1, 1}, {0, 0, 0}, {{2, 1, 1}, {1, 2.003, 1}, {1, 1, 0}});
             return ComputeCircularity(*s);
         }, 0.003},
        {"circularity of a plane", [&] { return ComputeCircularity(*Feature(Kind::Plane, '2', {}, {0, 0, 1}, raised)); }, -1.0},
        {"cylinder with a lobed section",
         [&] { return ComputeCylindricity(*Feature(Kind::Cylinder, '2', {0, 0, 0}, {0, 0, 2}, lobed)); }, 2 * lobe},
        {"cylindricity without hits",
         [&] { return ComputeCylindricity(*Feature(Kind::Cylinder, '2', {0, 0, 0}, {0, 0, 2})); }, -1.0},
        {"plane perpendicular to a datum plane within a known tilt", [&] {
             // Removing the Z share of the normal leaves the X direction as reference. The hits
             // then run from 0 to -3 tan(2 degrees) along it, a width of about 0.105.
             auto f = Feature(Kind::Plane, '6', {0, 0, 0}, {std::cos(alpha), 0, std::sin(alpha)}, nearVertical);
             return ComputePerpendicularity(f.get(), datumXY.get(), 0.0);
         }, span * std::tan(alpha)},
        {"plane parallel to a datum plane within a known tilt", [&] {
             // The reference is the datum's normal, so the width is the height the hits lose over
             // the span of 3, again 3 tan(2 degrees).
             auto f = Feature(Kind::Plane, '2', {0, 0, 0}, {std::sin(alpha), 0, std::cos(alpha)}, nearFlat);
             return ComputeParallelism(f.get(), datumXY.get(), 0.0);
         }, span * std::tan(alpha)},
        {"orientation against a datum in another PCS", [&] {
             // In the same PCS these hits would give h, so -1 shows that the numbers are compared
             // first.
             auto f = Feature(Kind::Plane, '2', {0, 0, 0}, {0, 0, 1}, raised);
             return ComputeParallelism(f.get(), datumXYOtherPcs.get(), 0.0);
         }, -1.0},
        {"perpendicularity without a datum",
         [&] { return ComputePerpendicularity(Feature(Kind::Plane, '2', {}, {0, 0, 1}, raised).get(), nullptr, 0.0); }, -1.0},
        {"line perpendicular to a datum line it runs along", [&] {
             // Both lines run along X, so the cross products vanish and the degenerate marker is
             // returned.
             auto f = Feature(Kind::Line, '2', {0, 0, 0}, {1, 0, 0}, zigzag);
             return ComputePerpendicularity(f.get(), datumXLine.get(), 0.0);
         }, 10000.0},
        {"line parallel to a datum line, hits on both sides", [&] {
             auto f = Feature(Kind::Line, '2', {0, 0, 0}, {1, 0, 0}, zigzag);
             return ComputeParallelism(f.get(), datumXLine.get(), 0.0);
         }, 2 * e},
        {"line angularity keeps hits on both sides of the reference apart", [&] {
             // The nominal at 0 degrees from X is the line itself, which leaves just the +/-e
             // offsets.
             auto f = Feature(Kind::Line, '2', {0, 0, 0}, {1, 0, 0}, zigzag);
             return ComputeLineAngularity(*f, gdt::kRefXAxis, gdt::kRefXY, 0.0, 0.0);
         }, 2 * e},
        {"line angularity scaled to a length", [&] {
             // The line is 4 long and the wanted length is 2, so 2e is halved to e.
             auto f = Feature(Kind::Line, '2', {0, 0, 0}, {4, 0, 0}, zigzag);
             return ComputeLineAngularity(*f, gdt::kRefXAxis, gdt::kRefXY, 0.0, 2.0);
         }, e},
        {"line angularity of a 3-D line", [&] {
             // Plane code '5' names no projection plane for the line, and angularity refuses it in
             // spite of usable hits.
             auto f = Feature(Kind::Line, '5', {0, 0, 0}, {1, 0, 0}, zigzag);
             return ComputeLineAngularity(*f, gdt::kRefXAxis, gdt::kRefXY, 0.0, 0.0);
         }, -1.0},
        {"plane angularity with no angle given", [&] {
             // Mask 0 selects neither angle, so the normal stays the zero vector and is refused.
             auto f = Feature(Kind::Plane, '2', {0, 0, 0}, {0, 0, 1}, raised);
             return ComputePlaneAngularity(*f, gdt::kRefXY, 0, 0.0, 0.0, 0.0, 0.0);
         }, -1.0},
        {"plane angularity at 0 degrees is the flatness", [&] {
             // At 0 degrees the selected vector is (0, 0, 1), the plane's own normal, which leaves
             // the height of the raised hit.
             auto f = Feature(Kind::Plane, '2', {0, 0, 0}, {0, 0, 1}, raised);
             return ComputePlaneAngularity(*f, gdt::kRefXY, gdt::kRefYZ, 0.0, 0.0, 0.0, 0.0);
         }, h},
        {"plane angularity scaled by length x width over the 4 x 4 extent", [&] {
             // The grid covers 4 x 4 = 16 and the wanted area is 2 x 2 = 4, hence the factor 1/4.
             auto f = Feature(Kind::Plane, '2', {0, 0, 0}, {0, 0, 1}, raised);
             return ComputePlaneAngularity(*f, gdt::kRefXY, gdt::kRefYZ, 0.0, 0.0, 2.0, 2.0);
         }, h / 4},
        {"axis angularity: an axis tilted 1 in 100 from the nominal Z", [&] {
             // With length 0 nothing is scaled, so the result is the X lean of the axis vector
             // itself.
             auto f = Feature(Kind::Cylinder, '2', {0, 0, 0}, {0.01, 0, 1});
             return ComputeAxisAngularity(*f, gdt::kRefXY, gdt::kRefYZ, 0.0, 0.0, 0.0);
         }, 0.01},
        {"concentricity without a datum is twice the in-plane distance from the origin", [&] {
             auto f = Feature(Kind::Circle, '2', {0, 0, 1}, {0, 0, 0});
             // Z is dropped by plane code '2', so the 7 must not count: (3, 4) is 5 from the
             // origin, and doubled it is 10.
             f->m_location[0] = 3, f->m_location[1] = 4, f->m_location[2] = 7;
             return ComputeConcentricity(f.get(), nullptr);
         }, 10.0},
        {"concentricity of an angle record", [&] {
             // An angle has no location to compare, so its kind is refused before any coordinate
             // is read.
             auto f = Feature(Kind::Angle, '2', {}, {});
             return ComputeConcentricity(f.get(), nullptr);
         }, -1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const double got = c.evaluate();
        if (c.expected == -1.0 || c.expected == 10000.0 || c.expected == 0.0)
            EXPECT_EQ(got, c.expected); // the sentinels are exact
        else
            EXPECT_NEAR(got, c.expected, 1e-12 * (1.0 + span)); // a few roundings of inch-sized data
    }
}

TEST(FormEvaluationTest, DegenerateGeometryGivesNoResult)
{
    // Hits that would give a plausible, non-zero zone about any real reference.
    const std::vector<Vec3> hits = {{0, 0.3, 0}, {1, -0.3, 0.1}, {2, 0.2, -0.1}, {3, 0.6, 0.2}};
    // Used as both ends of a line or axis, which makes a direction of exactly zero length.
    const Vec3 here{1, 1, 0};
    // A direction with this component has a norm that is NaN, and NaN > 0.0 is false, so the
    // length check turns it away without a test of its own.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    double lo = 0, hi = 0;
    struct Case {
        const char* name;
        std::function<double()> evaluate;
    };
    const Case cases[] = {
        {"straightness of a hit list about a line of no length",
         [&] { return ComputeStraightness(hits, here, here, 0, '2'); }},
        {"straightness of two hits about a line of no length", [&] {
             // With a real line two points give 0, so this case holds the order of the checks:
             // length first, then the shortcut.
             const std::vector<Vec3> two = {{0, 0, 0}, {1, 0.1, 0}};
             return ComputeStraightness(two, here, here, 0, '2');
         }},
        {"straightness of a line feature of no length",
         [&] { return ComputeFeatureStraightness(*Feature(Kind::Line, '2', here, here, hits)); }},
        {"straightness of a line whose direction is not a number",
         [&] { return ComputeFeatureStraightness(*Feature(Kind::Line, '2', here, {nan, 0, 0}, hits)); }},
        {"flatness with a zero normal",
         [&] { return ComputeFlatness(*Feature(Kind::Plane, '2', here, {0, 0, 0}, hits), lo, hi); }},
        {"cylindricity of an axis of no length",
         [&] { return ComputeCylindricity(*Feature(Kind::Cylinder, '2', here, here, hits)); }},
        {"axis angularity of an axis of no length", [&] {
             // No hits are passed because axis angularity does not read them; the refusal has to
             // come from the axis.
             auto f = Feature(Kind::Cylinder, '2', here, here);
             return ComputeAxisAngularity(*f, gdt::kRefXY, gdt::kRefYZ, 0.0, 0.0, 0.0);
         }},
        {"perpendicularity of an axis of no length to a datum plane", [&] {
             // The datum plane supplies a sound reference, so the result is kNoResult and not the
             // degenerate marker.
             auto datum = Feature(Kind::Plane, '2', {0, 0, 0}, {0, 0, 1});
             auto f = Feature(Kind::Cylinder, '2', here, here);
             return ComputePerpendicularity(f.get(), datum.get(), 0.0);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.evaluate(), gdt::kNoResult);
    }
}

TEST(FormEvaluationTest, ConcentricityComparesLocationsInOneCoordinateSystem)
{
    // Has to come before Build, or the guard would save the changed entry.
    PcsGuard guard(1);
    view_tp& pcs = Pcs().Build(1);
    // PCS 1 is moved 10 along X with its axes left parallel to the machine's, so only the origin
    // can explain a difference.
    pcs.m_origin[0] = 10.0, pcs.m_origin[1] = 0.0, pcs.m_origin[2] = 0.0;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            pcs.m_axes[r][c] = r == c ? 1.0 : 0.0;
    // The same point in the machine: (10, 0, 0) in PCS 0 is (0, 0, 0) in PCS 1.
    auto f = Feature(Kind::Circle, '2', {0, 0, 1}, {10, 0, 0});
    // Concentricity reads m_location and not the circle's centre, so the location is set on its
    // own.
    f->m_location[0] = 10.0;
    // The datum's location stays at zero, which in PCS 1 is the machine point (10, 0, 0).
    // Comparing the bare numbers would give 2 * 10 = 20 instead of 0.
    auto datum = Feature(Kind::Circle, '2', {0, 0, 1}, {10, 0, 0}, {}, 1);
    EXPECT_NEAR(ComputeConcentricity(f.get(), datum.get()), 0.0, 1e-12);
    datum->m_pcsNumber = 9999;
    EXPECT_EQ(ComputeConcentricity(f.get(), datum.get()), -1.0) << "a PCS outside the table";
}

TEST(FormEvaluationTest, PlaneReferenceNormalHalvesTheNormalComponentWithBothAngles)
{
    Vec3 n;
    ASSERT_TRUE(PlaneReferenceNormal(n, gdt::kRefXY, gdt::kRefYZ | gdt::kRefZX, 10.0, 20.0, 0));
    const double d = kPi / 180;
    // Each angle contributes its sine to one in-plane component, while the Z component is the mean
    // of the two cosines.
    const Vec3 expected = Unit(Vec3{-std::sin(20 * d), -std::sin(10 * d), (std::cos(10 * d) + std::cos(20 * d)) / 2});
    EXPECT_NEAR(Distance(n, expected), 0.0, 1e-15);
    // 64 is none of the three plane codes 8, 16 and 32.
    EXPECT_FALSE(PlaneReferenceNormal(n, 64, gdt::kRefYZ, 0, 0, 0));
}

TEST(FormEvaluationTest, LineReferenceDirectionFromTheYAxis)
{
    Vec3 d;
    ASSERT_TRUE(LineReferenceDirection(d, gdt::kRefYAxis, gdt::kRefXY, 30.0, 0));
    // 30 degrees from Y is 90 more from X, the axis from which the angle in XY is counted.
    const double t = 120.0 * kPi / 180.0;
    EXPECT_NEAR(Distance(d, Vec3{std::cos(t), std::sin(t), 0}), 0.0, 1e-15);
    EXPECT_FALSE(LineReferenceDirection(d, gdt::kRefYAxis, 64, 30.0, 0));
}

// Least-squares reference from the geometry area's fits; the zone recomputed here by the
// distance formula of each shape, on 1,000 noisy points with a fixed seed.
TEST(FormEvaluationTest, AgreesWithAnIndependentZoneAboutTheLeastSquaresReference)
{
    // A fixed seed gives the same points on each run of a build, so a failure can be repeated.
    std::mt19937 random(20261214);
    std::normal_distribution<double> noise(0.0, 0.0005);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    constexpr int kCount = 1000;
    // Coordinates up to ~10 in: the tolerance is a few ulps of that size per operation.
    const double tolerance = 1e-12 * 10.0;

    std::vector<Vec3> planePoints;
    for (int i = 0; i < kCount; ++i) {
        const double x = 10 * unit(random), y = 10 * unit(random);
        // The noise is added along Z to a tilted plane, so flatness cannot be read off a single
        // coordinate.
        planePoints.push_back({x, y, 0.1 * x - 0.2 * y + 3.0 + noise(random)});
    }
    PlaneFitResult plane;
    ASSERT_EQ(FitPlanePoints(planePoints, plane), FitStatus::Fitted);
    double lo = 0, hi = 0;
    const double flatness =
        ComputeFlatness(*Feature(Kind::Plane, '2', plane.point, plane.normal, planePoints), lo, hi);
    // The plane's constant is taken from the centroid while the evaluator gets plane.point. Either
    // choice only shifts the signed distances and leaves their spread the same.
    const double dPlane = -Dot(plane.normal, plane.centroid);
    double minD = 1e300, maxD = -1e300;
    for (const Vec3& p : planePoints) {
        const double s = plane.normal.x * p.x + plane.normal.y * p.y + plane.normal.z * p.z + dPlane;
        minD = std::min(minD, s), maxD = std::max(maxD, s);
    }
    EXPECT_NEAR(flatness, maxD - minD, tolerance);
    // Confirms that the two outputs belong to the same pass as the returned width.
    EXPECT_NEAR(hi - lo, flatness, tolerance);

    std::vector<Vec3> circlePoints;
    for (int i = 0; i < kCount; ++i) {
        const double t = 2 * kPi * unit(random), r = 5.0 + noise(random);
        circlePoints.push_back({2.0 + r * std::cos(t), -1.0 + r * std::sin(t), 0.0});
    }
    CircleFitResult circle;
    ASSERT_EQ(FitCirclePoints(circlePoints, circle), FitStatus::Fitted);
    const double circularity =
        ComputeCircularity(*Feature(Kind::Circle, '2', {0, 0, 1}, circle.centre, circlePoints));
    double minR = 1e300, maxR = -1e300;
    for (const Vec3& p : circlePoints) {
        // All the points have z = 0 and the feature drops Z, so the plain distance in XY is the
        // independent formula.
        const double r = std::hypot(p.x - circle.centre.x, p.y - circle.centre.y);
        minR = std::min(minR, r), maxR = std::max(maxR, r);
    }
    EXPECT_NEAR(circularity, maxR - minR, tolerance);

    std::vector<Vec3> cylinderPoints;
    for (int i = 0; i < kCount; ++i) {
        // Heights climb evenly from 0 to 8 while the angle moves on by 7 hundredths of a turn. As
        // 7 and 100 share no factor, each run of 100 points covers all 100 angles.
        const double z = 8.0 * i / (kCount - 1), t = 2 * kPi * ((i * 7) % 100) / 100.0, r = 3.0 + noise(random);
        cylinderPoints.push_back({1.0 + r * std::cos(t), 2.0 + r * std::sin(t), z});
    }
    CylinderFitResult cylinder;
    ASSERT_EQ(FitCylinderPoints(cylinderPoints, cylinder), FitStatus::Fitted);
    // The second axis point is the first plus the fitted direction, because the evaluator takes
    // the axis from the difference of its two vectors.
    const double cylindricity = ComputeCylindricity(
        *Feature(Kind::Cylinder, '2', cylinder.axisPoint, cylinder.axisPoint + cylinder.direction, cylinderPoints));
    double minC = 1e300, maxC = -1e300;
    for (const Vec3& p : cylinderPoints) {
        // With a unit direction the length of this cross product is the distance from the axis, a
        // different route from the projection the evaluator uses.
        const double r = Norm(Cross(p - cylinder.axisPoint, cylinder.direction));
        minC = std::min(minC, r), maxC = std::max(maxC, r);
    }
    EXPECT_NEAR(cylindricity, maxC - minC, tolerance);
    EXPECT_NEAR(cylindricity, cylinder.formError, 1e-9); // the fit's own spread, same axis
}
