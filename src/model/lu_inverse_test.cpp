// LU decomposition and inverse against inverses worked out by hand, including singular
// and ill-conditioned matrices.
#include "model/lu_inverse.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

std::vector<double> Product(const std::vector<double>& a, const std::vector<double>& b, int n)
{
    std::vector<double> p(static_cast<size_t>(n * n), 0.0);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            for (int k = 0; k < n; ++k)
                p[static_cast<size_t>(i * n + j)] += a[static_cast<size_t>(i * n + k)] * b[static_cast<size_t>(k * n + j)];
    return p;
}

TEST(MatInverseTest, InvertsMatricesWithKnownInverses)
{
    // The added 1e-7 on each divisor perturbs the result by about 1e-7 relative to the
    // smallest pivot; these matrices have pivots of order 1.
    struct Case { const char* name; int n; std::vector<double> a, inverse; double det; };
    const Case cases[] = {
        {"upper triangular 2x2", 2, {1, 2, 0, 1}, {1, -2, 0, 1}, 1.0},
        {"needs a row swap", 2, {0, 1, 1, 0}, {0, 1, 1, 0}, -1.0},
        {"general 3x3", 3, {2, 0, 1, 1, 1, 0, 0, 3, 1}, {1.0 / 5, 3.0 / 5, -1.0 / 5, -1.0 / 5, 2.0 / 5, 1.0 / 5, 3.0 / 5, -6.0 / 5, 2.0 / 5}, 5.0},
        {"diagonal", 3, {4, 0, 0, 0, -2, 0, 0, 0, 0.5}, {0.25, 0, 0, 0, -0.5, 0, 0, 0, 2}, -4.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<double> a = c.a;
        std::vector<double> out(a.size(), 99.0);
        const double det = MatInverse(out.data(), a.data(), static_cast<short>(c.n));
        EXPECT_NEAR(det, c.det, std::fabs(c.det) * 1e-6);
        EXPECT_EQ(a, c.a); // restored
        for (size_t k = 0; k < out.size(); ++k)
            EXPECT_NEAR(out[k], c.inverse[k], 1e-6) << "element " << k;
    }
}

TEST(MatInverseTest, InvertsAnIllConditionedHilbertMatrix)
{
    // 3 x 3 Hilbert matrix; its exact inverse is integral. Pivots go down to 1/180, so the
    // added 1e-7 costs up to 1.8e-5 relative per division, times the condition (about 524).
    std::vector<double> h = {1, 1.0 / 2, 1.0 / 3, 1.0 / 2, 1.0 / 3, 1.0 / 4, 1.0 / 3, 1.0 / 4, 1.0 / 5};
    const std::vector<double> exact = {9, -36, 30, -36, 192, -180, 30, -180, 180};
    std::vector<double> out(9);
    const double det = MatInverse(out.data(), h.data(), 3);
    EXPECT_NEAR(det, 1.0 / 2160, 1.0 / 2160 * 1.8e-5 * 3);
    for (size_t k = 0; k < 9; ++k)
        EXPECT_NEAR(out[k], exact[k], std::fabs(exact[k]) * 1.8e-5 * 524) << "element " << k;
}

TEST(MatInverseTest, SingularMatrixGivesLargeFiniteValuesNotAnError)
{
    struct Case { const char* name; int n; std::vector<double> a; };
    const Case cases[] = {{"equal rows", 2, {1, 2, 1, 2}},
                          {"zero matrix", 2, {0, 0, 0, 0}},
                          {"rank 2 of 3", 3, {1, 2, 3, 4, 5, 6, 7, 8, 9}},
                          {"pivot at minus the bias", 2, {-1e-7, 0, 0, 1}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<double> a = c.a;
        std::vector<double> out(a.size());
        const double det = MatInverse(out.data(), a.data(), static_cast<short>(c.n));
        EXPECT_LT(std::fabs(det), 1e-6);
        bool large = false;
        for (double v : out) {
            EXPECT_TRUE(std::isfinite(v));
            large = large || std::fabs(v) > 1e5;
        }
        EXPECT_TRUE(large);
        EXPECT_EQ(a, c.a);
    }
}

TEST(LuDecomposeTest, RecordsInterchangesAndTheirParity)
{
    // Rows (0, 1) and (1, 0): column 0 pivots on row 1, one interchange.
    std::vector<double> a = {0, 1, 1, 0};
    short index[2] = {-1, -1};
    double d = 0;
    LuDecompose(a.data(), 2, d, index);
    EXPECT_EQ(index[0], 1);
    EXPECT_EQ(index[1], 1);
    EXPECT_EQ(d, -1.0);
    // Solving with the decomposition gives the swapped right-hand side.
    double b[2] = {3, 5};
    LuBackSubstitute(a.data(), 2, index, b);
    EXPECT_NEAR(b[0], 5, 1e-6);
    EXPECT_NEAR(b[1], 3, 1e-6);
}

TEST(LuDecomposeTest, SolvesAGeneralSystem)
{
    const std::vector<double> original = {2, 1, -1, -3, -1, 2, -2, 1, 2};
    std::vector<double> a = original;
    short index[3];
    double d;
    LuDecompose(a.data(), 3, d, index);
    double b[3] = {8, -11, -3}; // x = (2, 3, -1)
    LuBackSubstitute(a.data(), 3, index, b);
    EXPECT_NEAR(b[0], 2, 1e-5);
    EXPECT_NEAR(b[1], 3, 1e-5);
    EXPECT_NEAR(b[2], -1, 1e-5);
    // Leading zeros of b are skipped without changing the answer: b = (0, 0, 1).
    std::vector<double> inverse(9);
    std::vector<double> copy = original;
    (void)MatInverse(inverse.data(), copy.data(), 3);
    const std::vector<double> identity = Product(original, inverse, 3);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            EXPECT_NEAR(identity[static_cast<size_t>(i * 3 + j)], i == j ? 1.0 : 0.0, 1e-5);
}

TEST(MatTransposeTest, SwapsRowsAndColumns)
{
    const double src[6] = {1, 2, 3, 4, 5, 6}; // 2 x 3
    double dst[6] = {};
    MatTranspose(dst, src, 2, 3);
    const double want[6] = {1, 4, 2, 5, 3, 6};
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ(dst[k], want[k]);
}

} // namespace
