#include "model/householder_qr.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace {

// Widths with a kernel of their own, unrolled by the compiler; wider matrices take the loop.
constexpr int kUnrolledWidths = 8;

template <int N>
int Width(int cols)
{
    return N > 0 ? N : cols;
}

// One row of a sweep: the reflector of column pivot applied (row += coef[j] v, coef 0 at and
// before the pivot), then the products of the row's entry in column next with every entry.
template <int N, bool Reflect>
inline void SweepRow(double* row, int cols, int pivot, const double* coef, int next, double* sums)
{
    const int n = Width<N>(cols);
    if constexpr (Reflect) {
        const double v = row[pivot];
        for (int j = 0; j < n; ++j)
            row[j] += coef[j] * v;
    }
    const double p = row[next];
    for (int j = 0; j < n; ++j)
        sums[j] += p * row[j];
}

// One pass over the rows from next on: applies the reflector of column pivot (if Reflect) and
// sums column next's products with every column over the rows below next. Alternate rows add
// into two sets of sums, so that the additions do not wait on each other.
template <int N, bool Reflect>
void Sweep(double* a, int rows, int cols, int pivot, const double* coef, int next, double* sums)
{
    const int n = Width<N>(cols);
    // Local copies: the compiler need not read the coefficients again after each store.
    double local[3][N > 0 ? N : 1] = {};
    std::vector<double> wide;
    double* even = local[0];
    double* odd = local[1];
    double* c = local[2];
    if constexpr (N == 0) {
        wide.assign(3 * static_cast<size_t>(n), 0.0);
        even = wide.data();
        odd = wide.data() + n;
        c = wide.data() + 2 * static_cast<ptrdiff_t>(n);
    }
    for (int j = 0; j < n; ++j)
        c[j] = coef[j];
    coef = c;
    if constexpr (Reflect) {
        double* row = a + static_cast<ptrdiff_t>(next) * n;
        const double v = row[pivot];
        for (int j = 0; j < n; ++j)
            row[j] += coef[j] * v;
    }
    int k = next + 1;
    for (; k + 1 < rows; k += 2) {
        SweepRow<N, Reflect>(a + static_cast<ptrdiff_t>(k) * n, n, pivot, coef, next, even);
        SweepRow<N, Reflect>(a + static_cast<ptrdiff_t>(k + 1) * n, n, pivot, coef, next, odd);
    }
    if (k < rows)
        SweepRow<N, Reflect>(a + static_cast<ptrdiff_t>(k) * n, n, pivot, coef, next, even);
    for (int j = 0; j < n; ++j)
        sums[j] = even[j] + odd[j];
}

template <int N>
void SweepOf(double* a, int rows, int cols, int pivot, const double* coef, int next, double* sums)
{
    if (pivot < 0)
        Sweep<N, false>(a, rows, cols, pivot, coef, next, sums);
    else
        Sweep<N, true>(a, rows, cols, pivot, coef, next, sums);
}

void SweepAnyWidth(double* a, int rows, int cols, int pivot, const double* coef, int next, double* sums)
{
    switch (cols) {
    case 1: return SweepOf<1>(a, rows, cols, pivot, coef, next, sums);
    case 2: return SweepOf<2>(a, rows, cols, pivot, coef, next, sums);
    case 3: return SweepOf<3>(a, rows, cols, pivot, coef, next, sums);
    case 4: return SweepOf<4>(a, rows, cols, pivot, coef, next, sums);
    case 5: return SweepOf<5>(a, rows, cols, pivot, coef, next, sums);
    case 6: return SweepOf<6>(a, rows, cols, pivot, coef, next, sums);
    case 7: return SweepOf<7>(a, rows, cols, pivot, coef, next, sums);
    case kUnrolledWidths: return SweepOf<kUnrolledWidths>(a, rows, cols, pivot, coef, next, sums);
    default: return SweepOf<0>(a, rows, cols, pivot, coef, next, sums);
    }
}

// Rows from first on become minus the row times m (cols x cols, row-major).
template <int N>
void TimesMinus(double* a, int rows, int cols, int first, const double* m)
{
    const int n = Width<N>(cols);
    double local[N > 0 ? N : 1];
    std::vector<double> wide;
    double* product = local;
    if constexpr (N == 0) {
        wide.resize(static_cast<size_t>(n));
        product = wide.data();
    }
    for (int k = first; k < rows; ++k) {
        double* row = a + static_cast<ptrdiff_t>(k) * n;
        for (int c = 0; c < n; ++c)
            product[c] = 0.0;
        for (int j = 0; j < n; ++j)
            for (int c = 0; c < n; ++c)
                product[c] -= row[j] * m[j * n + c];
        for (int c = 0; c < n; ++c)
            row[c] = product[c];
    }
}

void TimesMinusAnyWidth(double* a, int rows, int cols, int first, const double* m)
{
    switch (cols) {
    case 1: return TimesMinus<1>(a, rows, cols, first, m);
    case 2: return TimesMinus<2>(a, rows, cols, first, m);
    case 3: return TimesMinus<3>(a, rows, cols, first, m);
    case 4: return TimesMinus<4>(a, rows, cols, first, m);
    case 5: return TimesMinus<5>(a, rows, cols, first, m);
    case 6: return TimesMinus<6>(a, rows, cols, first, m);
    case 7: return TimesMinus<7>(a, rows, cols, first, m);
    case kUnrolledWidths: return TimesMinus<kUnrolledWidths>(a, rows, cols, first, m);
    default: return TimesMinus<0>(a, rows, cols, first, m);
    }
}

} // namespace

HouseholderReflectors FactorHouseholderQr(std::span<double> a, int rows, int cols)
{
    HouseholderReflectors q;
    if (cols < 1 || rows < cols || a.size() != static_cast<size_t>(rows) * static_cast<size_t>(cols))
        return q;
    const size_t n = static_cast<size_t>(cols);
    q.cols = cols;
    q.tau.assign(n, 0.0);
    q.vTop.assign(n, 0.0);
    q.t.assign(n * n, 0.0);
    std::vector<double> coef(n, 0.0);
    std::vector<double> sums(n, 0.0);
    std::vector<double> tColumn(n, 0.0);
    for (int next = 0; next < cols; ++next) {
        // Reflector next - 1 applied; column next's products over the rows below it summed.
        SweepAnyWidth(a.data(), rows, cols, next - 1, coef.data(), next, sums.data());
        double* row = a.data() + static_cast<size_t>(next) * n;
        const double f = row[next];
        const double s = sums[static_cast<size_t>(next)] + f * f;
        std::fill(coef.begin(), coef.end(), 0.0);
        if (!(s > 0.0))
            continue; // nothing left to reflect: H = I
        // H = I + v v-transposed / h with v = x - g e1 (Golub-Reinsch's signs).
        const double g = -std::copysign(std::sqrt(s), f);
        const double h = f * g - s;
        const double vTop = f - g;
        const double tau = -1.0 / h;
        q.tau[static_cast<size_t>(next)] = tau;
        q.vTop[static_cast<size_t>(next)] = vTop;
        row[next] = g;
        for (int j = next + 1; j < cols; ++j) {
            // v-transposed column j: the sum over the rows below, plus the leading entry's part.
            coef[static_cast<size_t>(j)] = (sums[static_cast<size_t>(j)] + vTop * row[j]) / h;
            row[j] += coef[static_cast<size_t>(j)] * vTop;
        }
        // T's column: -tau T (V-transposed v) over the earlier reflectors (Schreiber, Van Loan).
        for (int j = 0; j < next; ++j)
            tColumn[static_cast<size_t>(j)] = sums[static_cast<size_t>(j)] + row[j] * vTop;
        for (int i = 0; i < next; ++i) {
            double sum = 0.0;
            for (int j = i; j < next; ++j)
                sum += q.t[static_cast<size_t>(i) * n + static_cast<size_t>(j)] * tColumn[static_cast<size_t>(j)];
            q.t[static_cast<size_t>(i) * n + static_cast<size_t>(next)] = -tau * sum;
        }
        q.t[static_cast<size_t>(next) * n + static_cast<size_t>(next)] = tau;
    }
    return q;
}

void MultiplyByQ(std::span<double> a, int rows, const HouseholderReflectors& q, std::span<const double> y)
{
    const int cols = q.cols;
    const size_t n = static_cast<size_t>(cols);
    if (cols < 1 || rows < cols || a.size() != static_cast<size_t>(rows) * n || y.size() != n * n)
        return;
    // V's first n rows: v_j is vTop[j] on the diagonal, the stored column below, 0 above.
    std::vector<double> vHead(n * n, 0.0);
    for (size_t k = 0; k < n; ++k) {
        for (size_t j = 0; j < k; ++j)
            vHead[k * n + j] = a[k * n + j];
        vHead[k * n + k] = q.vTop[k];
    }
    // Q [y; 0] = [y; 0] - V M with M = T (V-transposed [y; 0]) = T (vHead-transposed y).
    std::vector<double> w(n * n, 0.0);
    for (size_t j = 0; j < n; ++j)
        for (size_t c = 0; c < n; ++c) {
            double sum = 0.0;
            for (size_t k = j; k < n; ++k)
                sum += vHead[k * n + j] * y[k * n + c];
            w[j * n + c] = sum;
        }
    std::vector<double> m(n * n, 0.0);
    for (size_t j = 0; j < n; ++j)
        for (size_t c = 0; c < n; ++c) {
            double sum = 0.0;
            for (size_t l = j; l < n; ++l)
                sum += q.t[j * n + l] * w[l * n + c];
            m[j * n + c] = sum;
        }
    for (size_t k = 0; k < n; ++k)
        for (size_t c = 0; c < n; ++c) {
            double sum = 0.0;
            for (size_t j = 0; j <= k; ++j)
                sum += vHead[k * n + j] * m[j * n + c];
            a[k * n + c] = y[k * n + c] - sum;
        }
    TimesMinusAnyWidth(a.data(), rows, cols, cols, m.data());
}
