#include "model/householder_qr.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

namespace {

// While factored, the rows are kept in panels of kLanes rows, each column's kLanes entries side
// by side, so that one column of a panel is a short vector; rows after the last whole panel
// stay as they were.
constexpr int kLanes = 4;
// Widths with kernels of their own, unrolled by the compiler; wider matrices take the loops.
constexpr int kUnrolledWidths = 8;

// Two of a panel column's entries, worked on together (an SSE2 register).
typedef double Pair __attribute__((vector_size(2 * sizeof(double))));
constexpr int kPairs = kLanes / 2;
static_assert(kLanes == 2 * kPairs);

inline Pair Load(const double* p)
{
    Pair v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

inline void Store(double* p, Pair v)
{
    std::memcpy(p, &v, sizeof v);
}

template <int N>
int Width(int cols)
{
    return N > 0 ? N : cols;
}

// Row k's entries, j-th at first[j * stride].
struct RowView {
    double* first;
    ptrdiff_t stride;
    double& operator[](int j) const { return first[j * stride]; }
};

class Panels {
public:
    Panels(double* a, int rows, int cols) : m_a(a), m_rows(rows), m_cols(cols), m_count(rows / kLanes) {}

    [[nodiscard]] int Rows() const { return m_rows; }
    [[nodiscard]] int Count() const { return m_count; }
    [[nodiscard]] double* Panel(int p) const { return m_a + static_cast<ptrdiff_t>(p) * kLanes * m_cols; }
    [[nodiscard]] RowView Row(int k) const
    {
        if (k < m_count * kLanes)
            return {Panel(k / kLanes) + k % kLanes, kLanes};
        return {m_a + static_cast<ptrdiff_t>(k) * m_cols, 1};
    }

private:
    double* m_a;
    int m_rows;
    int m_cols;
    int m_count;
};

// Scratch of the sweeps: fixed arrays for the unrolled widths, the heap for the others.
template <int N>
struct Scratch {
    explicit Scratch(int) {}
    double coef[N];
    Pair sums[N * kPairs] = {};
    double panel[N * kLanes];
};

template <>
struct Scratch<0> {
    explicit Scratch(int cols)
        : coefStore(static_cast<size_t>(cols)), sumStore(static_cast<size_t>(cols) * kPairs, Pair{}),
          panelStore(static_cast<size_t>(cols) * kLanes)
    {
    }
    std::vector<double> coefStore;
    std::vector<Pair> sumStore;
    std::vector<double> panelStore;
    double* coef = coefStore.data();
    Pair* sums = sumStore.data();
    double* panel = panelStore.data();
};

// One row outside the panels' vectors: the reflector of column pivot applied (coef from
// pivot + 1 on), then column next's products with every column added to lane 0 of the sums.
template <int N, bool Reflect>
void SweepRow(RowView row, int cols, int pivot, const double* __restrict coef, int next, Pair* __restrict sums)
{
    const int n = Width<N>(cols);
    if constexpr (Reflect) {
        const double v = row[pivot];
        for (int j = pivot + 1; j < n; ++j)
            row[j] += coef[j] * v;
    }
    const double x = row[next];
    for (int j = 0; j < n; ++j)
        sums[j * kPairs][0] += x * row[j];
}

// Turns a panel's kLanes rows (row-major) into its columns' vectors.
inline void Arrange(double* __restrict p, int cols, double* __restrict scratch)
{
    std::copy_n(p, cols * kLanes, scratch);
    for (int l = 0; l < kLanes; ++l)
        for (int j = 0; j < cols; ++j)
            p[j * kLanes + l] = scratch[l * cols + j];
}

// The same on a whole panel, its kLanes rows side by side, arranged first on the first pass.
template <int N, bool Reflect, bool Arranging>
void SweepPanel(double* __restrict p, int cols, int pivot, const double* __restrict coef, int next,
                Pair* __restrict sums, double* __restrict scratch)
{
    const int n = Width<N>(cols);
    if constexpr (Arranging)
        Arrange(p, n, scratch);
    for (int h = 0; h < kPairs; ++h) {
        const int lane = 2 * h;
        if constexpr (Reflect) {
            const Pair v = Load(p + pivot * kLanes + lane);
            for (int j = pivot + 1; j < n; ++j)
                Store(p + j * kLanes + lane, Load(p + j * kLanes + lane) + coef[j] * v);
        }
        const Pair x = Load(p + next * kLanes + lane);
        for (int j = 0; j < n; ++j)
            sums[j * kPairs + h] += x * Load(p + j * kLanes + lane);
    }
}

// One pass over the rows below next: applies the reflector of column pivot (if Reflect) and
// sums column next's products with every column. Row next itself is reflected, not summed.
// The first pass (no reflector) arranges the panels as it goes.
template <int N, bool Reflect>
void Sweep(const Panels& a, int cols, int pivot, const double* coef, int next, double* sums)
{
    const int n = Width<N>(cols);
    Scratch<N> s(cols);
    std::copy_n(coef, n, s.coef); // the compiler need not read them again after each store
    if constexpr (!Reflect) {
        if (a.Count() > 0)
            Arrange(a.Panel(0), n, s.panel); // its rows below next are read one at a time
    } else {
        const RowView row = a.Row(next);
        const double v = row[pivot];
        for (int j = pivot + 1; j < n; ++j)
            row[j] += s.coef[j] * v;
    }
    int k = next + 1;
    const int firstPanel = std::min((k + kLanes - 1) / kLanes, a.Count());
    for (; k < std::min(firstPanel * kLanes, a.Rows()); ++k)
        SweepRow<N, Reflect>(a.Row(k), n, pivot, s.coef, next, s.sums);
    for (int p = firstPanel; p < a.Count(); ++p)
        SweepPanel<N, Reflect, !Reflect>(a.Panel(p), n, pivot, s.coef, next, s.sums, s.panel);
    for (k = std::max(k, a.Count() * kLanes); k < a.Rows(); ++k)
        SweepRow<N, Reflect>(a.Row(k), n, pivot, s.coef, next, s.sums);
    for (int j = 0; j < n; ++j) {
        const Pair* lanes = s.sums + j * kPairs;
        sums[j] = (lanes[0][0] + lanes[0][1]) + (lanes[1][0] + lanes[1][1]);
    }
}

template <int N>
void SweepOf(const Panels& a, int cols, int pivot, const double* coef, int next, double* sums)
{
    if (pivot < 0)
        Sweep<N, false>(a, cols, pivot, coef, next, sums);
    else
        Sweep<N, true>(a, cols, pivot, coef, next, sums);
}

void SweepAnyWidth(const Panels& a, int cols, int pivot, const double* coef, int next, double* sums)
{
    switch (cols) {
    case 1: return SweepOf<1>(a, cols, pivot, coef, next, sums);
    case 2: return SweepOf<2>(a, cols, pivot, coef, next, sums);
    case 3: return SweepOf<3>(a, cols, pivot, coef, next, sums);
    case 4: return SweepOf<4>(a, cols, pivot, coef, next, sums);
    case 5: return SweepOf<5>(a, cols, pivot, coef, next, sums);
    case 6: return SweepOf<6>(a, cols, pivot, coef, next, sums);
    case 7: return SweepOf<7>(a, cols, pivot, coef, next, sums);
    case kUnrolledWidths: return SweepOf<kUnrolledWidths>(a, cols, pivot, coef, next, sums);
    default: return SweepOf<0>(a, cols, pivot, coef, next, sums);
    }
}

// The panels from first on become minus V's rows times m (cols x cols), written row-major.
template <int N>
void PanelsTimesMinus(const Panels& a, int cols, int first, const double* __restrict m)
{
    const int n = Width<N>(cols);
    Scratch<N> s(cols);
    Pair* __restrict product = s.sums;
    for (int p = first; p < a.Count(); ++p) {
        double* __restrict panel = a.Panel(p);
        for (int c = 0; c < n; ++c)
            for (int h = 0; h < kPairs; ++h) {
                Pair sum = {};
                for (int j = 0; j < n; ++j)
                    sum -= Load(panel + j * kLanes + 2 * h) * m[j * n + c];
                product[c * kPairs + h] = sum;
            }
        for (int l = 0; l < kLanes; ++l)
            for (int c = 0; c < n; ++c)
                panel[l * n + c] = product[c * kPairs + l / 2][l % 2];
    }
}

void PanelsTimesMinusAnyWidth(const Panels& a, int cols, int first, const double* m)
{
    switch (cols) {
    case 1: return PanelsTimesMinus<1>(a, cols, first, m);
    case 2: return PanelsTimesMinus<2>(a, cols, first, m);
    case 3: return PanelsTimesMinus<3>(a, cols, first, m);
    case 4: return PanelsTimesMinus<4>(a, cols, first, m);
    case 5: return PanelsTimesMinus<5>(a, cols, first, m);
    case 6: return PanelsTimesMinus<6>(a, cols, first, m);
    case 7: return PanelsTimesMinus<7>(a, cols, first, m);
    case kUnrolledWidths: return PanelsTimesMinus<kUnrolledWidths>(a, cols, first, m);
    default: return PanelsTimesMinus<0>(a, cols, first, m);
    }
}

} // namespace

HouseholderReflectors FactorHouseholderQr(std::span<double> a, int rows, int cols)
{
    HouseholderReflectors q;
    if (cols < 1 || rows < cols || a.size() != static_cast<size_t>(rows) * static_cast<size_t>(cols))
        return q;
    const size_t n = static_cast<size_t>(cols);
    q.rows = rows;
    q.cols = cols;
    q.tau.assign(n, 0.0);
    q.vTop.assign(n, 0.0);
    q.t.assign(n * n, 0.0);
    q.r.assign(n * n, 0.0);
    const Panels panels(a.data(), rows, cols);
    std::vector<double> coef(n, 0.0);
    std::vector<double> sums(n, 0.0);
    std::vector<double> tColumn(n, 0.0);
    for (int next = 0; next < cols; ++next) {
        // Reflector next - 1 applied; column next's products over the rows below it summed.
        SweepAnyWidth(panels, cols, next - 1, coef.data(), next, sums.data());
        const RowView row = panels.Row(next);
        const double f = row[next];
        const double s = sums[static_cast<size_t>(next)] + f * f;
        std::fill(coef.begin(), coef.end(), 0.0);
        if (s > 0.0) {
            // H = I + v v-transposed / h with v = x - g e1 (Golub-Reinsch's signs).
            const double g = -std::copysign(std::sqrt(s), f);
            const double h = f * g - s;
            const double vTop = f - g;
            const double tau = -1.0 / h;
            q.tau[static_cast<size_t>(next)] = tau;
            q.vTop[static_cast<size_t>(next)] = vTop;
            row[next] = g;
            // v-transposed column j: the sum over the rows below, plus the leading entry's part;
            // row next takes its share of the reflection here, the rows below in the next pass.
            for (int j = next + 1; j < cols; ++j) {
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
        for (int j = next; j < cols; ++j)
            q.r[static_cast<size_t>(next) * n + static_cast<size_t>(j)] = row[j];
    }
    return q;
}

void MultiplyByQ(std::span<double> a, const HouseholderReflectors& q, std::span<const double> y)
{
    const int rows = q.rows;
    const int cols = q.cols;
    const size_t n = static_cast<size_t>(cols);
    if (cols < 1 || a.size() != static_cast<size_t>(rows) * n || y.size() != n * n)
        return;
    const Panels panels(a.data(), rows, cols);
    // Row k of V: v_j's entry for every j, vTop[k] on the diagonal and 0 after it for k < n.
    auto vRow = [&](int k, double* out) {
        const RowView row = panels.Row(k);
        for (int j = 0; j < cols; ++j)
            out[j] = j < k ? row[j] : (j == k ? q.vTop[static_cast<size_t>(j)] : 0.0);
    };
    std::vector<double> vHead(n * n, 0.0);
    for (int k = 0; k < cols; ++k)
        vRow(k, vHead.data() + static_cast<size_t>(k) * n);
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
    // Row k of the product into out (row-major).
    std::vector<double> v(n);
    auto productRow = [&](int k, double* out) {
        vRow(k, v.data());
        for (size_t c = 0; c < n; ++c) {
            double sum = 0.0;
            for (size_t j = 0; j < n; ++j)
                sum += v[j] * m[j * n + c];
            out[c] = (k < cols ? y[static_cast<size_t>(k) * n + c] : 0.0) - sum;
        }
    };
    // The panels holding the first n rows one row at a time, into a copy written back last (they
    // are read in the panels' layout); the other panels by the kernel; the rows after the last
    // panel one at a time in place.
    const int firstPanel = std::min((cols + kLanes - 1) / kLanes, panels.Count());
    const int headRows = firstPanel * kLanes;
    std::vector<double> head(static_cast<size_t>(headRows) * n);
    for (int k = 0; k < headRows; ++k)
        productRow(k, head.data() + static_cast<size_t>(k) * n);
    PanelsTimesMinusAnyWidth(panels, cols, firstPanel, m.data());
    std::vector<double> tail(n);
    for (int k = panels.Count() * kLanes; k < rows; ++k) {
        productRow(k, tail.data());
        std::copy(tail.begin(), tail.end(), a.begin() + static_cast<ptrdiff_t>(k) * cols);
    }
    std::copy(head.begin(), head.end(), a.begin());
}
