/*
 * Factors a square matrix in place, solves systems with the factors and builds an inverse one
 * column at a time. LuDecompose leaves both triangles in the input array and the row swaps in
 * index; LuBackSubstitute needs exactly that pair, and MatInverse runs it once for each unit
 * vector. Both halves divide through the same biased divisor, so results are slightly perturbed
 * even for well-behaved matrices. The transpose stands apart from this chain.
 */
#include "model/lu_inverse.h"

#include "platform/soft_assert.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace {

// Added to every divisor, guarding divisions by vanishing pivots.
constexpr double kDivisorBias = 1e-7;
// Stands in for a pivot that is exactly zero.
constexpr double kTinyPivot = 1e-20;

// A divisor with the bias added; a pivot of exactly -1e-7 would otherwise divide by zero.
double Biased(double pivot)
{
    const double divisor = pivot + kDivisorBias;
    return divisor == 0.0 ? kTinyPivot : divisor;
}

} // namespace

void LuDecompose(double* a, short n, double& d, short* index)
{
    d = 1.0;
    if (n <= 0)
        return;
    std::vector<double> scale(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        double big = 0.0;
        for (int j = 0; j < n; ++j)
            big = std::fmax(big, std::fabs(a[i * n + j]));
        // A row of zeros gets the scale 1 / 1e-7 = 1e7 instead of a division by zero.
        scale[static_cast<size_t>(i)] = 1.0 / (big + kDivisorBias);
    }
    for (int j = 0; j < n; ++j) {
        // Upper part of column j.
        for (int i = 0; i < j; ++i) {
            double sum = a[i * n + j];
            for (int k = 0; k < i; ++k)
                sum -= a[i * n + k] * a[k * n + j];
            a[i * n + j] = sum;
        }
        // Lower part, choosing the pivot with the largest scaled magnitude.
        double big = 0.0;
        int pivotRow = j;
        for (int i = j; i < n; ++i) {
            double sum = a[i * n + j];
            for (int k = 0; k < j; ++k)
                sum -= a[i * n + k] * a[k * n + j];
            a[i * n + j] = sum;
            const double candidate = scale[static_cast<size_t>(i)] * std::fabs(sum);
            // The strict comparison keeps the earliest row on a tie, and row j itself when all
            // candidates are zero.
            if (candidate > big) {
                big = candidate;
                pivotRow = i;
            }
        }
        if (pivotRow != j) {
            // Whole rows move, including the multipliers already stored left of column j, so the
            // factors stay those of the permuted matrix.
            for (int k = 0; k < n; ++k)
                std::swap(a[pivotRow * n + k], a[j * n + k]);
            std::swap(scale[static_cast<size_t>(pivotRow)], scale[static_cast<size_t>(j)]);
            d = -d;
        }
        index[j] = static_cast<short>(pivotRow);
        if (a[j * n + j] == 0.0)
            a[j * n + j] = kTinyPivot;
        if (j != n - 1) {
            // Dividing by the pivot gives the lower factor a diagonal of ones, which is not
            // stored; the diagonal of a belongs to the upper factor.
            const double factor = 1.0 / Biased(a[j * n + j]);
            for (int i = j + 1; i < n; ++i)
                a[i * n + j] *= factor;
        }
    }
}

void LuBackSubstitute(const double* a, short n, const short* index, double* b)
{
    // Forward substitution; first is the first non-zero element of b once permuted.
    int first = -1;
    for (int i = 0; i < n; ++i) {
        // The swaps are replayed one by one, so index is not a permutation table. With index {1,
        // 1} and b = (3, 5), step 0 makes b (5, 3) and step 1 swaps row 1 with itself.
        const int row = index[i];
        KX_ASSERT(row >= 0 && row < n, return);
        double sum = b[row];
        b[row] = b[i];
        if (first >= 0) {
            for (int j = first; j < i; ++j)
                sum -= a[i * n + j] * b[j];
        } else if (sum != 0.0) {
            first = i;
        }
        b[i] = sum;
    }
    for (int i = n - 1; i >= 0; --i) {
        double sum = b[i];
        for (int j = i + 1; j < n; ++j)
            sum -= a[i * n + j] * b[j];
        b[i] = sum / Biased(a[i * n + i]);
    }
}

double MatInverse(double* out, double* a, short n)
{
    if (n <= 0)
        return 0.0;
    // Restoring a at the end would overwrite the inverse if both were one array.
    KX_ASSERT(out != a, return 0.0);
    const size_t count = static_cast<size_t>(n) * static_cast<size_t>(n);
    const std::vector<double> original(a, a + count);
    std::vector<short> index(static_cast<size_t>(n));
    double d = 1.0;
    LuDecompose(a, n, d, index.data());
    // The product uses the stored diagonal without the bias. For rows (0, 1) and (1, 0) the one
    // swap gives d = -1 and the diagonal is 1, 1, hence -1.
    double determinant = d;
    for (int i = 0; i < n; ++i)
        determinant *= a[i * n + i];
    std::vector<double> column(static_cast<size_t>(n));
    for (int k = 0; k < n; ++k) {
        std::fill(column.begin(), column.end(), 0.0);
        column[static_cast<size_t>(k)] = 1.0;
        LuBackSubstitute(a, n, index.data(), column.data());
        for (int i = 0; i < n; ++i)
            out[i * n + k] = column[static_cast<size_t>(i)];
    }
    std::copy(original.begin(), original.end(), a);
    return determinant;
}

void MatTranspose(double* dst, const double* src, short rows, short cols)
{
    KX_ASSERT(dst != src, return);
    for (int i = 0; i < rows; ++i)
        for (int j = 0; j < cols; ++j)
            dst[j * rows + i] = src[i * cols + j];
}
