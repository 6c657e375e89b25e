// CMatrix against systems whose answers are worked out in the test: decompositions are
// checked by their defining properties, least squares by closed forms.
#include "model/matrix.h"

#include "support/recorded_answers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

// Gap between 1.0 and the next double, about 2.2e-16. Several tolerances below are multiples of
// it, so they follow rounding error instead of being fixed guesses.
constexpr double kEps = std::numeric_limits<double>::epsilon();

// The width comes from the first row alone. Elements of a longer later row would fall outside the
// shape and be ignored by Set, and a shorter row leaves zeros at its end. An empty list gives the
// 0 x 0 matrix.
CMatrix FromRows(const std::vector<std::vector<double>>& rows)
{
    CMatrix m(static_cast<int>(rows.size()), rows.empty() ? 0 : static_cast<int>(rows[0].size()));
    for (size_t i = 0; i < rows.size(); ++i)
        for (size_t j = 0; j < rows[i].size(); ++j)
            m.Set(static_cast<int>(i + 1), static_cast<int>(j + 1), rows[i][j]);
    return m;
}

CMatrix Column(const std::vector<double>& values)
{
    CMatrix m(static_cast<int>(values.size()), 1);
    for (size_t i = 0; i < values.size(); ++i)
        m.Set(static_cast<int>(i + 1), 1, values[i]);
    return m;
}

double FrobeniusNorm(const CMatrix& m)
{
    double sum = 0.0;
    for (int i = 1; i <= m.GetRows(); ++i)
        for (int j = 1; j <= m.GetCols(); ++j)
            sum += m.Get(i, j) * m.Get(i, j);
    return std::sqrt(sum);
}

// Largest element-wise gap. A shape mismatch is recorded as a non-fatal failure and the loops then
// cover only the common part, so the returned number alone does not prove equality of shape.
double MaxAbsDifference(const CMatrix& a, const CMatrix& b)
{
    EXPECT_EQ(a.GetRows(), b.GetRows());
    EXPECT_EQ(a.GetCols(), b.GetCols());
    double worst = 0.0;
    for (int i = 1; i <= std::min(a.GetRows(), b.GetRows()); ++i)
        for (int j = 1; j <= std::min(a.GetCols(), b.GetCols()); ++j)
            worst = std::max(worst, std::fabs(a.Get(i, j) - b.Get(i, j)));
    return worst;
}

CMatrix Identity(int n)
{
    CMatrix m(n, n);
    for (int i = 1; i <= n; ++i)
        m.Set(i, i, 1.0);
    return m;
}

// Spreads the n x 1 column that Svd fills over an n x n diagonal, so that U diag(w) V-transposed
// can be formed with plain Multiply calls.
CMatrix Diagonal(const CMatrix& w)
{
    CMatrix d(w.GetRows(), w.GetRows());
    for (int i = 1; i <= w.GetRows(); ++i)
        d.Set(i, i, w.Get(i, 1));
    return d;
}

// The engine's sequence is fixed by the seed, but the standard leaves the algorithm of
// uniform_real_distribution to the library, so the elements can differ between toolchains. Use
// these matrices for checks of properties, not for recorded numbers.
CMatrix RandomMatrix(int rows, int cols, unsigned seed)
{
    std::mt19937 gen(seed);
    std::uniform_real_distribution<double> dist(-1.0, 1.0);
    CMatrix m(rows, cols);
    for (int i = 1; i <= rows; ++i)
        for (int j = 1; j <= cols; ++j)
            m.Set(i, j, dist(gen));
    return m;
}

// Rounding grows with the size of the data and the number of rotations; on top, the
// method drops superdiagonal elements below 1e-9 (absolute) as negligible, one per value.
double DecompositionTolerance(const CMatrix& a)
{
    const int size = a.GetRows() + a.GetCols();
    // For a 7 x 4 matrix of norm 5.9 the rounding term is about 64 * 2.2e-16 * 5.9 * 11 = 9e-13,
    // and the dropped elements add 4e-9, which dominates. The floor of 1.0 keeps the rounding term
    // from vanishing for small matrices.
    return 64.0 * kEps * std::max(1.0, FrobeniusNorm(a)) * size + a.GetCols() * 1e-9;
}

// Columns made orthonormal by modified Gram-Schmidt, to build matrices of known SVD.
CMatrix Orthonormalised(CMatrix m)
{
    // Columns left of j are already orthonormal when column j is treated. The columns of the input
    // must be linearly independent, since a dependent one would shrink to nearly nothing and the
    // division by its norm would give rounding noise or NaN.
    for (int j = 1; j <= m.GetCols(); ++j) {
        for (int k = 1; k < j; ++k) {
            // The projection is taken from column j as already reduced by the earlier k, not from
            // its original value. This is what makes the method the modified form, which loses
            // less orthogonality to rounding.
            double dot = 0.0;
            for (int i = 1; i <= m.GetRows(); ++i)
                dot += m.Get(i, k) * m.Get(i, j);
            for (int i = 1; i <= m.GetRows(); ++i)
                m.Set(i, j, m.Get(i, j) - dot * m.Get(i, k));
        }
        double norm = 0.0;
        for (int i = 1; i <= m.GetRows(); ++i)
            norm += m.Get(i, j) * m.Get(i, j);
        norm = std::sqrt(norm);
        for (int i = 1; i <= m.GetRows(); ++i)
            m.Set(i, j, m.Get(i, j) / norm);
    }
    return m;
}

// Checks a = U diag(w) V-transposed with orthonormal columns of U and V.
void ExpectValidDecomposition(const CMatrix& original, const CMatrix& u, const CMatrix& w, const CMatrix& v)
{
    // The orthonormality check is made on V, which is square for every shape. U of a 2 x 3 matrix
    // has three columns of length 2, and those cannot be orthonormal.
    const int n = original.GetCols();
    const double tol = DecompositionTolerance(original);
    // The caller has to copy the matrix before calling Svd, because Svd replaces it with U and
    // nothing would be left to compare the product with.
    EXPECT_LT(MaxAbsDifference(u.Multiply(Diagonal(w)).Multiply(v.Transpose()), original), tol);
    EXPECT_LT(MaxAbsDifference(v.Transpose().Multiply(v), Identity(n)), tol);
    for (int i = 1; i <= n; ++i)
        EXPECT_GE(w.Get(i, 1), 0.0);
}

// Svd returns the singular values in no particular order, so tests that expect certain values
// compare them in ascending order.
std::vector<double> SortedValues(const CMatrix& w)
{
    std::vector<double> values;
    for (int i = 1; i <= w.GetRows(); ++i)
        values.push_back(w.Get(i, 1));
    std::sort(values.begin(), values.end());
    return values;
}

TEST(CMatrixTest, StartsZeroAndKeepsRowMajorIndices)
{
    CMatrix m(2, 3);
    EXPECT_EQ(m.GetRows(), 2);
    EXPECT_EQ(m.GetCols(), 3);
    for (int i = 1; i <= 2; ++i)
        for (int j = 1; j <= 3; ++j)
            EXPECT_EQ(m.Get(i, j), 0.0);
    // In a 2 x 3 matrix (2, 3) is stored at offset 1 * 3 + 2 = 5 and (1, 2) at offset 1. Mixing up
    // rows and columns in the offset would make one of the reads below fail.
    m.Set(2, 3, 7.0);
    m.Set(1, 2, -1.5);
    EXPECT_EQ(m.Get(2, 3), 7.0);
    EXPECT_EQ(m.Get(1, 2), -1.5);
    const CMatrix column(1.0, 2.0, 3.0);
    EXPECT_EQ(column.GetRows(), 3);
    EXPECT_EQ(column.GetCols(), 1);
    EXPECT_EQ(column.Get(3, 1), 3.0);
    const CMatrix empty;
    EXPECT_EQ(empty.GetRows(), 0);
    EXPECT_EQ(empty.GetCols(), 0);
}

TEST(CMatrixTest, IgnoresSetOutsideTheShape)
{
    CMatrix m = FromRows({{1, 2}, {3, 4}});
    const CMatrix before(m);
    m.Set(3, 1, 9.0);
    // Without the bounds check, column 3 of row 1 would map to offset 0 * 2 + 2 = 2, which is
    // element (2, 1), and silently overwrite the 3 there. The other three positions map outside
    // the storage altogether.
    m.Set(1, 3, 9.0);
    m.Set(0, 1, 9.0);
    m.Set(1, -1, 9.0);
    EXPECT_EQ(MaxAbsDifference(m, before), 0.0);
}

TEST(CMatrixTest, CopiesAreIndependent)
{
    CMatrix a = FromRows({{1, 2}, {3, 4}});
    CMatrix b(a);
    CMatrix c;
    c = a;
    // The source is changed only after both the copy constructor and the assignment have run, so
    // storage shared with either copy would show up as 100 below.
    a.Set(1, 1, 100.0);
    EXPECT_EQ(b.Get(1, 1), 1.0);
    EXPECT_EQ(c.Get(1, 1), 1.0);
    EXPECT_EQ(c.GetRows(), 2);
    c = c; // self-assignment keeps the contents
    EXPECT_EQ(c.Get(2, 2), 4.0);
    a.Zero();
    EXPECT_EQ(FrobeniusNorm(a), 0.0);
}

TEST(CMatrixTest, ArithmeticMatchesHandComputedResults)
{
    const CMatrix a = FromRows({{1, 2, 3}, {4, 5, 6}});
    const CMatrix b = FromRows({{7, 8}, {9, 10}, {11, 12}});
    // The first element is 1*7 + 2*9 + 3*11 = 58. All operands and results here are exactly
    // representable, so the comparisons demand a difference of exactly 0.
    EXPECT_EQ(MaxAbsDifference(a.Multiply(b), FromRows({{58, 64}, {139, 154}})), 0.0);
    EXPECT_EQ(MaxAbsDifference(a.Transpose(), FromRows({{1, 4}, {2, 5}, {3, 6}})), 0.0);
    EXPECT_EQ(MaxAbsDifference(a + a, FromRows({{2, 4, 6}, {8, 10, 12}})), 0.0);
    EXPECT_EQ(MaxAbsDifference(a * -2.0, FromRows({{-2, -4, -6}, {-8, -10, -12}})), 0.0);
    EXPECT_EQ(MaxAbsDifference(ScalarTimesMatrix(0.5, a), FromRows({{0.5, 1, 1.5}, {2, 2.5, 3}})), 0.0);
    // Row 1 gives 1 - 3 = -2 and row 2 gives 4 - 6 = -2.
    EXPECT_EQ(MaxAbsDifference(a.MulColumn(CMatrix(1, 0, -1)), Column({-2, -2})), 0.0);
}

TEST(CMatrixTest, ColumnRangeGivesExtremesAndSumOfSquares)
{
    const CMatrix m = Column({2, -1, 4});
    double lo = 0, hi = 0;
    // The sum of squares is 4 + 1 + 16 = 21, and the return value carries it while the extremes
    // come back through the references.
    EXPECT_EQ(m.ColumnRange(lo, hi), 21.0);
    EXPECT_EQ(lo, -1.0);
    EXPECT_EQ(hi, 4.0);
    EXPECT_TRUE(m.ColumnSumSqExceeds(20.9));
    // The limit is exclusive: a sum of exactly 21 does not exceed 21.
    EXPECT_FALSE(m.ColumnSumSqExceeds(21.0));
}

TEST(CMatrixTest, CenterPointsSubtractsTheColumnMeans)
{
    const CMatrix points = FromRows({{1, 2, 3}, {3, 2, 1}, {2, 5, 2}});
    CMatrix centroid(3, 1);
    const CMatrix centred = points.CenterPoints(centroid);
    // The column sums are 6, 9 and 6 over three points, so the mean is (2, 3, 2), and the first
    // point becomes (1 - 2, 2 - 3, 3 - 2) = (-1, -1, 1).
    EXPECT_EQ(MaxAbsDifference(centroid, CMatrix(2, 3, 2)), 0.0);
    EXPECT_EQ(MaxAbsDifference(centred, FromRows({{-1, -1, 1}, {1, -1, -1}, {0, 2, 0}})), 0.0);
}

TEST(CMatrixTest, RotationFromVectorTurnsTheVectorOntoZ)
{
    struct Case { const char* name; double x, y, z; };
    const Case cases[] = {{"along +Z", 0, 0, 5}, {"along +X", 3, 0, 0}, {"along -X", -3, 0, 0},
                          {"general", 1, -2, 2}, {"along -Z", 0, 0, -2}, {"in YZ", 0, 3, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CMatrix v(c.x, c.y, c.z);
        CMatrix rx(3, 3);
        const CMatrix ry = v.RotationFromVector(rx);
        // Rx has to act first, so it stands on the right of the product. Swapping the factors
        // would apply Ry to a vector that has not yet been turned about X.
        const CMatrix turned = ry.Multiply(rx).MulColumn(v);
        const double length = std::sqrt(c.x * c.x + c.y * c.y + c.z * c.z);
        // The X-axis case puts the vector on Z with its sign, the others on +Z.
        const double expectedZ = (c.y == 0 && c.z == 0) ? c.x : length;
        // The bounds scale with the length because the rounding error of a rotated vector grows
        // with it; the general case (1, -2, 2) has length 3.
        EXPECT_NEAR(turned.Get(1, 1), 0.0, 1e-14 * length);
        EXPECT_NEAR(turned.Get(2, 1), 0.0, 1e-14 * length);
        EXPECT_NEAR(turned.Get(3, 1), expectedZ, 1e-14 * length);
        // Both are proper rotations.
        EXPECT_LT(MaxAbsDifference(rx.Transpose().Multiply(rx), Identity(3)), 1e-15 * 8);
        EXPECT_LT(MaxAbsDifference(ry.Transpose().Multiply(ry), Identity(3)), 1e-15 * 8);
    }
    CMatrix rx(3, 3);
    rx.Set(1, 2, 9.0); // the out matrix is zeroed before it is written
    (void)CMatrix(3, 0, 0).RotationFromVector(rx);
    // A vector along X has no part in the YZ plane to turn, so Rx is exactly the identity, and the
    // 9.0 planted at (1, 2) must be gone.
    EXPECT_EQ(MaxAbsDifference(rx, Identity(3)), 0.0);
}

TEST(CMatrixTest, SvdOfIdentityIsIdentityUpToPairedSigns)
{
    // The Householder step reflects each unit column (g = -sign(f) |x|), and the sign fix
    // then negates the matching column of V: U and V come out diagonal with equal signs.
    CMatrix a = Identity(3);
    // The caller supplies w with one row per column of the matrix; Svd fills it but does not
    // return it.
    CMatrix w(3, 1);
    const CMatrix v = a.Svd(w);
    EXPECT_EQ(MaxAbsDifference(w, CMatrix(1, 1, 1)), 0.0);
    for (int i = 1; i <= 3; ++i) {
        for (int j = 1; j <= 3; ++j) {
            if (i == j)
                continue;
            EXPECT_EQ(a.Get(i, j), 0.0);
            EXPECT_EQ(v.Get(i, j), 0.0);
        }
        EXPECT_EQ(std::fabs(a.Get(i, i)), 1.0);
        // Equal signs are required because each diagonal element of the product is u * 1 * v,
        // which gives +1 only if both are 1 or both are -1.
        EXPECT_EQ(a.Get(i, i), v.Get(i, i));
    }
}

TEST(CMatrixTest, SvdOfCentredSquareCornersFindsThePlaneNormal)
{
    const CMatrix corners = FromRows({{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}});
    CMatrix centroid(3, 1);
    // The centroid is (1, 1, 0), so the centred corners are (±1, ±1, 0). Column 3 is all zero,
    // which gives one zero singular value whose column in V is the normal of the plane.
    CMatrix a = corners.CenterPoints(centroid);
    const CMatrix original(a);
    CMatrix w(3, 1);
    const CMatrix v = a.Svd(w);
    ExpectValidDecomposition(original, a, w, v);
    // The position of the zero value has to be searched for, since the values are unsorted. With
    // 1-based indices 0 can serve as "not found", and the assertion stops the test before it is
    // used as a column.
    int zeroIndex = 0;
    for (int i = 1; i <= 3; ++i)
        if (std::fabs(w.Get(i, 1)) < 1e-12)
            zeroIndex = i;
    ASSERT_NE(zeroIndex, 0);
    // A singular vector is determined only up to its sign, so the normal may come out as +Z or -Z.
    EXPECT_NEAR(std::fabs(v.Get(3, zeroIndex)), 1.0, 1e-14);
    EXPECT_NEAR(v.Get(1, zeroIndex), 0.0, 1e-14);
    EXPECT_NEAR(v.Get(2, zeroIndex), 0.0, 1e-14);
    // The two in-plane values: each half-diagonal squared sums to 4 per axis.
    const std::vector<double> sorted = SortedValues(w);
    // Entry 0 is the zero value of the normal direction; the in-plane ones are sqrt(4) = 2.
    EXPECT_NEAR(sorted[1], 2.0, 1e-14);
    EXPECT_NEAR(sorted[2], 2.0, 1e-14);
}

TEST(CMatrixTest, SvdRecoversKnownSingularValues)
{
    // A = Q1 diag(s) Q2-transposed with Q1, Q2 orthonormal from random matrices.
    struct Case { const char* name; std::vector<double> s; };
    // With repeated values the singular vectors are not unique, so the cases are judged by the
    // rebuilt product and the values, never by particular vectors.
    const Case cases[] = {{"well spread", {5.0, 3.0, 1.0, 0.25}},
                          {"repeated", {2.0, 2.0, 2.0, 1.0}},
                          {"one zero", {4.0, 3.0, 1.0, 0.0}},
                          {"ill conditioned", {1.0, 1e-3, 1e-6, 1e-9}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Seven rows are fewer than twice four columns, so these cases are decomposed whole,
        // without the QR compression.
        const int m = 7, n = 4;
        const CMatrix q1 = Orthonormalised(RandomMatrix(m, n, 11));
        const CMatrix q2 = Orthonormalised(RandomMatrix(n, n, 23));
        CMatrix s(n, n);
        for (int i = 1; i <= n; ++i)
            s.Set(i, i, c.s[static_cast<size_t>(i - 1)]);
        // Q1 is 7 x 4 and Q2 is 4 x 4, both with orthonormal columns, so this product is itself a
        // singular value decomposition and the entries of s are its singular values by
        // construction.
        CMatrix a = q1.Multiply(s).Multiply(q2.Transpose());
        const CMatrix original(a);
        CMatrix w(n, 1);
        const CMatrix v = a.Svd(w);
        ExpectValidDecomposition(original, a, w, v);
        std::vector<double> expected = c.s;
        std::sort(expected.begin(), expected.end());
        const std::vector<double> got = SortedValues(w);
        // The tolerance is absolute, a little over 4e-9 here, so small values are held to the same
        // error as the large ones and not to a relative accuracy.
        for (int i = 0; i < n; ++i)
            EXPECT_NEAR(got[static_cast<size_t>(i)], expected[static_cast<size_t>(i)], DecompositionTolerance(original));
    }
}

TEST(CMatrixTest, SvdDecomposesRandomMatricesOfManyShapes)
{
    struct Case { const char* name; int rows, cols; unsigned seed; };
    // The shapes cover each route: 5 x 1, 10 x 3 and 40 x 8 have at least twice as many rows as
    // columns and are compressed first, 1 x 1 and 6 x 6 are not, and 2 x 3 is treated as padded
    // with zero rows.
    const Case cases[] = {{"square 1", 1, 1, 1}, {"column", 5, 1, 2}, {"tall 10x3", 10, 3, 3},
                          {"square 6", 6, 6, 4}, {"tall 40x8", 40, 8, 5}, {"wide 2x3", 2, 3, 6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CMatrix a = RandomMatrix(c.rows, c.cols, c.seed);
        const CMatrix original(a);
        CMatrix w(c.cols, 1);
        const CMatrix v = a.Svd(w);
        // U must keep the shape of the input, so the padding of the wide case may not show in the
        // result.
        EXPECT_EQ(a.GetRows(), c.rows);
        EXPECT_EQ(a.GetCols(), c.cols);
        ExpectValidDecomposition(original, a, w, v);
    }
}

TEST(CMatrixTest, SolveLeastSquaresOnExactSystemsGivesTheExactSolution)
{
    CMatrix a = FromRows({{2, 1, -1}, {-3, -1, 2}, {-2, 1, 2}});
    // The expected (2, 3, -1) satisfies the rows exactly, for example 2*2 + 1*3 - 1*(-1) = 8.
    const CMatrix x = a.SolveLeastSquares(Column({8, -11, -3}));
    EXPECT_LT(MaxAbsDifference(x, CMatrix(2, 3, -1)), 1e-13);
}

TEST(CMatrixTest, SolveLeastSquaresMatchesTheClosedFormLineFit)
{
    // y = c0 + c1 t through (0, 1), (1, 2), (2, 2), (3, 4): normal equations by hand give
    // c1 = (n Sty - St Sy) / (n Stt - St^2) = (4*18 - 6*9) / (4*14 - 36) = 0.9,
    // c0 = (Sy - c1 St) / n = (9 - 5.4) / 4 = 0.9.
    CMatrix a = FromRows({{1, 0}, {1, 1}, {1, 2}, {1, 3}});
    const CMatrix x = a.SolveLeastSquares(Column({1, 2, 2, 4}));
    EXPECT_NEAR(x.Get(1, 1), 0.9, 1e-13);
    EXPECT_NEAR(x.Get(2, 1), 0.9, 1e-13);
}

TEST(CMatrixTest, SolveLeastSquaresGivesZeroForAZeroColumn)
{
    CMatrix a = FromRows({{1, 0, 2}, {3, 0, 1}, {1, 0, 1}, {2, 0, -1}});
    const CMatrix x = a.SolveLeastSquares(Column({5, 5, 3, 0})); // exact for x = (1, *, 2)
    EXPECT_NEAR(x.Get(1, 1), 1.0, 1e-13);
    // Column 2 has no influence on the fit, so any x2 would do. Its direction has singular value 0
    // and is dropped, which leaves exactly 0 and not a small remainder.
    EXPECT_EQ(x.Get(2, 1), 0.0);
    EXPECT_NEAR(x.Get(3, 1), 2.0, 1e-13);
}

TEST(CMatrixTest, SolveLeastSquaresGivesMinimumNormOnRankDeficientSystems)
{
    // Two equal columns: every x with x1 + x2 = 3 fits; the shortest is (1.5, 1.5).
    CMatrix a = FromRows({{1, 1}, {2, 2}, {-1, -1}});
    const CMatrix x = a.SolveLeastSquares(Column({3, 6, -3}));
    EXPECT_NEAR(x.Get(1, 1), 1.5, 1e-13);
    EXPECT_NEAR(x.Get(2, 1), 1.5, 1e-13);

    // Rank 2 of 3: column 3 = column 1 + column 2; the solution lies in the row space.
    CMatrix b = FromRows({{1, 0, 1}, {0, 1, 1}, {1, 1, 2}, {2, -1, 1}});
    const CMatrix truth = CMatrix(1, 2, 0); // fits exactly, but is not the shortest
    // The right-hand side has to be formed before the solve, which overwrites b with U.
    const CMatrix rhs = CMatrix(b).MulColumn(truth);
    const CMatrix y = b.SolveLeastSquares(rhs);
    // The shortest solution is truth less its part along the null vector (1, 1, -1)/sqrt 3.
    const double along = (1 + 2 - 0) / 3.0;
    EXPECT_LT(MaxAbsDifference(y, CMatrix(1 - along, 2 - along, along)), 1e-13);
}

TEST(CMatrixTest, SolveLeastSquaresHandlesIllConditionedSystems)
{
    // 4 x 4 Hilbert matrix: condition about 1.6e4, smallest singular value about 9.7e-5,
    // still above the cut, so the exact solution is recovered to about cond * eps.
    CMatrix h(4, 4);
    for (int i = 1; i <= 4; ++i)
        for (int j = 1; j <= 4; ++j)
            h.Set(i, j, 1.0 / (i + j - 1));
    CMatrix ones(4, 1);
    for (int i = 1; i <= 4; ++i)
        ones.Set(i, 1, 1.0);
    // With a solution of all ones, each right-hand side is a row sum, for row 1 1 + 1/2 + 1/3 +
    // 1/4, about 2.083. It is computed while h still holds the Hilbert matrix.
    const CMatrix b = CMatrix(h).MulColumn(ones);
    const CMatrix x = h.SolveLeastSquares(b);
    // The bound is about 2.3e-10: condition number times eps, with a factor of 64 to spare.
    EXPECT_LT(MaxAbsDifference(x, ones), 1.6e4 * 64 * kEps);
}

TEST(CMatrixTest, SolveLeastSquaresDropsSingularValuesBelowTheAbsoluteCut)
{
    // Rows (1, 1) and (1, 1 + 1e-7): singular values about 2 and 5e-8. The small one is
    // dropped, so b = (1, 2) is met only along (1, 1): x = (0.75, 0.75) instead of the
    // exact (1 - 1e7, 1e7).
    CMatrix a = FromRows({{1, 1}, {1, 1 + 1e-7}});
    // Along the unit vector (1, 1)/sqrt 2 the right-hand side measures 3/sqrt 2. Divided by the
    // singular value 2 and multiplied back by 1/sqrt 2, this gives 3/4 for both elements.
    const CMatrix x = a.SolveLeastSquares(Column({1, 2}));
    // The bound is wider than elsewhere because the 1e-7 in the matrix tilts the kept direction
    // slightly away from (1, 1).
    EXPECT_NEAR(x.Get(1, 1), 0.75, 1e-6);
    EXPECT_NEAR(x.Get(2, 1), 0.75, 1e-6);
    // The cut is absolute: a uniformly tiny well-conditioned system is dropped whole.
    CMatrix tiny = FromRows({{1e-7, 0}, {0, 1e-7}});
    // Both singular values are 1e-7, at or below the 1e-6 cut, so no direction remains and the
    // result is exactly zero, although (1e7, 1e7) would solve the system.
    const CMatrix z = tiny.SolveLeastSquares(Column({1, 1}));
    EXPECT_EQ(z.Get(1, 1), 0.0);
    EXPECT_EQ(z.Get(2, 1), 0.0);
}

TEST(CMatrixTest, SolveLeastSquaresOverwritesTheMatrixWithU)
{
    CMatrix a = RandomMatrix(6, 3, 77);
    (void)a.SolveLeastSquares(Column({1, 2, 3, 4, 5, 6}));
    // U-transposed times U is the identity only if the columns of the overwritten matrix are
    // orthonormal, which the random input's are not.
    EXPECT_LT(MaxAbsDifference(a.Transpose().Multiply(a), Identity(3)), 64 * kEps * 9);
}

// A tall noisy system and a rank-deficient one, against the answers (solution, singular
// values and U) they gave before the solve was rearranged for speed: only rounding may
// move them (1e-12).
TEST(CMatrixTest, SolveLeastSquaresGivesItsRecordedAnswers)
{
    struct Case {
        const char* name;
        int rows;
        bool rankDeficient;
        std::vector<double> recorded; // x, then w, then the first and last rows of U
    };
    const Case cases[] = {
        {"1001 x 4", 1001, false,
            {-1.5000126693015359, -0.49993645388067531, 0.50007103010548759, 1.499974638843987, 33.501114083630213,
             8.9261799493630516, 8.3860614367421498, 28.059084694080855, -0.038241683420650319, -0.067094925852117154,
             0.084570497886628959, -0.02562376143368485, -0.038241683420652581, -0.067094925852140774,
             -0.084570497886630347, 0.025623761433685301}},
        {"40 x 4 with two equal columns", 40, true,
            {-1.5000358112514804, -4.7810968429096157e-05, -4.7810955001614808e-05, 1.4999811501963887,
             6.3245553203367608, 6.6205459464200507, 1.7613499278026113e-11, 2.1502090133106018, -0.158113883008419,
             -0.17858958409084594, 0.17780044031660294, -0.36676932477827717, -0.15811388300841892, 0.17858958409084652,
             -0.029163405594931604, 0.36676932477827695}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CMatrix a(c.rows, 4);
        CMatrix b(c.rows, 1);
        std::uint64_t state = 12345;
        for (int i = 1; i <= c.rows; ++i) {
            // The unsigned product wraps modulo 2^64 by definition, so this integer sequence is
            // the same on every platform. Recorded answers need that, which is why RandomMatrix is
            // not used here.
            state = state * 6364136223846793005ULL + 1442695040888963407ULL;
            // The shift keeps the top 53 bits, as many as a double holds exactly. Scaling by 2^-53
            // gives a value in [0, 1), so the noise lies in [-0.0005, 0.0005).
            const double noise = 1e-3 * (static_cast<double>(state >> 11) * 0x1.0p-53 - 0.5);
            // Runs evenly from -1 in the first row to 1 in the last, in steps of 0.002 for 1001
            // rows. A case needs at least two rows, or the divisor would be zero.
            const double t = -1.0 + 2.0 * (i - 1) / (c.rows - 1);
            // The rank-deficient case repeats t as column 3, so columns 2 and 3 are equal and one
            // singular value is zero up to rounding.
            const double row[4] = {1.0, t, c.rankDeficient ? t : t * t, std::sin(3.0 * t)};
            double rhs = noise;
            for (int j = 1; j <= 4; ++j) {
                a.Set(i, j, row[j - 1]);
                // The true coefficients are -1.5, -0.5, 0.5 and 1.5, which the recorded x of the
                // first case matches up to the noise. With equal columns, -0.5 and 0.5 cancel, and
                // the minimum-norm solution has both near 0.
                rhs += (j - 2.5) * row[j - 1];
            }
            b.Set(i, 1, rhs);
        }
        // The solve does not hand out the singular values, so they come from a separate Svd on a
        // copy, taken before the solve overwrites a.
        CMatrix decomposed(a);
        CMatrix w(4, 1);
        (void)decomposed.Svd(w);
        const CMatrix x = a.SolveLeastSquares(b);
        std::vector<double> answer;
        for (int j = 1; j <= 4; ++j)
            answer.push_back(x.Get(j, 1));
        for (int j = 1; j <= 4; ++j)
            answer.push_back(w.Get(j, 1));
        // By now a holds U, so these are rows of U and not of the design matrix. The order of the
        // pushes must match the layout of the recorded list.
        for (int j = 1; j <= 4; ++j)
            answer.push_back(a.Get(1, j));
        for (int j = 1; j <= 4; ++j)
            answer.push_back(a.Get(c.rows, j));
        testsupport::ExpectRecordedAnswer(answer, c.recorded, 1e-12);
    }
}

// Well-conditioned matrices of 2 to 7 columns with at least twice as many rows, the shape of
// the fits' designs, against the answers the method gave when it reduced the whole matrix: x,
// w, U's first and last rows and V's first row. Only rounding may move them (1e-12): a changed
// sign or order of the singular vectors fails.
TEST(CMatrixTest, TallSystemsGiveTheirRecordedAnswers)
{
    struct Case {
        const char* name;
        int rows, cols;
        // Holds five groups of cols numbers each, in the order in which the answer is collected
        // below: 35 numbers for 7 columns, 10 for 2.
        std::vector<double> recorded;
    };
    const Case cases[] = {
        {"300 x 7", 300, 7,
            {-1.5000370676423003, -0.49999968322681299, 0.49998165379624365, 1.4999423730542314, 2.5000144219115317,
             3.5000145042282012, 4.5000317306802149, 10.995178500838703, 9.292146018264333, 9.0394407939787822,
             9.7979362595401973, 10.479445763540873, 10.102580041125149, 10.293749813148326, -6.2399520999009353e-05,
             -0.073802118631787164, -0.072269579842446321, -0.11378124955591416, 0.017301672022776975,
             -0.052553688725098267, -0.078299264239076058, 0.076234677636067977, -0.017109194338957568,
             -0.0089988481828030958, -0.056608464605722504, -0.056355507682111596, -0.047759239648188088,
             0.061083285982353498, -0.50886225395014284, -0.6720034987479393, 0.026349829103332733,
             -0.36803440530062059, 0.27158722997782397, 0.27995823066284031, -0.034505547288184661}},
        {"14 x 7, twice as many rows as columns", 14, 7,
            {-1.5005032623093724, -0.49999699952933258, 0.50011196679356196, 1.4999799231158011, 2.5005900645917483,
             3.4999321011495215, 4.5004683887252321, 3.277792798033853, 2.7779627324157699, 0.47052217600766605,
             2.3334309538921669, 1.2812394712698958, 1.833612980556891, 1.6569825556425859, -0.25279394355953222,
             0.42729607905305794, 0.11930606977557662, 0.39544058231046175, -0.26404043053636611, 0.10732866299140305,
             -0.018343413759275406, -0.039160633731406748, -0.17020303012154439, 0.16341491045161904,
             0.44965373303055511, -0.082514434904500805, -0.34974843404933192, 0.19197851750669145,
             -0.077627535124001251, 0.6988969792723404, -0.42119228385508301, -0.16742908904739542, 0.11721235489951166,
             0.52906405904795506, -0.080212365623268014}},
        {"65 x 5", 65, 5,
            {-1.5000907361576625, -0.50000316329762984, 0.50005338009320921, 1.500057537537804, 2.499924658139804,
             5.8950851321866402, 5.1515425598440201, 3.803899369845626, 4.5151984764645379, 4.0894416338285096,
             0.047669550348488993, 0.0083799244027700816, -0.23802957504375916, -0.079596260103545077,
             -0.2579496446470616, -0.087719551016689226, -0.0456625142646232, -0.15538109806429851,
             -0.011945647049508651, -0.11112041019221461, -0.49027350329619407, 0.26996675927587771,
             -0.57074748176691115, 0.34760491113588537, -0.4900693610732057}},
        {"9 x 2", 9, 2,
            {-1.5002942602095131, -0.5002884041276523, 1.1032805329412783, 2.3542483017581493, -0.019704644222912626,
             -0.51017615037208153, 0.11014806707591793, -0.29810887305883055, 0.7466920356545379,
             -0.66516990603159598}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CMatrix a(c.rows, c.cols);
        CMatrix b(c.rows, 1);
        // The sequence restarts for each case, so adding or reordering cases does not change the
        // data of the others.
        std::uint64_t state = 777;
        for (int i = 1; i <= c.rows; ++i) {
            state = state * 6364136223846793005ULL + 1442695040888963407ULL;
            const double noise = 1e-3 * (static_cast<double>(state >> 11) * 0x1.0p-53 - 0.5);
            double rhs = noise;
            for (int j = 1; j <= c.cols; ++j) {
                // The state advances once for the noise of a row and then once per element.
                // Another order of draws would give different matrices, and the recorded answers
                // would no longer apply.
                state = state * 6364136223846793005ULL + 1442695040888963407ULL;
                // Scaling the 53 bits by 2^-52 gives [0, 2), so an entry lies in [-1, 1).
                const double entry = static_cast<double>(state >> 11) * 0x1.0p-52 - 1.0;
                a.Set(i, j, entry);
                // The true coefficients rise by 1 from -1.5 in column 1, up to 4.5 in column 7;
                // the recorded x differ from them only through the noise.
                rhs += (j - 2.5) * entry;
            }
            b.Set(i, 1, rhs);
        }
        // Svd and the solve each overwrite their matrix, so U is kept in its own copy, and a stays
        // intact for the solve.
        CMatrix u(a);
        CMatrix w(c.cols, 1);
        const CMatrix v = u.Svd(w);
        const CMatrix x = a.SolveLeastSquares(b);
        std::vector<double> answer;
        for (int j = 1; j <= c.cols; ++j)
            answer.push_back(x.Get(j, 1));
        for (int j = 1; j <= c.cols; ++j)
            answer.push_back(w.Get(j, 1));
        for (int j = 1; j <= c.cols; ++j)
            answer.push_back(u.Get(1, j));
        for (int j = 1; j <= c.cols; ++j)
            answer.push_back(u.Get(c.rows, j));
        // Negating a column of U together with the same column of V changes neither the product
        // nor x, so only the recorded rows of U and V can reveal such a flip.
        for (int j = 1; j <= c.cols; ++j)
            answer.push_back(v.Get(1, j));
        testsupport::ExpectRecordedAnswer(answer, c.recorded, 1e-12);
    }
}

} // namespace
