/*
 * Keeps a matrix in one row-major block; the base only shifts the indices callers use, while the
 * arithmetic loops run over 0-based offsets. Solving takes two steps in a fixed order: a
 * decomposition overwrites the matrix with its L and U factors and fills an index vector, then
 * BackSubstitute reads both, once per right-hand side. Inverse runs the same two steps on a copy
 * of itself. Shape and range mistakes go through KX_ASSERT, whose second argument is the fallback:
 * a zero, empty or unchanged result, or -1 from the decompositions.
 */
#include "geometry/fit/fit_matrix.h"

#include "geometry/fit/fit_vector.h"
#include "model/hit_tp.h"
#include "platform/ob_list.h"
#include "platform/soft_assert.h"

#include <algorithm>
#include <cmath>

namespace {
// Target of the reference returned for an out-of-range write. It is shared by all matrices and
// reset to 0 on each such access, so an earlier stray write is not read back.
double g_scratch = 0.0;

// A pivot smaller than this share of its row's largest element is treated as zero by
// DecomposeStrict: about 13 of the 16 digits have cancelled.
constexpr double kStrictPivot = 1e-13;
} // namespace

// Negative sizes are clamped in the initialisers because the storage is allocated before the body
// runs; a negative int cast to size_t would ask for an enormous block. m_elements is sized from
// m_rows and m_cols, so it must stay declared after them.
CFitMatrix::CFitMatrix(int rows, int cols, int base)
    : m_rows(rows > 0 ? rows : 0), m_cols(cols > 0 ? cols : 0), m_base(base),
      m_elements(static_cast<size_t>(m_rows) * static_cast<size_t>(m_cols), 0.0)
{
    KX_ASSERT(rows >= 0 && cols >= 0, );
}

CFitMatrix::CFitMatrix(const CFitVector& row)
    : m_rows(1), m_cols(row.Size()), m_base(row.Base()), m_elements(row.Data(), row.Data() + row.Size())
{
}

// m_rows grows with each appended hit, which keeps the storage at exactly m_rows * 3 elements.
CFitMatrix::CFitMatrix(const CObList* hits, int base) : m_rows(0), m_cols(3), m_base(base)
{
    if (!hits)
        return;
    m_elements.reserve(static_cast<size_t>(hits->GetCount()) * 3);
    for (POSITION pos = hits->GetHeadPosition(); pos;) {
        // The cast is unchecked: the list must hold nothing but non-null hit_tp pointers.
        const auto* hit = static_cast<const hit_tp*>(hits->GetNext(pos));
        m_elements.insert(m_elements.end(), hit->m_position, hit->m_position + 3);
        ++m_rows;
    }
}

CFitMatrix::CFitMatrix(std::span<const Vec3> points, int base)
    : m_rows(static_cast<int>(points.size())), m_cols(3), m_base(base)
{
    m_elements.reserve(points.size() * 3);
    for (const Vec3& p : points)
        m_elements.insert(m_elements.end(), {p.x, p.y, p.z});
}

CFitMatrix::~CFitMatrix() = default;

double CFitMatrix::operator()(int i, int j) const
{
    KX_ASSERT(Contains(i, j), return 0.0);
    return At(i, j);
}

double& CFitMatrix::operator()(int i, int j)
{
    // Both indices are checked, not the resulting offset, because a wrong pair can still land
    // inside the block. In a 2 x 2 matrix of base 1, (0, 5) gives offset (0 - 1) * 2 + (5 - 1) =
    // 2, which is element (2, 1).
    KX_ASSERT(Contains(i, j), g_scratch = 0.0; return g_scratch);
    return At(i, j);
}

CFitVector CFitMatrix::Row(int i, int from, int to) const
{
    if (from == -1)
        from = m_base;
    if (to == -1)
        to = m_base + m_cols - 1;
    // Both ends inside the bounds mean everything between them is inside too, so the loop can use
    // the unchecked At. The order test keeps the vector size below from being zero or negative.
    KX_ASSERT(from <= to && Contains(i, from) && Contains(i, to), return CFitVector(0, m_base));
    CFitVector v(to - from + 1, m_base);
    // Column from lands in the first element, so the result is numbered from the base again and
    // not from the original column.
    for (int j = from; j <= to; ++j)
        v.Data()[j - from] = At(i, j);
    return v;
}

CFitVector CFitMatrix::Column(int j, int from, int to) const
{
    if (from == -1)
        from = m_base;
    if (to == -1)
        to = m_base + m_rows - 1;
    KX_ASSERT(from <= to && Contains(from, j) && Contains(to, j), return CFitVector(0, m_base));
    CFitVector v(to - from + 1, m_base);
    for (int i = from; i <= to; ++i)
        v.Data()[i - from] = At(i, j);
    return v;
}

void CFitMatrix::SetRow(int i, int from, int to, const CFitVector& v)
{
    if (from == -1)
        from = m_base;
    // The default end is counted from the base, not from the given start: a vector of 2 in a
    // matrix of base 1 ends at column 2.
    if (to == -1)
        to = m_base + v.Size() - 1;
    KX_ASSERT(from <= to && Contains(i, from) && Contains(i, to), return);
    // A vector longer than the range is accepted and its tail ignored; a shorter one would be read
    // past its end, so nothing is written.
    KX_ASSERT(v.Size() >= to - from + 1, return);
    for (int j = from; j <= to; ++j)
        At(i, j) = v.Data()[j - from];
}

void CFitMatrix::SetColumn(int j, int from, int to, const CFitVector& v)
{
    if (from == -1)
        from = m_base;
    if (to == -1)
        to = m_base + v.Size() - 1;
    KX_ASSERT(from <= to && Contains(from, j) && Contains(to, j), return);
    KX_ASSERT(v.Size() >= to - from + 1, return);
    for (int i = from; i <= to; ++i)
        At(i, j) = v.Data()[i - from];
}

void CFitMatrix::SetBlock(int r0, int r1, int c0, int c1, const CFitMatrix& m)
{
    if (r0 == -1)
        r0 = m_base;
    // The default end is counted from r0, so a block placed at row 3 with 2 rows ends at row 4.
    if (r1 == -1)
        r1 = r0 + m.m_rows - 1;
    if (c0 == -1)
        c0 = m_base;
    if (c1 == -1)
        c1 = c0 + m.m_cols - 1;
    KX_ASSERT(r0 <= r1 && c0 <= c1 && Contains(r0, c0) && Contains(r1, c1), return);
    KX_ASSERT(m.m_rows >= r1 - r0 + 1 && m.m_cols >= c1 - c0 + 1, return);
    // The source is read by 0-based offset, so m may have a different base from this matrix.
    for (int i = r0; i <= r1; ++i)
        for (int j = c0; j <= c1; ++j)
            At(i, j) = m.m_elements[static_cast<size_t>((i - r0) * m.m_cols + (j - c0))];
}

CFitMatrix CFitMatrix::SubMatrix(int r0, int r1, int c0, int c1) const
{
    if (r0 == -1)
        r0 = m_base;
    if (r1 == -1)
        r1 = m_base + m_rows - 1;
    if (c0 == -1)
        c0 = m_base;
    if (c1 == -1)
        c1 = m_base + m_cols - 1;
    KX_ASSERT(r0 <= r1 && c0 <= c1 && Contains(r0, c0) && Contains(r1, c1), return CFitMatrix(0, 0, m_base));
    CFitMatrix result(r1 - r0 + 1, c1 - c0 + 1, m_base);
    for (int i = r0; i <= r1; ++i)
        for (int j = c0; j <= c1; ++j)
            result.m_elements[static_cast<size_t>((i - r0) * result.m_cols + (j - c0))] = At(i, j);
    return result;
}

// Starts from a copy and adds in place. The operands' bases are not compared, since equal shapes
// already make offset k the same position in both.
CFitMatrix CFitMatrix::operator+(const CFitMatrix& other) const
{
    CFitMatrix result(*this);
    result.m_base = 1;
    KX_ASSERT(other.m_rows == m_rows && other.m_cols == m_cols, return result);
    for (size_t k = 0; k < m_elements.size(); ++k)
        result.m_elements[k] += other.m_elements[k];
    return result;
}

CFitMatrix CFitMatrix::operator-(const CFitMatrix& other) const
{
    CFitMatrix result(*this);
    result.m_base = 1;
    KX_ASSERT(other.m_rows == m_rows && other.m_cols == m_cols, return result);
    for (size_t k = 0; k < m_elements.size(); ++k)
        result.m_elements[k] -= other.m_elements[k];
    return result;
}

CFitMatrix CFitMatrix::operator*(const CFitMatrix& other) const
{
    KX_ASSERT(m_base == other.m_base && m_cols == other.m_rows, return CFitMatrix(m_rows, other.m_cols, m_base));
    CFitMatrix result(m_rows, other.m_cols, m_base);
    // The loops run i, k, j so that the inner one walks along a row of other and a row of the
    // result, both contiguous. It accumulates, which relies on the constructor having zeroed the
    // result.
    for (int i = 0; i < m_rows; ++i)
        for (int k = 0; k < m_cols; ++k) {
            const double aik = m_elements[static_cast<size_t>(i * m_cols + k)];
            const double* bRow = &other.m_elements[static_cast<size_t>(k * other.m_cols)];
            double* rRow = &result.m_elements[static_cast<size_t>(i * other.m_cols)];
            for (int j = 0; j < other.m_cols; ++j)
                rRow[j] += aik * bRow[j];
        }
    return result;
}

CFitVector CFitMatrix::operator*(const CFitVector& v) const
{
    KX_ASSERT(m_base == v.Base() && m_cols == v.Size(), return CFitVector(m_rows, m_base));
    CFitVector result(m_rows, m_base);
    for (int i = 0; i < m_rows; ++i) {
        double sum = 0.0;
        for (int j = 0; j < m_cols; ++j)
            sum += m_elements[static_cast<size_t>(i * m_cols + j)] * v.Data()[j];
        result.Data()[i] = sum;
    }
    return result;
}

CFitMatrix CFitMatrix::operator/(double s) const
{
    CFitMatrix result(m_rows, m_cols, 1);
    if (s == 0.0)
        return result;
    for (size_t k = 0; k < m_elements.size(); ++k)
        result.m_elements[k] = m_elements[k] / s;
    return result;
}

CFitMatrix& CFitMatrix::operator+=(const CFitMatrix& other)
{
    KX_ASSERT(other.m_rows == m_rows && other.m_cols == m_cols, return *this);
    for (size_t k = 0; k < m_elements.size(); ++k)
        m_elements[k] += other.m_elements[k];
    return *this;
}

CFitMatrix& CFitMatrix::operator-=(const CFitMatrix& other)
{
    KX_ASSERT(other.m_rows == m_rows && other.m_cols == m_cols, return *this);
    for (size_t k = 0; k < m_elements.size(); ++k)
        m_elements[k] -= other.m_elements[k];
    return *this;
}

CFitMatrix& CFitMatrix::operator*=(double s)
{
    for (double& e : m_elements)
        e *= s;
    return *this;
}

CFitMatrix& CFitMatrix::operator/=(double s)
{
    if (s == 0.0)
        return *this;
    for (double& e : m_elements)
        e /= s;
    return *this;
}

void CFitMatrix::Fill(double value)
{
    for (double& e : m_elements)
        e = value;
}

CFitMatrix CFitMatrix::Transpose() const
{
    CFitMatrix result(m_cols, m_rows, m_base);
    for (int i = 0; i < m_rows; ++i)
        for (int j = 0; j < m_cols; ++j)
            result.m_elements[static_cast<size_t>(j * m_rows + i)] = m_elements[static_cast<size_t>(i * m_cols + j)];
    return result;
}

// Decomposes once and then solves for each column of the unit matrix, since A times column i of
// the inverse equals unit vector i.
CFitMatrix CFitMatrix::Inverse() const
{
    KX_ASSERT(m_rows == m_cols, return CFitMatrix(m_rows, m_cols, 1));
    const int n = m_rows;
    CFitMatrix lu(*this);
    // Changing the base only relabels the indices of the copy. It must match the base of index,
    // which the decomposition checks.
    lu.m_base = 1;
    CFitIntVector index(n, 1);
    double parity = 1.0;
    const int status = lu.Decompose(index, parity);
    KX_ASSERT(status == 0, return CFitMatrix(n, n, 1));
    CFitMatrix result(n, n, 1);
    for (int i = 1; i <= n; ++i) {
        CFitVector column(n, 1);
        column(i) = 1.0;
        lu.BackSubstitute(index, column);
        result.SetColumn(i, 1, n, column);
    }
    return result;
}

int CFitMatrix::Decompose(CFitIntVector& index, double& parity)
{
    return DecomposeImpl(index, parity, false);
}

int CFitMatrix::DecomposeStrict(CFitIntVector& index, double& parity)
{
    return DecomposeImpl(index, parity, true);
}

// Crout's method, column by column, in place: U ends up on and above the diagonal, and the
// multipliers of L below it, with L's unit diagonal implied. The factors belong to the matrix with
// its rows exchanged, so they are of use only together with index.
int CFitMatrix::DecomposeImpl(CFitIntVector& index, double& parity, bool strict)
{
    KX_ASSERT(m_rows == m_cols, return -1);
    KX_ASSERT(index.Size() == m_rows && index.Base() == m_base, return -1);
    const int n = m_rows;
    // Work with 0-based positions; the index vector receives base-relative row indices.
    auto a = [this](int i, int j) -> double& { return m_elements[static_cast<size_t>(i * m_cols + j)]; };
    std::vector<double> scale(static_cast<size_t>(n));
    parity = 1.0;
    // Each row's scale is the reciprocal of its largest element, so pivots are compared relative
    // to their own row. An all-zero row has no scale and returns here, before the matrix or index
    // is written.
    for (int i = 0; i < n; ++i) {
        double big = 0.0;
        for (int j = 0; j < n; ++j)
            big = std::max(big, std::fabs(a(i, j)));
        if (big == 0.0)
            return -1;
        scale[static_cast<size_t>(i)] = 1.0 / big;
    }
    for (int j = 0; j < n; ++j) {
        // Elements of U above the diagonal. Row i needs the finished a(k, j) of the rows above it,
        // so i must ascend.
        for (int i = 0; i < j; ++i) {
            double sum = a(i, j);
            for (int k = 0; k < i; ++k)
                sum -= a(i, k) * a(k, j);
            a(i, j) = sum;
        }
        double big = 0.0;
        int pivot = j;
        // Candidates for the pivot, left undivided until the best is known. With rows (0, 2, 1),
        // (1, 1, 1) and (2, 1, 3) the first column scales to 0, 1 and 2/3, so the second row wins
        // although the third holds the larger number.
        for (int i = j; i < n; ++i) {
            double sum = a(i, j);
            for (int k = 0; k < j; ++k)
                sum -= a(i, k) * a(k, j);
            a(i, j) = sum;
            const double scaled = scale[static_cast<size_t>(i)] * std::fabs(sum);
            // On a tie the later row wins; a column of zeros therefore picks the last row.
            if (scaled >= big) {
                big = scaled;
                pivot = i;
            }
        }
        if (pivot != j) {
            // Whole rows are exchanged, including the multipliers already stored on the left, so
            // that they stay with their row.
            for (int k = 0; k < n; ++k)
                std::swap(a(pivot, k), a(j, k));
            parity = -parity;
            // The displaced row takes its scale along. The pivot row's own scale is not needed
            // again.
            scale[static_cast<size_t>(pivot)] = scale[static_cast<size_t>(j)];
        }
        index(m_base + j) = m_base + pivot;
        // big is the pivot relative to its row's original largest element. By now the matrix and
        // index are partly overwritten.
        if (strict && big <= kStrictPivot)
            return -1;
        // Only an exact zero is replaced, which keeps the divisions here and in BackSubstitute
        // finite for a singular matrix.
        if (a(j, j) == 0.0)
            a(j, j) = 1.0e-20;
        if (j != n - 1) {
            const double inverse = 1.0 / a(j, j);
            for (int i = j + 1; i < n; ++i)
                a(i, j) *= inverse;
        }
    }
    return 0;
}

// Forward substitution through L, then back substitution through U, both overwriting b. The matrix
// and index are only read, so one decomposition serves many right-hand sides.
void CFitMatrix::BackSubstitute(const CFitIntVector& index, CFitVector& b) const
{
    KX_ASSERT(m_rows == m_cols && b.Size() == m_rows && index.Size() == m_rows && index.Base() == m_base, return);
    const int n = m_rows;
    double* x = b.Data();
    auto a = [this](int i, int j) { return m_elements[static_cast<size_t>(i * m_cols + j)]; };
    int first = -1; // first row with a non-zero right-hand side
    for (int i = 0; i < n; ++i) {
        const int p = index(m_base + i) - m_base;
        KX_ASSERT(p >= 0 && p < n, return);
        // Replays the row exchanges in the order they were made, one per step: the wanted element
        // is taken from p and the one it displaces moves there.
        double sum = x[p];
        x[p] = x[i];
        if (first >= 0) {
            // Leading zeros of the right-hand side contribute nothing, so the sum starts at the
            // first non-zero row. This saves work for the unit vectors of Inverse.
            for (int k = first; k < i; ++k)
                sum -= a(i, k) * x[k];
        } else if (sum != 0.0) {
            first = i;
        }
        x[i] = sum;
    }
    // Runs upwards from the last row because each unknown needs those after it. L's unit diagonal
    // needed no division above; U's diagonal does.
    for (int i = n - 1; i >= 0; --i) {
        double sum = x[i];
        for (int k = i + 1; k < n; ++k)
            sum -= a(i, k) * x[k];
        x[i] = sum / a(i, i);
    }
}

CFitMatrix operator*(double s, const CFitMatrix& m)
{
    CFitMatrix result(m.Rows(), m.Cols(), 1);
    const size_t count = static_cast<size_t>(m.Rows()) * static_cast<size_t>(m.Cols());
    for (size_t k = 0; k < count; ++k)
        result.Data()[k] = s * m.Data()[k];
    return result;
}
