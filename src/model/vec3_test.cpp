/*
 * Checks the vector type with values whose results can be worked out by hand: conversion to and
 * from record arrays, indexing, the cross product and scaling to unit length. Results that are
 * exact in binary are compared with EXPECT_EQ, rounded ones within a tolerance.
 */
#include "model/vec3.h"

#include <gtest/gtest.h>

#include <limits>

TEST(Vec3Test, RoundTripsThroughRecordArray)
{
    // The fourth element is not part of the vector; it shows that FromArray stops after three.
    const double record[4] = {1.5, -2.25, 3.0, 99.0};
    const Vec3 v = Vec3::FromArray(record);
    EXPECT_EQ(v, (Vec3{1.5, -2.25, 3.0}));

    double out[4] = {0.0, 0.0, 0.0, 7.0};
    (v * 2.0).ToArray(out);
    EXPECT_EQ(out[0], 3.0);
    EXPECT_EQ(out[1], -4.5);
    EXPECT_EQ(out[2], 6.0);
    EXPECT_EQ(out[3], 7.0) << "ToArray writes three elements only";
}

TEST(Vec3Test, IndexesComponentsInOrder)
{
    Vec3 v{4.0, 5.0, 6.0};
    EXPECT_EQ(v[0], 4.0);
    EXPECT_EQ(v[1], 5.0);
    EXPECT_EQ(v[2], 6.0);
    v[1] = -1.0;
    EXPECT_EQ(v.y, -1.0);
}

TEST(Vec3Test, CrossIsRightHandedAndOrthogonal)
{
    const Vec3 x{1, 0, 0};
    const Vec3 y{0, 1, 0};
    EXPECT_EQ(Cross(x, y), (Vec3{0, 0, 1}));
    EXPECT_EQ(Cross(y, x), (Vec3{0, 0, -1}));

    const Vec3 a{1.25, -3.5, 2.0};
    const Vec3 b{-0.75, 4.0, 5.5};
    const Vec3 c = Cross(a, b);
    // Products of numbers near 5 carry rounding near 5 * 5 * 1e-16.
    const double tolerance = 1e-13;
    EXPECT_NEAR(Dot(c, a), 0.0, tolerance);
    EXPECT_NEAR(Dot(c, b), 0.0, tolerance);
    // Lagrange's identity: |a x b|^2 = |a|^2 |b|^2 - (a . b)^2.
    EXPECT_NEAR(Dot(c, c), Dot(a, a) * Dot(b, b) - Dot(a, b) * Dot(a, b), 1e-11);
}

TEST(Vec3Test, UnitScalesToLengthOneAndKeepsDegenerateAtZero)
{
    // The length is sqrt(9 + 16) = 5, so the components become 3/5 and -4/5.
    const Vec3 u = Unit({3.0, 0.0, -4.0});
    EXPECT_DOUBLE_EQ(Norm(u), 1.0);
    EXPECT_DOUBLE_EQ(u.x, 0.6);
    EXPECT_DOUBLE_EQ(u.z, -0.8);
    EXPECT_DOUBLE_EQ(Distance({1, 2, 3}, {4, 6, 3}), 5.0);

    struct Case { const char* name; Vec3 v; };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // A NaN length fails the length > 0.0 test just as 0 does, so both cases give the zero vector.
    const Case cases[] = {{"zero", {}}, {"not a number", {nan, 1.0, 0.0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Unit(c.v), Vec3{});
    }
}
