/*
 * Checks ConeApex on cones built from a known apex, so the expected point is an input and not a
 * second run of the same formula. ConeFromApex turns apex, direction and heights into the axis
 * points, radii and included angle that ConeApex reads. Degenerate cones are altered by hand and
 * must give the second axis point.
 */
#include "model/cone_services.h"

#include "model/ent_geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

struct Vec {
    double x, y, z;
};

// A cone with its apex at a, opening along the unit direction d, sections at heights
// hFirst and hSecond from the apex (the first and second axis points).
ConeGeometry ConeFromApex(Vec a, Vec d, double halfAngleDegrees, double hFirst, double hSecond)
{
    ConeGeometry g{};
    const double slope = std::tan(halfAngleDegrees * std::numbers::pi / 180.0);
    const double p1[3] = {a.x + hFirst * d.x, a.y + hFirst * d.y, a.z + hFirst * d.z};
    const double p2[3] = {a.x + hSecond * d.x, a.y + hSecond * d.y, a.z + hSecond * d.z};
    for (int i = 0; i < 3; ++i) {
        g.axisPoint1[i] = p1[i];
        g.axisPoint2[i] = p2[i];
    }
    g.radius1 = hFirst * slope;
    g.radius2 = hSecond * slope;
    g.includedAngle = 2.0 * halfAngleDegrees;
    return g;
}

} // namespace

TEST(ConeApexTest, FindsTheApexWhicheverEndIsStoredFirst)
{
    const double s = std::sqrt(0.5);
    struct Case {
        const char* name;
        Vec apex, direction;
        double halfAngle, hFirst, hSecond;
    };
    // In the first case the axis points are (10, 6, 1) and (10, 6, 3) with radii 1.732 and 0.577.
    // From the second point ConeApex goes 0.577 / tan 30 = 1 along +Z, the way the cone narrows,
    // and reaches (10, 6, 4).
    const Case cases[] = {
        {"measured: large end first, hanging", {10, 6, 4}, {0, 0, -1}, 30, 3, 1},
        {"measured: large end first, standing", {0, 0, 0}, {0, 0, 1}, 45, 2, 1},
        {"small end first, hanging", {10, 6, 4}, {0, 0, -1}, 30, 1, 3},
        {"small end first, along -X", {1, 2, 3}, {-1, 0, 0}, 10, 0.5, 2},
        {"large end first, slanted", {-1, 5, 2}, {s, 0, s}, 20, 4, 0.25},
        {"second point at the apex", {3, 3, 3}, {0, 1, 0}, 40, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ConeGeometry g = ConeFromApex(c.apex, c.direction, c.halfAngle, c.hFirst, c.hSecond);
        double apex[3] = {};
        ConeApex(apex, g);
        // Coordinates of a few units: rounding of the slope and its tangent only.
        EXPECT_NEAR(apex[0], c.apex.x, 1e-12);
        EXPECT_NEAR(apex[1], c.apex.y, 1e-12);
        EXPECT_NEAR(apex[2], c.apex.z, 1e-12);
    }
}

TEST(ConeApexTest, DegenerateConesGiveTheSecondAxisPoint)
{
    struct Case {
        const char* name;
        ConeGeometry g;
    };
    ConeGeometry flat = ConeFromApex({0, 0, 0}, {0, 0, 1}, 30, 2, 1);
    flat.includedAngle = 0.0;
    ConeGeometry open = flat;
    // Half of 180 is exactly 90, which the strict upper bound in ConeApex excludes before a
    // tangent is taken.
    open.includedAngle = 180.0;
    ConeGeometry point = flat;
    for (int i = 0; i < 3; ++i)
        point.axisPoint1[i] = point.axisPoint2[i];
    // A valid angle again, so only the zero axis length can trigger the fallback.
    point.includedAngle = 60.0;
    const Case cases[] = {{"included angle 0", flat}, {"included angle 180", open}, {"coincident axis points", point}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts at values no case expects, so an output left unwritten fails.
        double apex[3] = {7, 7, 7};
        ConeApex(apex, c.g);
        EXPECT_EQ(apex[0], c.g.axisPoint2[0]);
        EXPECT_EQ(apex[1], c.g.axisPoint2[1]);
        EXPECT_EQ(apex[2], c.g.axisPoint2[2]);
    }
}
