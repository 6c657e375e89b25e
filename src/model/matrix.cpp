#include "model/matrix.h"

#include "model/householder_qr.h"
#include "platform/soft_assert.h"

#include <algorithm>
#include <cmath>
#include <span>

namespace {

// A value counts as non-zero above this magnitude in the decomposition.
constexpr double kNonZero = 1e-9;
// Singular values at or below this are dropped from the pseudo-inverse.
constexpr double kSingularCut = 1e-6;
constexpr int kMaxSweeps = 100;
// Rows per column from which the SVD first compresses the rows below the first n: one QR
// pass per column, then n x n work per step instead of passes along the long columns.
constexpr int kCompressFromRowsPerColumn = 2;

bool IsNonZero(double v) { return std::fabs(v) > kNonZero; }

// Negligible against the norm of the bidiagonal form.
bool IsNegligible(double v, double anorm) { return std::fabs((std::fabs(v) + anorm) - anorm) < kNonZero; }

double WithSignOf(double magnitude, double sign) { return sign >= 0.0 ? std::fabs(magnitude) : -std::fabs(magnitude); }

double Hypot(double a, double b) { return std::sqrt(a * a + b * b); }

} // namespace

CMatrix::CMatrix(int rows, int cols)
{
    KX_ASSERT(rows >= 0 && cols >= 0, return);
    m_rows = rows;
    m_cols = cols;
    m_elements.assign(static_cast<size_t>(rows) * static_cast<size_t>(cols), 0.0);
}

CMatrix::CMatrix(double x, double y, double z) : m_rows(3), m_cols(1), m_elements{x, y, z} {}

CMatrix::CMatrix(const CMatrix& other)
    : CObject(other), m_rows(other.m_rows), m_cols(other.m_cols), m_elements(other.m_elements)
{
}

CMatrix& CMatrix::operator=(const CMatrix& other)
{
    if (this != &other) {
        m_rows = other.m_rows;
        m_cols = other.m_cols;
        m_elements = other.m_elements;
    }
    return *this;
}

CMatrix::~CMatrix()
{
    m_rows = 0;
    m_cols = 0;
}

double CMatrix::Get(int i, int j) const
{
    KX_ASSERT(Contains(i, j), return 0.0);
    return At(i, j);
}

void CMatrix::Set(int i, int j, double value)
{
    if (Contains(i, j))
        At(i, j) = value;
}

void CMatrix::Zero()
{
    std::fill(m_elements.begin(), m_elements.end(), 0.0);
}

CMatrix CMatrix::operator+(const CMatrix& other) const
{
    CMatrix sum(*this);
    KX_ASSERT(m_rows == other.m_rows && m_cols == other.m_cols, return sum);
    for (size_t k = 0; k < m_elements.size(); ++k)
        sum.m_elements[k] += other.m_elements[k];
    return sum;
}

CMatrix CMatrix::operator*(double s) const
{
    CMatrix product(*this);
    for (double& e : product.m_elements)
        e *= s;
    return product;
}

CMatrix ScalarTimesMatrix(double s, const CMatrix& m)
{
    return m * s;
}

CMatrix CMatrix::Multiply(const CMatrix& b) const
{
    CMatrix product(m_rows, b.m_cols);
    KX_ASSERT(m_cols == b.m_rows, return product);
    for (int i = 1; i <= m_rows; ++i) {
        for (int j = 1; j <= b.m_cols; ++j) {
            double sum = 0.0;
            for (int k = 1; k <= m_cols; ++k)
                sum += At(i, k) * b.At(k, j);
            product.At(i, j) = sum;
        }
    }
    return product;
}

CMatrix CMatrix::MulColumn(const CMatrix& v) const
{
    CMatrix product(m_rows, 1);
    KX_ASSERT(m_cols == v.m_rows && v.m_cols >= 1, return product);
    for (int i = 1; i <= m_rows; ++i) {
        double sum = 0.0;
        for (int k = 1; k <= m_cols; ++k)
            sum += At(i, k) * v.At(k, 1);
        product.At(i, 1) = sum;
    }
    return product;
}

CMatrix CMatrix::Transpose() const
{
    CMatrix t(m_cols, m_rows);
    for (int i = 1; i <= m_rows; ++i)
        for (int j = 1; j <= m_cols; ++j)
            t.At(j, i) = At(i, j);
    return t;
}

bool CMatrix::ColumnSumSqExceeds(double limit) const
{
    double sum = 0.0;
    for (int i = 1; i <= m_rows && m_cols >= 1; ++i)
        sum += At(i, 1) * At(i, 1);
    return sum > limit;
}

double CMatrix::ColumnRange(double& minValue, double& maxValue) const
{
    if (m_rows < 1 || m_cols < 1)
        return 0.0;
    minValue = maxValue = At(1, 1);
    double sum = 0.0;
    for (int i = 1; i <= m_rows; ++i) {
        const double v = At(i, 1);
        minValue = std::min(minValue, v);
        maxValue = std::max(maxValue, v);
        sum += v * v;
    }
    return sum;
}

CMatrix CMatrix::CenterPoints(CMatrix& centroid) const
{
    CMatrix centred(m_rows, 3);
    KX_ASSERT(m_cols == 3 && m_rows >= 1, return centred);
    for (int c = 1; c <= 3; ++c) {
        double sum = 0.0;
        for (int i = 1; i <= m_rows; ++i)
            sum += At(i, c);
        const double mean = sum / m_rows;
        centroid.Set(c, 1, mean);
        for (int i = 1; i <= m_rows; ++i)
            centred.At(i, c) = At(i, c) - mean;
    }
    return centred;
}

CMatrix CMatrix::RotationFromVector(CMatrix& rx) const
{
    CMatrix ry(3, 3);
    KX_ASSERT(m_rows == 3 && m_cols >= 1, return ry);
    KX_ASSERT(rx.GetRows() == 3 && rx.GetCols() == 3, return ry);
    const double x = At(1, 1), y = At(2, 1), z = At(3, 1);
    rx.Zero();
    if (std::fabs(y) < 1e-9 && std::fabs(z) < 1e-9) {
        // Already on the X axis: no turn about X, a quarter turn about Y.
        rx.Set(1, 1, 1.0);
        rx.Set(2, 2, 1.0);
        rx.Set(3, 3, 1.0);
        ry.At(1, 3) = -1.0;
        ry.At(2, 2) = 1.0;
        ry.At(3, 1) = 1.0;
        return ry;
    }
    const double f = std::sqrt(y * y + z * z);
    const double r = std::sqrt(x * x + f * f);
    const double c1 = z / f, s1 = -y / f;
    const double c2 = f / r, s2 = -x / r;
    // Turn about X brings v into the XZ plane, then about Y onto the Z axis.
    rx.Set(1, 1, 1.0);
    rx.Set(2, 2, c1);
    rx.Set(2, 3, s1);
    rx.Set(3, 2, -s1);
    rx.Set(3, 3, c1);
    ry.At(1, 1) = c2;
    ry.At(1, 3) = s2;
    ry.At(2, 2) = 1.0;
    ry.At(3, 1) = -s2;
    ry.At(3, 3) = c2;
    return ry;
}

CMatrix CMatrix::Svd(CMatrix& wOut)
{
    const int m = m_rows;
    const int n = m_cols;
    if (m < n) {
        DebugTrace("SVDCMP: You must augment A with extra zero rows");
        CMatrix padded(n, n);
        for (int i = 1; i <= m; ++i)
            for (int j = 1; j <= n; ++j)
                padded.At(i, j) = At(i, j);
        CMatrix v = padded.Svd(wOut);
        for (int i = 1; i <= m; ++i)
            for (int j = 1; j <= n; ++j)
                At(i, j) = padded.At(i, j);
        return v;
    }
    if (n >= 1 && m >= kCompressFromRowsPerColumn * n)
        return SvdOfCompressed(wOut);
    return GolubReinsch(wOut);
}

CMatrix CMatrix::SvdOfCompressed(CMatrix& wOut)
{
    // The rows below the first n are turned by the Q of their own QR into n rows. The steps of
    // the method read the first n rows' entries and the columns' and rows' norms and products,
    // none of which the turn changes, so on [first n rows; R] they make the same reflections and
    // rotations as on the whole matrix, with n x n work per step instead of m x n. Only the sum
    // of magnitudes each column is scaled by sees other entries: rounding, and which nearly-zero
    // columns fall under the 1e-9 limit.
    const int n = m_cols;
    const int below = m_rows - n;
    const std::span<double> lower(m_elements.data() + static_cast<size_t>(n) * static_cast<size_t>(n),
                                  static_cast<size_t>(below) * static_cast<size_t>(n));
    const HouseholderReflectors q = FactorHouseholderQr(lower, below, n);
    CMatrix compressed(2 * n, n);
    std::copy_n(m_elements.begin(), static_cast<size_t>(n) * static_cast<size_t>(n), compressed.m_elements.begin());
    std::copy(q.r.begin(), q.r.end(), compressed.m_elements.begin() + static_cast<ptrdiff_t>(n) * n);
    CMatrix v = compressed.GolubReinsch(wOut);
    std::copy_n(compressed.m_elements.begin(), static_cast<size_t>(n) * static_cast<size_t>(n), m_elements.begin());
    // U's lower rows: Q times the compressed U's lower n rows.
    const std::span<const double> compressedU(compressed.m_elements);
    MultiplyByQ(lower, q, compressedU.subspan(static_cast<size_t>(n) * static_cast<size_t>(n)));
    return v;
}

CMatrix CMatrix::GolubReinsch(CMatrix& wOut)
{
    const int m = m_rows;
    const int n = m_cols;
    CMatrix& a = *this;
    CMatrix v(n, n);
    std::vector<double> w(static_cast<size_t>(n) + 1, 0.0);
    std::vector<double> rv1(static_cast<size_t>(n) + 1, 0.0);
    double g = 0.0, scale = 0.0, anorm = 0.0;
    int l = 1;

    // Householder reduction to bidiagonal form: w the diagonal, rv1 the superdiagonal.
    for (int i = 1; i <= n; ++i) {
        l = i + 1;
        rv1[i] = scale * g;
        g = scale = 0.0;
        double s = 0.0;
        for (int k = i; k <= m; ++k)
            scale += std::fabs(a.At(k, i));
        if (IsNonZero(scale)) {
            for (int k = i; k <= m; ++k) {
                a.At(k, i) /= scale;
                s += a.At(k, i) * a.At(k, i);
            }
            double f = a.At(i, i);
            g = -WithSignOf(std::sqrt(s), f);
            const double h = f * g - s;
            a.At(i, i) = f - g;
            for (int j = l; j <= n; ++j) {
                s = 0.0;
                for (int k = i; k <= m; ++k)
                    s += a.At(k, i) * a.At(k, j);
                f = s / h;
                for (int k = i; k <= m; ++k)
                    a.At(k, j) += f * a.At(k, i);
            }
            for (int k = i; k <= m; ++k)
                a.At(k, i) *= scale;
        }
        w[i] = scale * g;

        g = s = scale = 0.0;
        if (i != n) {
            for (int k = l; k <= n; ++k)
                scale += std::fabs(a.At(i, k));
            if (IsNonZero(scale)) {
                for (int k = l; k <= n; ++k) {
                    a.At(i, k) /= scale;
                    s += a.At(i, k) * a.At(i, k);
                }
                const double f = a.At(i, l);
                g = -WithSignOf(std::sqrt(s), f);
                const double h = f * g - s;
                a.At(i, l) = f - g;
                for (int k = l; k <= n; ++k)
                    rv1[k] = a.At(i, k) / h;
                for (int j = l; j <= m; ++j) {
                    s = 0.0;
                    for (int k = l; k <= n; ++k)
                        s += a.At(j, k) * a.At(i, k);
                    for (int k = l; k <= n; ++k)
                        a.At(j, k) += s * rv1[k];
                }
                for (int k = l; k <= n; ++k)
                    a.At(i, k) *= scale;
            }
        }
        anorm = std::max(anorm, std::fabs(w[i]) + std::fabs(rv1[i]));
    }

    // Accumulation of the right-hand transformations into V.
    for (int i = n; i >= 1; --i) {
        if (i < n) {
            if (IsNonZero(g)) {
                // Double division avoids a possible underflow.
                for (int j = l; j <= n; ++j)
                    v.At(j, i) = (a.At(i, j) / a.At(i, l)) / g;
                for (int j = l; j <= n; ++j) {
                    double s = 0.0;
                    for (int k = l; k <= n; ++k)
                        s += a.At(i, k) * v.At(k, j);
                    for (int k = l; k <= n; ++k)
                        v.At(k, j) += s * v.At(k, i);
                }
            }
            for (int j = l; j <= n; ++j)
                v.At(i, j) = v.At(j, i) = 0.0;
        }
        v.At(i, i) = 1.0;
        g = rv1[i];
        l = i;
    }

    // Accumulation of the left-hand transformations: A becomes U.
    for (int i = n; i >= 1; --i) {
        l = i + 1;
        g = w[i];
        for (int j = l; j <= n; ++j)
            a.At(i, j) = 0.0;
        if (IsNonZero(g)) {
            g = 1.0 / g;
            for (int j = l; j <= n; ++j) {
                double s = 0.0;
                for (int k = l; k <= m; ++k)
                    s += a.At(k, i) * a.At(k, j);
                const double f = (s / a.At(i, i)) * g;
                for (int k = i; k <= m; ++k)
                    a.At(k, j) += f * a.At(k, i);
            }
            for (int j = i; j <= m; ++j)
                a.At(j, i) *= g;
        } else {
            for (int j = i; j <= m; ++j)
                a.At(j, i) = 0.0;
        }
        a.At(i, i) += 1.0;
    }

    // Diagonalisation of the bidiagonal form by implicit-shift QR, last value first.
    for (int k = n; k >= 1; --k) {
        for (int its = 1; its <= kMaxSweeps; ++its) {
            bool cancel = true;
            int nm = 0;
            for (l = k; l >= 1; --l) {
                nm = l - 1;
                // rv1[1] is always zero, so the search stops at l = 1 at the latest.
                if (IsNegligible(rv1[l], anorm)) {
                    cancel = false;
                    break;
                }
                if (IsNegligible(w[nm], anorm))
                    break;
            }
            if (cancel) {
                // w[nm] is negligible: rotate rv1[l..k] away.
                double c = 0.0, s = 1.0;
                for (int i = l; i <= k; ++i) {
                    const double f = s * rv1[i];
                    if (IsNegligible(f, anorm))
                        continue;
                    const double gg = w[i];
                    double h = Hypot(f, gg);
                    w[i] = h;
                    h = 1.0 / h;
                    c = gg * h;
                    s = -f * h;
                    for (int j = 1; j <= m; ++j) {
                        const double y = a.At(j, nm);
                        const double z = a.At(j, i);
                        a.At(j, nm) = y * c + z * s;
                        a.At(j, i) = z * c - y * s;
                    }
                }
            }
            double z = w[k];
            if (l == k) {
                // Converged: make the singular value non-negative.
                if (z < 0.0) {
                    w[k] = -z;
                    for (int j = 1; j <= n; ++j)
                        v.At(j, k) = -v.At(j, k);
                }
                break;
            }
            if (its == kMaxSweeps)
                DebugTrace("No convergence in SVDCMP iterations");
            // Shift from the bottom 2 x 2 minor.
            double x = w[l];
            nm = k - 1;
            double y = w[nm];
            g = rv1[nm];
            double h = rv1[k];
            double f = ((y - z) * (y + z) + (g - h) * (g + h)) / (2.0 * h * y);
            g = Hypot(f, 1.0);
            f = ((x - z) * (x + z) + h * ((y / (f + WithSignOf(g, f))) - h)) / x;
            // Next QR transformation.
            double c = 1.0, s = 1.0;
            for (int j = l; j <= nm; ++j) {
                const int i = j + 1;
                g = rv1[i];
                y = w[i];
                h = s * g;
                g = c * g;
                z = Hypot(f, h);
                rv1[j] = z;
                c = f / z;
                s = h / z;
                f = x * c + g * s;
                g = g * c - x * s;
                h = y * s;
                y *= c;
                for (int jj = 1; jj <= n; ++jj) {
                    const double vx = v.At(jj, j);
                    const double vz = v.At(jj, i);
                    v.At(jj, j) = vx * c + vz * s;
                    v.At(jj, i) = vz * c - vx * s;
                }
                z = Hypot(f, h);
                w[j] = z;
                // Rotation can be arbitrary when z is zero.
                if (IsNonZero(z)) {
                    z = 1.0 / z;
                    c = f * z;
                    s = h * z;
                }
                f = c * g + s * y;
                x = c * y - s * g;
                for (int jj = 1; jj <= m; ++jj) {
                    const double ay = a.At(jj, j);
                    const double az = a.At(jj, i);
                    a.At(jj, j) = ay * c + az * s;
                    a.At(jj, i) = az * c - ay * s;
                }
            }
            rv1[l] = 0.0;
            rv1[k] = f;
            w[k] = x;
        }
    }

    for (int i = 1; i <= n; ++i)
        wOut.Set(i, 1, w[i]);
    return v;
}

CMatrix CMatrix::SolveLeastSquares(const CMatrix& b)
{
    const int n = m_cols;
    CMatrix x(n, 1);
    KX_ASSERT(b.GetRows() == m_rows && b.GetCols() >= 1, return x);
    CMatrix w(n, 1);
    const CMatrix v = Svd(w);
    CMatrix wInv(n, n);
    for (int i = 1; i <= n; ++i)
        if (std::fabs(w.At(i, 1)) > kSingularCut)
            wInv.At(i, i) = 1.0 / w.At(i, 1);
    // U-transposed b read off U in place, row by row, each sum in ascending k as a product
    // with the transpose would take it; then x = (V Winv) (U-transposed b), in that grouping.
    CMatrix utb(n, 1);
    for (int k = 1; k <= m_rows; ++k) {
        const double bk = b.At(k, 1);
        for (int i = 1; i <= n; ++i)
            utb.At(i, 1) += At(k, i) * bk;
    }
    return v.Multiply(wInv).Multiply(utb);
}
