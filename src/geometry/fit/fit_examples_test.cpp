// The worked examples of the fits, each with the answer worked out by hand.
#include "geometry/fit/circle_fit.h"
#include "geometry/fit/cone_fit.h"
#include "geometry/fit/constrained_lsq.h"
#include "geometry/fit/cylinder_fit.h"
#include "geometry/fit/fit_matrix.h"
#include "geometry/fit/fit_test_support.h"
#include "geometry/fit/fit_vector.h"
#include "geometry/fit/line_fit_2d.h"
#include "geometry/fit/plane_fit.h"
#include "geometry/fit/qualify_fit.h"
#include "geometry/fit/sphere_fit.h"

#include <gtest/gtest.h>

#include <functional>
#include <numbers>

using namespace fittest;

namespace {

constexpr double kExact = 1e-12; // closed-form data: only rounding separates fit and answer

// Spaces the points evenly round a radius-1 circle that lies across the coordinate axis with index
// normalAxis (0 to 2). The angles start at 0.3 rad, so with the counts used here no point falls on
// a coordinate direction from the centre.
std::vector<Vec3> UnitCircle(const Vec3& centre, int normalAxis, int count)
{
    std::vector<Vec3> points;
    const size_t k = static_cast<size_t>(normalAxis);
    for (int j = 0; j < count; ++j) {
        const double a = 2 * std::numbers::pi * j / count + 0.3;
        Vec3 p = centre;
        // The modulo picks the two in-plane coordinates in cyclic order: normal axis 2 gives x and
        // y, axis 1 gives z and x, axis 0 gives y and z. Coordinate k keeps the centre's value, so
        // every point has the same height.
        p[(k + 1) % 3] += std::cos(a);
        p[(k + 2) % 3] += std::sin(a);
        points.push_back(p);
    }
    return points;
}

// Compares by distance, so one bound covers all three coordinates. A failure is reported at the
// line inside this helper; the example's name comes from the trace set in the loop below.
void ExpectPoint(const Vec3& actual, const Vec3& expected)
{
    EXPECT_LT(Distance(actual, expected), kExact) << actual[0] << ", " << actual[1] << ", " << actual[2];
}

} // namespace

TEST(FitExamplesTest, EveryWorkedExample)
{
    // The check is a void callable because a failed ASSERT returns from the function it stands in.
    // It therefore ends that one example only, and the loop goes on to the next.
    struct Example {
        const char* name;
        std::function<void()> check;
    };
    // The hits lie on x = y with z = x + 1, so an answer that drops the height differs from one
    // that keeps it.
    const std::vector<Vec3> lineHits = {{0, 0, 1}, {1, 1, 2}, {2, 2, 3}};
    const double r = 0.5;
    // Measuring order matters: the first three hits lie on the section x = 0 and the last three on
    // x = 1, as the start axis is taken from those two triples.
    const std::vector<Vec3> sixCylinderHits = {{0, r, 0}, {0, 0, r},  {0, -r, 0},
                                                   {1, 0, r}, {1, -r, 0}, {1, 0, -r}};
    const Example examples[] = {
        {"inverse of [[1, 2], [3, 4]]",
         [] {
             // The determinant is 1 * 4 - 2 * 3 = -2, so the inverse is [[4, -2], [-3, 1]] / -2.
             // Indices are base 1.
             CFitMatrix a(2, 2, 1);
             a(1, 1) = 1;
             a(1, 2) = 2;
             a(2, 1) = 3;
             a(2, 2) = 4;
             const CFitMatrix inverse = a.Inverse();
             EXPECT_NEAR(inverse(1, 1), -2.0, kExact);
             EXPECT_NEAR(inverse(1, 2), 1.0, kExact);
             EXPECT_NEAR(inverse(2, 1), 1.5, kExact);
             EXPECT_NEAR(inverse(2, 2), -0.5, kExact);
         }},
        {"radius-1 circle about (2, 3) in the XY plane at z = 5",
         [] {
             CircleFitResult fit;
             ASSERT_EQ(FitCirclePoints(UnitCircle({2, 3, 5}, 2, 4), fit), FitStatus::Fitted);
             EXPECT_EQ(ToChar(fit.planeCode), '2');
             EXPECT_NEAR(fit.radius, 1.0, kExact);
             // The height z = 5 does not reach the centre: the coordinate across the plane is
             // expected as 0.
             ExpectPoint(fit.centre, {2, 3, 0});
         }},
        {"radius-1 circle about x = 2, z = 3 in the plane y = 5",
         [] {
             CircleFitResult fit;
             ASSERT_EQ(FitCirclePoints(UnitCircle({2, 5, 3}, 1, 4), fit), FitStatus::Fitted);
             EXPECT_EQ(ToChar(fit.planeCode), '4');
             EXPECT_NEAR(fit.radius, 1.0, kExact);
             // Here y is the coordinate across the plane, so 5 becomes 0 while x and z are kept.
             ExpectPoint(fit.centre, {2, 0, 3});
         }},
        {"three hits give a circle, two do not",
         [] {
             CircleFitResult fit;
             const auto three = UnitCircle({0, 0, 0}, 2, 3);
             EXPECT_EQ(FitCirclePoints(three, fit), FitStatus::Fitted);
             EXPECT_NEAR(fit.radius, 1.0, kExact);
             EXPECT_EQ(FitCirclePoints(std::span(three).first(2), fit), FitStatus::TooFewPoints);
         }},
        {"line hits with code '2'",
         [&] {
             Vec3 start{};
             Vec3 end{};
             double spread = 0.0;
             ASSERT_EQ(FitLine2DPoints(lineHits, '2', start, end, spread), FitStatus::Fitted);
             EXPECT_EQ(spread, 2.0);
             ExpectPoint(start, {0, 0, 0});
             ExpectPoint(end, {2, 2, 0});
         }},
        {"line hits with code 'A'",
         [&] {
             Vec3 start{};
             Vec3 end{};
             double spread = 0.0;
             ASSERT_EQ(FitLine2DPoints(lineHits, 'A', start, end, spread), FitStatus::Fitted);
             EXPECT_EQ(spread, 2.0);
             ExpectPoint(start, {0, 0, 1});
             ExpectPoint(end, {2, 2, 3});
         }},
        {"two line hits with code '9' keep their heights",
         [&] {
             Vec3 start{};
             Vec3 end{};
             // Starts at a value the fit should not return, so the 0 expected below shows that the
             // fit wrote it.
             double spread = -1.0;
             ASSERT_EQ(FitLine2DPoints(std::span(lineHits).first(2), '9', start, end, spread), FitStatus::Fitted);
             EXPECT_EQ(spread, 0.0);
             ExpectPoint(start, {0, 0, 1});
             ExpectPoint(end, {1, 1, 2});
         }},
        {"eight points on the unit cylinder about Z",
         [] {
             // Point k + 4 is point k mirrored through the origin, so the cloud is already
             // centred, as the solver requires of its matrix input.
             CFitMatrix points(8, 3, 1);
             for (int k = 0; k < 8; ++k) {
                 points(k + 1, 1) = std::cos(k * std::numbers::pi / 4);
                 points(k + 1, 2) = std::sin(k * std::numbers::pi / 4);
                 points(k + 1, 3) = k < 4 ? -0.5 : 0.5;
             }
             CFitVector p(7, 1);
             // The start is slightly wrong in tilt, position and radius, and not normalised: a . a
             // is 1.0001 and x0 . a is 0.0002. The solver normalises it before use.
             p(1) = 0.01;
             p(3) = 1.0;
             p(4) = 0.02;
             p(7) = 1.1;
             CFitMatrix covariance;
             ASSERT_EQ(SolveConstrainedLsq(kFitModelCylinder, points, p, covariance, 7, 2), FitStatus::Fitted);
             // The constraints hold for a and -a alike, so only the size of the component is
             // checked.
             EXPECT_NEAR(std::fabs(p(3)), 1.0, kExact);
             EXPECT_NEAR(p(4), 0.0, kExact);
             EXPECT_NEAR(p(5), 0.0, kExact);
             EXPECT_NEAR(p(6), 0.0, kExact);
             EXPECT_NEAR(p(7), 1.0, kExact);
         }},
        {"six hits on a cylinder of radius 0.5 about X",
         [&] {
             CylinderFitResult fit;
             ASSERT_EQ(FitCylinderPoints(sixCylinderHits, fit), FitStatus::Fitted);
             EXPECT_NEAR(fit.diameter, 1.0, kExact);
             ExpectPoint(fit.direction, {1, 0, 0});
             // The centroid is (0.5, -1/12, 1/12), off the axis because the sections are only half
             // covered. The result is its foot on the axis.
             ExpectPoint(fit.axisPoint, {0.5, 0, 0});
             EXPECT_NEAR(fit.length, 1.0, kExact);
             EXPECT_NEAR(fit.formError, 0.0, kExact);
         }},
        {"the same six hits reversed",
         [&] {
             const std::vector<Vec3> reversed(sixCylinderHits.rbegin(), sixCylinderHits.rend());
             CylinderFitResult fit;
             ASSERT_EQ(FitCylinderPoints(reversed, fit), FitStatus::Fitted);
             // The last hit is now at x = 0, behind the centroid at x = 0.5 when seen along +X, so
             // the sense turns to -X.
             ExpectPoint(fit.direction, {-1, 0, 0});
         }},
        {"five cylinder hits and six cone hits are too few",
         [&] {
             CylinderFitResult cylinder;
             // Five is the largest count the cylinder fit turns away; the same six hits were
             // enough for it above.
             EXPECT_EQ(FitCylinderPoints(std::span(sixCylinderHits).first(5), cylinder), FitStatus::TooFewPoints);
             ConeFitResult cone;
             EXPECT_EQ(FitConePoints(sixCylinderHits, cone), FitStatus::TooFewPoints);
         }},
        {"cone from sections of radius 0.2 and 0.5",
         [] {
             // Half angle 30 degrees about +Z, apex at the origin.
             const double k = std::tan(std::numbers::pi / 6);
             std::vector<Vec3> points;
             for (double radius : {0.2, 0.3, 0.4, 0.5})
                 for (int j = 0; j < 3; ++j) {
                     // Adding the radius to the angle turns each section a little, so the hits of
                     // different sections do not line up along the cone's side.
                     const double a = 2 * std::numbers::pi * j / 3 + radius;
                     // The height radius / k puts each hit on the cone with its apex at the
                     // origin: radius 0.2 lies at z = 0.346 and radius 0.5 at z = 0.866.
                     points.push_back({radius * std::cos(a), radius * std::sin(a), radius / k});
                 }
             ConeFitResult fit;
             ASSERT_EQ(FitConePoints(points, fit), FitStatus::Fitted);
             // The included angle is twice the half angle, in radians: 2 * pi / 6 = pi / 3.
             EXPECT_NEAR(fit.includedAngle, std::numbers::pi / 3, kExact);
             ExpectPoint(fit.apex, {0, 0, 0});
             ExpectPoint(fit.direction, {0, 0, 1});
         }},
        {"plane through (0,0,0), (1,0,0), (0,1,0) in any order",
         [] {
             // The second order runs round the triangle the other way, so a plain cross product of
             // its edges would give -Z. The normal must be +Z for both.
             for (const auto& points : {std::vector<Vec3>{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}},
                                        std::vector<Vec3>{{0, 1, 0}, {1, 0, 0}, {0, 0, 0}}}) {
                 PlaneFitResult fit;
                 ASSERT_EQ(FitPlanePoints(points, fit), FitStatus::Fitted);
                 ExpectPoint(fit.normal, {0, 0, 1});
                 // The centroid is (1/3, 1/3, 0), so the point returned is a different point of
                 // the plane.
                 ExpectPoint(fit.point, {0, 0, 0});
                 EXPECT_NEAR(fit.sumSquares, 0.0, kExact);
             }
         }},
        {"sphere through four points of the unit sphere about (1, 2, 3)",
         [] {
             // The offsets from the centre are +x, +y, +z and -x, each of length 1. They do not
             // share a plane, so they fix a single sphere.
             const std::vector<Vec3> points = {{2, 2, 3}, {1, 3, 3}, {1, 2, 4}, {0, 2, 3}};
             Vec3 centre{};
             double radius = 0.0;
             ASSERT_EQ(FitSpherePoints(points, centre, radius), FitStatus::Fitted);
             ExpectPoint(centre, {1, 2, 3});
             EXPECT_NEAR(radius, 1.0, kExact);
         }},
        {"qualification circle in the plane x = 1",
         [] {
             const auto points = UnitCircle({1, 0.5, -0.5}, 0, 6);
             // All hits have x = 1, so the normal axis is 0. This is asserted first because the
             // fit below is given that axis.
             ASSERT_EQ(DominantNormalAxis(points), 0);
             Vec3 centre{};
             double radius = 0.0;
             ASSERT_EQ(FitQualifyCirclePoints(points, 0, centre, radius), FitStatus::Fitted);
             // As with the circle fit, the coordinate across the plane comes back as 0, not 1.
             ExpectPoint(centre, {0, 0.5, -0.5});
             EXPECT_NEAR(radius, 1.0, kExact);
         }},
    };
    for (const Example& e : examples) {
        SCOPED_TRACE(e.name);
        e.check();
    }
}
