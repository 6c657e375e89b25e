// CFitMatrix and CFitVector: shapes, bases, products and Crout's decomposition.
#include "geometry/fit/fit_matrix.h"

#include "geometry/fit/fit_vector.h"
#include "model/hit_tp.h"
#include "platform/ob_list.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Values are given row by row and must number at least rows * cols, as the iterator is not checked
// against the end.
CFitMatrix Make(int rows, int cols, std::initializer_list<double> values)
{
    CFitMatrix m(rows, cols, 1);
    auto it = values.begin();
    for (int i = 1; i <= rows; ++i)
        for (int j = 1; j <= cols; ++j)
            m(i, j) = *it++;
    return m;
}

} // namespace

// The scaled first column is 1/2 against 3/4, so the second row becomes the pivot: one exchange,
// hence index 2 and parity -1.
TEST(CFitMatrixTest, InvertsTwoByTwoPivotingOnTheSecondRow)
{
    CFitMatrix a = Make(2, 2, {1, 2, 3, 4});
    const CFitMatrix inverse = a.Inverse();
    EXPECT_DOUBLE_EQ(inverse(1, 1), -2.0);
    EXPECT_DOUBLE_EQ(inverse(1, 2), 1.0);
    EXPECT_DOUBLE_EQ(inverse(2, 1), 1.5);
    EXPECT_DOUBLE_EQ(inverse(2, 2), -0.5);

    CFitIntVector index(2, 1);
    double parity = 0.0;
    // Inverse worked on a copy, so a still holds its original values here.
    ASSERT_EQ(a.Decompose(index, parity), 0);
    EXPECT_EQ(index(1), 2);
    EXPECT_EQ(parity, -1.0);
}

TEST(CFitMatrixTest, RefusesAZeroRowAndSubstitutesZeroPivots)
{
    CFitMatrix zero = Make(2, 2, {0, 0, 0, 0});
    CFitIntVector index(2, 1);
    double parity = 0.0;
    EXPECT_EQ(zero.Decompose(index, parity), -1);

    // The all-zero row is in the middle, so the scale pass must look beyond the first row to
    // refuse it.
    CFitMatrix zeroRow = Make(3, 3, {1, 2, 3, 0, 0, 0, 4, 5, 6});
    CFitIntVector index3(3, 1);
    EXPECT_EQ(zeroRow.Decompose(index3, parity), -1);

    CFitMatrix ones = Make(2, 2, {1, 1, 1, 1});
    const CFitMatrix inverse = ones.Inverse();
    // Only the size is checked, as the sign follows from the row exchange. Doubles near 1e20 are
    // 16384 apart, so the tolerance allows about six steps.
    EXPECT_NEAR(std::fabs(inverse(1, 1)), 1e20, 1e5);
    EXPECT_EQ(ones.Decompose(index, parity), 0);
    // The second pivot is 1 - 1 * 1 = 0, which the plain decomposition replaces and the strict one
    // below refuses.
    EXPECT_EQ(ones(2, 2), 1.0e-20);

    CFitMatrix onesAgain = Make(2, 2, {1, 1, 1, 1});
    EXPECT_EQ(onesAgain.DecomposeStrict(index, parity), -1);
}

TEST(CFitMatrixTest, SolvesThroughDecomposeAndBackSubstitute)
{
    // 3 x 3 with a zero leading element, so rows must be exchanged.
    CFitMatrix a = Make(3, 3, {0, 2, 1, 1, 1, 1, 2, 1, 3});
    // The decomposition overwrites a, so the check needs a copy to multiply the solution back.
    const CFitMatrix original = a;
    CFitIntVector index(3, 1);
    double parity = 0.0;
    ASSERT_EQ(a.DecomposeStrict(index, parity), 0);
    const CFitVector b(5.0, 6.0, 13.0, 1);
    CFitVector x = b;
    // With the first two rows exchanged, forward substitution gives 6, 5, 3.5, and the pivots 1,
    // 2, 1.5 then lead to x = (7/3, 4/3, 7/3).
    a.BackSubstitute(index, x);
    const CFitVector back = original * x;
    for (int i = 1; i <= 3; ++i)
        EXPECT_NEAR(back(i), b(i), 1e-14);
}

TEST(CFitMatrixTest, DivisionByZeroGivesZerosOrLeavesTheMatrix)
{
    CFitMatrix a = Make(2, 3, {1, 2, 3, 4, 5, 6});
    const CFitMatrix quotient = a / 0.0;
    EXPECT_EQ(quotient.Rows(), 2);
    EXPECT_EQ(quotient.Cols(), 3);
    EXPECT_EQ(quotient(2, 3), 0.0);
    a /= 0.0;
    EXPECT_EQ(a(2, 3), 6.0);
}

TEST(CFitMatrixTest, ExtractsAndStoresRowsColumnsAndBlocks)
{
    CFitMatrix a(5, 3, 1);
    for (int i = 1; i <= 5; ++i)
        for (int j = 1; j <= 3; ++j)
            a(i, j) = 10 * i + j;
    const CFitVector row = a.Row(4, -1, -1);
    EXPECT_EQ(row.Size(), 3);
    EXPECT_EQ(row.Base(), 1);
    EXPECT_EQ(row(1), 41.0);
    EXPECT_EQ(row(3), 43.0);
    // Rows 3 to 5 are renumbered from the base, so the first element is a(3, 2) = 32.
    const CFitVector column = a.Column(2, 3, 5);
    EXPECT_EQ(column.Size(), 3);
    EXPECT_EQ(column(1), 32.0);

    CFitMatrix target(5, 3, 1);
    target.SetBlock(-1, -1, -1, -1, a);
    EXPECT_EQ(target(5, 3), 53.0);
    EXPECT_EQ(target(1, 1), 11.0);

    const CFitMatrix sub = a.SubMatrix(2, 3, 2, 3);
    EXPECT_EQ(sub.Rows(), 2);
    EXPECT_EQ(sub(1, 1), 22.0);
    EXPECT_EQ(sub(2, 2), 33.0);

    CFitMatrix b(2, 2, 1);
    // The default end comes from the vector's two elements, 1 + 2 - 1 = 2, which just fits the two
    // columns.
    b.SetRow(2, -1, -1, CFitVector(7.0, 8.0, 9.0, 1).Sub(1, 2));
    EXPECT_EQ(b(2, 1), 7.0);
    EXPECT_EQ(b(2, 2), 8.0);
}

TEST(CFitMatrixTest, MultipliesAndTransposes)
{
    const CFitMatrix a = Make(2, 3, {1, 2, 3, 4, 5, 6});
    const CFitMatrix product = a * a.Transpose();
    // The products of the rows are 1 + 4 + 9 = 14, 4 + 10 + 18 = 32 and 16 + 25 + 36 = 77.
    EXPECT_EQ(product(1, 1), 14.0);
    EXPECT_EQ(product(1, 2), 32.0);
    EXPECT_EQ(product(2, 2), 77.0);
    const CFitVector v = a * CFitVector(1.0, 0.0, -1.0, 1);
    EXPECT_EQ(v.Size(), 2);
    EXPECT_EQ(v(1), -2.0);
    EXPECT_EQ(v(2), -2.0);
    const CFitMatrix scaled = 2.0 * a - a;
    EXPECT_EQ(scaled(2, 3), 6.0);
}

TEST(CFitMatrixTest, OutOfRangeAccessNeverTouchesTheStorage)
{
    CFitMatrix a = Make(2, 2, {1, 2, 3, 4});
    // The cast selects the const overload, which returns 0 by value instead of a reference to the
    // scratch element.
    EXPECT_EQ(static_cast<const CFitMatrix&>(a)(3, 1), 0.0);
    a(0, 5) = 99.0;
    EXPECT_EQ(a(1, 1), 1.0);
    EXPECT_EQ(a(2, 2), 4.0);
    const CFitVector tooShort(1, 1);
    // The range is valid but needs two elements and the vector has one, so the whole write is
    // refused, not just its second half.
    a.SetRow(1, 1, 2, tooShort);
    EXPECT_EQ(a(1, 2), 2.0);
}

TEST(CFitMatrixTest, BuildsOneRowPerHit)
{
    CObList hits;
    hit_tp first;
    first.m_position[0] = 1.0;
    first.m_position[1] = 2.0;
    first.m_position[2] = 3.0;
    hit_tp second;
    second.m_position[2] = -4.0;
    hits.AddTail(&first);
    hits.AddTail(&second);
    const CFitMatrix m(&hits, 1);
    // The row count comes from walking the list, and the second hit must land in row 2.
    EXPECT_EQ(m.Rows(), 2);
    EXPECT_EQ(m.Cols(), 3);
    EXPECT_EQ(m(1, 2), 2.0);
    EXPECT_EQ(m(2, 3), -4.0);
}

TEST(CFitVectorTest, CombinesVectorsOfTheSameBase)
{
    const CFitVector a(3.0, 4.0, 0.0, 1);
    const CFitVector b(1.0, 1.0, 1.0, 1);
    EXPECT_EQ(a.Norm(), 5.0);
    EXPECT_EQ(FitDot(a, b), 7.0);
    // Element by element this is 3 + 2, 4 + 2 and 0 + 2.
    const CFitVector sum = a + 2.0 * b;
    EXPECT_EQ(sum(1), 5.0);
    EXPECT_EQ(sum(3), 2.0);
    const CFitVector sub = a.Sub(2, 3);
    EXPECT_EQ(sub.Size(), 2);
    EXPECT_EQ(sub(1), 4.0);
    CFitVector c(4, 1);
    // The vector is written from its first element, so 3, 4, 0 go to positions 2 to 4 and position
    // 1 keeps its initial zero.
    c.SetRange(2, 4, a);
    EXPECT_EQ(c(1), 0.0);
    EXPECT_EQ(c(2), 3.0);
    EXPECT_EQ(c(4), 0.0);
    // Different bases do not combine.
    EXPECT_EQ(FitDot(a, CFitVector(1.0, 1.0, 1.0, 0)), 0.0);
}
