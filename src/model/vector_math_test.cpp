/*
 * Checks the array routines against small hand-worked results. Beyond plain arithmetic, the tests
 * pin the contracts callers lean on: a destination may be a source, a non-positive count leaves
 * arrays untouched, ties go to the first index, and matrix products read their original input even
 * in place. Sentinel values such as 9 show which elements a call leaves alone.
 */
#include "model/vector_math.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(VecArithmeticTest, ElementwiseOperations)
{
    const double a[4] = {1, -2, 3, 4};
    const double b[4] = {0.5, 2, -1, 10};
    double d[4];
    VecAdd(d, a, b, 4);
    EXPECT_EQ(d[0], 1.5);
    EXPECT_EQ(d[3], 14);
    VecSub(d, a, b, 3);
    EXPECT_EQ(d[1], -4);
    EXPECT_EQ(d[2], 4);
    VecScale(d, -2, a, 2);
    EXPECT_EQ(d[0], -2);
    EXPECT_EQ(d[1], 4);
    // The first element is 2 * 1 + 3 * 0.5 = 3.5, the second 2 * -2 + 3 * 2 = 2.
    VecLinComb(d, 2, a, 3, b, 3);
    EXPECT_EQ(d[0], 3.5);
    EXPECT_EQ(d[1], 2);
    EXPECT_EQ(d[2], 3);
    EXPECT_EQ(VecDot(a, b, 3), 0.5 - 4 - 3);
    const double v[2] = {3, 4};
    EXPECT_EQ(VecNorm(v, 2), 5);
}

TEST(VecArithmeticTest, DestinationMayBeASource)
{
    double a[3] = {1, 2, 3};
    const double b[3] = {1, 1, 1};
    VecAdd(a, a, b, 3);
    EXPECT_EQ(a[2], 4);
    // After the addition a is {2, 3, 4}, so its first element becomes 2 * 2 - 1 = 3.
    VecLinComb(a, 2, a, -1, b, 3);
    EXPECT_EQ(a[0], 3);
    VecNormalize(a, a, 3);
    EXPECT_NEAR(VecNorm(a, 3), 1.0, 1e-15);
}

TEST(VecArithmeticTest, NonPositiveCountDoesNothing)
{
    double a[2] = {7, 8};
    const double b[2] = {1, 1};
    // The negative count matters as well as 0, since a conversion to an unsigned size would make
    // it huge.
    for (short n : {0, -1}) {
        SCOPED_TRACE(n);
        VecZero(a, n);
        VecAdd(a, a, b, n);
        VecNormalize(a, a, n);
        VecCross(a, a, b, n);
        EXPECT_EQ(a[0], 7);
        EXPECT_EQ(VecNorm(a, n), 0.0);
        EXPECT_EQ(VecDot(a, b, n), 0.0);
    }
}

TEST(VecArithmeticTest, SetGetZeroAndOverlappingCopy)
{
    double v[5];
    VecSet4(v, 1, 2, 3, 4);
    v[4] = 5;
    // {1, 2, 3, 4, 5} becomes {1, 1, 2, 3, 4}; a plain forward copy would spread the leading 1
    // over the whole array.
    VecCopy(v + 1, v, 4); // overlapping
    EXPECT_EQ(v[1], 1);
    EXPECT_EQ(v[4], 4);
    VecSet3(v, 9, 8, 7);
    double x, y, z;
    VecGet3(x, y, z, v);
    EXPECT_EQ(x, 9);
    EXPECT_EQ(z, 7);
    VecSet2(v, -1, -2);
    EXPECT_EQ(v[1], -2);
    VecZero(v, 5);
    for (double c : v)
        EXPECT_EQ(c, 0.0);
}

TEST(VecCrossTest, ThreeAndTwoDimensions)
{
    const double x[3] = {1, 0, 0};
    const double y[3] = {0, 1, 0};
    double d[3] = {9, 9, 9};
    VecCross(d, x, y, 3);
    EXPECT_EQ(d[0], 0);
    EXPECT_EQ(d[1], 0);
    EXPECT_EQ(d[2], 1);

    double e[3] = {9, 9, 9};
    const double a[2] = {2, 1};
    const double b[2] = {1, 3};
    // The planar cross product is 2 * 3 - 1 * 1 = 5.
    VecCross(e, a, b, 2);
    EXPECT_EQ(e[0], 5);
    EXPECT_EQ(e[1], 9); // only the first component is written
}

TEST(VecNormalizeTest, ZeroLengthGivesZeros)
{
    const double zero[3] = {0, 0, 0};
    double d[3] = {1, 1, 1};
    VecNormalize(d, zero, 3);
    EXPECT_EQ(d[0], 0);
    EXPECT_EQ(d[1], 0);
    EXPECT_EQ(d[2], 0);
}

TEST(VecIndexTest, MaxAndMinAbsoluteIndex)
{
    struct Case { const char* name; double v[3]; short max; short min; };
    const Case cases[] = {
        {"tie goes to the first", {1, -3, 3}, 1, 0},
        {"all zero", {0, 0, 0}, 0, 0},
        {"negative largest", {0.5, 0.2, -7}, 2, 1},
        {"equal smallest", {4, 1, -1}, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(VecMaxAbsIndex(c.v, 3), c.max);
        EXPECT_EQ(VecMinAbsIndex(c.v, 3), c.min);
    }
}

TEST(VecIsParallelTest, EitherSenseWithinTolerance)
{
    struct Case { const char* name; double a[3]; double b[3]; bool expected; };
    // The two near misses lie on either side of the 1e-5 limit: 5e-6 passes and 1e-4 does not. The
    // zero vector stays zero when normalised and so differs from {1, 0, 0} by 1.
    const Case cases[] = {
        {"same direction, other length", {0, 0, 2}, {0, 0, 5}, true},
        {"opposite", {1, 1, 0}, {-3, -3, 0}, true},
        {"slightly off within 1e-5", {1, 0, 0}, {1, 5e-6, 0}, true},
        {"off by more", {1, 0, 0}, {1, 1e-4, 0}, false},
        {"perpendicular", {1, 0, 0}, {0, 1, 0}, false},
        {"one zero vector", {0, 0, 0}, {1, 0, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(VecIsParallel(c.a, c.b, 3), c.expected);
    }
}

TEST(PointDistanceTest, CountsTheCoordinatesNamed)
{
    const double p[4] = {0, 0, 0, 0};
    // Each further coordinate extends a Pythagorean triple, so the distances are whole: 3-4-5,
    // then 5-12-13, then 13-84-85.
    const double q[4] = {3, 4, 12, 84};
    EXPECT_EQ(PointDistance(p, q, 2), 5);
    EXPECT_EQ(PointDistance(p, q, 3), 13);
    EXPECT_EQ(PointDistance(p, q, 4), 85);
    EXPECT_EQ(PointDistance(p, q, 1), 5); // x and y always
}

TEST(MatrixProductTest, MatVecAndTransposed)
{
    // M is 2 x 3.
    const double m[6] = {1, 2, 3, 4, 5, 6};
    const double v[3] = {1, 0, -1};
    double out[3];
    // The rows give 1 - 3 = -2 and 4 - 6 = -2.
    MatVecMul(out, m, v, 2, 3);
    EXPECT_EQ(out[0], -2);
    EXPECT_EQ(out[1], -2);

    const double w[2] = {1, 2};
    // The columns of m are weighted by w: 1 + 2 * 4 = 9, 2 + 2 * 5 = 12 and 3 + 2 * 6 = 15.
    MatTransVecMul(out, w, m, 3, 2);
    EXPECT_EQ(out[0], 9);
    EXPECT_EQ(out[1], 12);
    EXPECT_EQ(out[2], 15);
}

TEST(MatrixProductTest, InPlaceProductsUseTheOriginalInput)
{
    const double r[9] = {0, -1, 0, 1, 0, 0, 0, 0, 1}; // 90 degrees about Z
    double v[3] = {1, 2, 3};
    // The second row reads the old v[0]. Writing straight into v would already have put -2 there,
    // and v[1] would come out as -2 instead of 1.
    MatVecMul(v, r, v, 3, 3);
    EXPECT_EQ(v[0], -2);
    EXPECT_EQ(v[1], 1);
    EXPECT_EQ(v[2], 3);
    // The transpose of a rotation is its inverse, so this returns v to its starting values.
    MatTransVecMul(v, v, r, 3, 3);
    EXPECT_EQ(v[0], 1);
    EXPECT_EQ(v[1], 2);
}

TEST(MatrixProductTest, MatMulOfRectangularFactors)
{
    // A is 2 x 3, B is 3 x 2.
    const double a[6] = {1, 2, 3, 4, 5, 6};
    const double b[6] = {7, 8, 9, 10, 11, 12};
    double out[4];
    // The first element is 1 * 7 + 2 * 9 + 3 * 11 = 58, the last 4 * 8 + 5 * 10 + 6 * 12 = 154.
    MatMul(out, a, b, 2, 3);
    EXPECT_EQ(out[0], 58);
    EXPECT_EQ(out[1], 64);
    EXPECT_EQ(out[2], 139);
    EXPECT_EQ(out[3], 154);

    double sq[4] = {1, 2, 3, 4};
    MatMul(sq, sq, sq, 2, 2); // in place
    EXPECT_EQ(sq[0], 7);
    EXPECT_EQ(sq[1], 10);
    EXPECT_EQ(sq[2], 15);
    EXPECT_EQ(sq[3], 22);
}

TEST(MatrixProductTest, LargeMatricesUseTheHeap)
{
    // A 5 x 5 result has 25 elements, more than the 16 that the scratch space holds inline.
    // Multiplying by the identity in place must leave m unchanged.
    const short n = 5;
    double id[25] = {};
    double m[25];
    for (int i = 0; i < 25; ++i)
        m[i] = i;
    for (int i = 0; i < n; ++i)
        id[i * n + i] = 1;
    MatMul(m, m, id, n, n);
    for (int i = 0; i < 25; ++i)
        EXPECT_EQ(m[i], i);
}

} // namespace
