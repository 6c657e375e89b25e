// Householder QR of tall row-major matrices, checked by its defining properties: Q R gives
// the matrix back, Q's columns are orthonormal, R is upper triangular.
#include "model/householder_qr.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <span>
#include <vector>

// Named: the test files of an area are compiled together.
namespace householder_qr_test {

constexpr double kEps = std::numeric_limits<double>::epsilon();

using Rows = std::vector<double>; // row-major

Rows RandomRows(int rows, int cols, unsigned seed)
{
    std::mt19937 gen(seed);
    std::uniform_real_distribution<double> dist(-1.0, 1.0);
    Rows a(static_cast<size_t>(rows) * static_cast<size_t>(cols));
    for (double& v : a)
        v = dist(gen);
    return a;
}

Rows Identity(int n)
{
    Rows y(static_cast<size_t>(n) * static_cast<size_t>(n), 0.0);
    for (int i = 0; i < n; ++i)
        y[static_cast<size_t>(i) * static_cast<size_t>(n) + static_cast<size_t>(i)] = 1.0;
    return y;
}

// a (rows x k) times b (k x cols), row-major.
Rows Times(const Rows& a, const Rows& b, int rows, int k, int cols)
{
    Rows p(static_cast<size_t>(rows) * static_cast<size_t>(cols), 0.0);
    for (int i = 0; i < rows; ++i)
        for (int j = 0; j < cols; ++j) {
            double sum = 0.0;
            for (int l = 0; l < k; ++l)
                sum += a[static_cast<size_t>(i * k + l)] * b[static_cast<size_t>(l * cols + j)];
            p[static_cast<size_t>(i * cols + j)] = sum;
        }
    return p;
}

double MaxAbsDifference(const Rows& a, const Rows& b)
{
    EXPECT_EQ(a.size(), b.size());
    double worst = 0.0;
    for (size_t i = 0; i < std::min(a.size(), b.size()); ++i)
        worst = std::max(worst, std::fabs(a[i] - b[i]));
    return worst;
}

// Rounding grows with the length of the columns and the number of reflectors.
double Tolerance(int rows, int cols)
{
    return 16.0 * kEps * (rows + cols) * std::sqrt(static_cast<double>(rows));
}

struct Factored {
    Rows q; // rows x cols, Q's first columns
    Rows r; // cols x cols
    HouseholderReflectors reflectors;
};

Factored Factor(Rows a, int rows, int cols)
{
    Factored f;
    f.reflectors = FactorHouseholderQr(a, rows, cols);
    f.r = f.reflectors.r;
    MultiplyByQ(a, f.reflectors, Identity(cols));
    f.q = a;
    return f;
}

TEST(HouseholderQrTest, QTimesRGivesTheMatrixBack)
{
    struct Case { const char* name; int rows, cols; unsigned seed; };
    // Widths 1 to 8 each have their own sweep; 9 and more take the general one.
    const Case cases[] = {{"1 x 1", 1, 1, 1},     {"column", 7, 1, 2},   {"10 x 3", 10, 3, 3},
                          {"square 4", 4, 4, 4},  {"odd rows", 101, 5, 5}, {"100 x 7", 100, 7, 6},
                          {"40 x 8", 40, 8, 7},   {"30 x 9", 30, 9, 8},  {"500 x 6", 500, 6, 9}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Rows a = RandomRows(c.rows, c.cols, c.seed);
        const Factored f = Factor(a, c.rows, c.cols);
        const double tol = Tolerance(c.rows, c.cols);
        EXPECT_LT(MaxAbsDifference(Times(f.q, f.r, c.rows, c.cols, c.cols), a), tol);
        // Q-transposed Q = I.
        Rows qt(f.q.size());
        for (int i = 0; i < c.rows; ++i)
            for (int j = 0; j < c.cols; ++j)
                qt[static_cast<size_t>(j * c.rows + i)] = f.q[static_cast<size_t>(i * c.cols + j)];
        EXPECT_LT(MaxAbsDifference(Times(qt, f.q, c.cols, c.rows, c.cols), Identity(c.cols)), tol);
        // The first reflection sends the first column to minus the sign of its leading entry.
        double norm = 0.0;
        for (int i = 0; i < c.rows; ++i)
            norm += a[static_cast<size_t>(i * c.cols)] * a[static_cast<size_t>(i * c.cols)];
        EXPECT_NEAR(f.r[0], -std::copysign(std::sqrt(norm), a[0]), tol);
    }
}

TEST(HouseholderQrTest, QTimesASmallMatrixIsTheProductWithQsColumns)
{
    const int rows = 57, cols = 4;
    const Rows a = RandomRows(rows, cols, 31);
    const Rows y = RandomRows(cols, cols, 32);
    const Factored f = Factor(a, rows, cols);
    Rows factored = a;
    const HouseholderReflectors q = FactorHouseholderQr(factored, rows, cols);
    MultiplyByQ(factored, q, y);
    EXPECT_LT(MaxAbsDifference(factored, Times(f.q, y, rows, cols, cols)), Tolerance(rows, cols));
}

TEST(HouseholderQrTest, ColumnsWithNothingLeftToReflectGetNoReflector)
{
    struct Case { const char* name; Rows a; int rows, cols; int reflectorless; };
    const Case cases[] = {
        {"zero column", {1, 0, 2, 3, 0, 1, -1, 0, 4, 2, 0, 0}, 4, 3, 1},
        {"zero matrix", Rows(8, 0.0), 4, 2, 0},
        // Column 1 repeats column 0 (3, 4, 0): the first reflection leaves 0 below its top.
        {"repeated column", {3, 3, 4, 4, 0, 0}, 3, 2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Factored f = Factor(c.a, c.rows, c.cols);
        EXPECT_EQ(f.reflectors.tau[static_cast<size_t>(c.reflectorless)], 0.0);
        EXPECT_EQ(f.r[static_cast<size_t>(c.reflectorless * c.cols + c.reflectorless)], 0.0);
        for (double v : f.q)
            EXPECT_TRUE(std::isfinite(v));
        EXPECT_LT(MaxAbsDifference(Times(f.q, f.r, c.rows, c.cols, c.cols), c.a), Tolerance(c.rows, c.cols));
    }
}

TEST(HouseholderQrTest, OtherShapesLeaveTheMatrixAlone)
{
    Rows wide = RandomRows(2, 3, 41);
    const Rows before = wide;
    const HouseholderReflectors none = FactorHouseholderQr(wide, 2, 3);
    EXPECT_EQ(none.cols, 0);
    EXPECT_EQ(wide, before);
    Rows shortData(5, 1.0);
    EXPECT_EQ(FactorHouseholderQr(shortData, 3, 2).cols, 0);
    EXPECT_EQ(shortData, Rows(5, 1.0));

    Rows a = RandomRows(6, 2, 42);
    const HouseholderReflectors q = FactorHouseholderQr(a, 6, 2);
    const Rows factored = a;
    MultiplyByQ(a, q, Rows(9, 1.0)); // y must be 2 x 2
    EXPECT_EQ(a, factored);
    MultiplyByQ(std::span<double>(a).first(10), q, Identity(2)); // a held 6 rows
    EXPECT_EQ(a, factored);
}

} // namespace householder_qr_test
