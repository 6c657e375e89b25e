/*
 * Implements vector arithmetic, index searches and small matrix products over plain double arrays.
 * The elementwise loops compute dst[i] from index i alone, so they can run in place. A matrix
 * product still needs its sources after the first result element, so it builds the whole result in
 * CScratch and copies it out last. VecNorm and VecNormalize rest on VecDot, whose sum stays 0 when
 * n is not positive.
 */
#include "model/vector_math.h"

#include "platform/soft_assert.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace {

// Scratch space for products whose destination may be one of their sources.
class CScratch {
public:
    // Up to 16 doubles stay in the object and larger sizes go to the vector. Since m_data may
    // point into the object itself, instances serve as locals and are not copied.
    explicit CScratch(int size)
    {
        if (size > kInline) {
            m_heap.resize(static_cast<std::size_t>(size));
            m_data = m_heap.data();
        }
    }
    double* Data() { return m_data; }

private:
    static constexpr int kInline = 16;
    double m_inline[kInline];
    std::vector<double> m_heap;
    double* m_data = m_inline;
};

} // namespace

void VecZero(double* v, short n)
{
    for (short i = 0; i < n; ++i)
        v[i] = 0.0;
}

void VecCopy(double* dst, const double* src, short n)
{
    // Without the test, a negative n would turn into a huge size_t byte count. memmove, unlike
    // memcpy, permits overlap.
    if (n > 0)
        std::memmove(dst, src, sizeof(double) * static_cast<std::size_t>(n));
}

void VecSet2(double* v, double a, double b)
{
    v[0] = a;
    v[1] = b;
}

void VecSet3(double* v, double a, double b, double c)
{
    v[0] = a;
    v[1] = b;
    v[2] = c;
}

void VecSet4(double* v, double a, double b, double c, double d)
{
    v[0] = a;
    v[1] = b;
    v[2] = c;
    v[3] = d;
}

void VecGet3(double& x, double& y, double& z, const double* v)
{
    x = v[0];
    y = v[1];
    z = v[2];
}

// dst may be a or b itself, but not an array shifted against them: with dst = a + 1, each step
// would overwrite the element the next one reads.
void VecAdd(double* dst, const double* a, const double* b, short n)
{
    for (short i = 0; i < n; ++i)
        dst[i] = a[i] + b[i];
}

void VecSub(double* dst, const double* a, const double* b, short n)
{
    for (short i = 0; i < n; ++i)
        dst[i] = a[i] - b[i];
}

void VecScale(double* dst, double s, const double* src, short n)
{
    for (short i = 0; i < n; ++i)
        dst[i] = s * src[i];
}

void VecLinComb(double* dst, double a, const double* u, double b, const double* v, short n)
{
    for (short i = 0; i < n; ++i)
        dst[i] = a * u[i] + b * v[i];
}

double VecNorm(const double* v, short n)
{
    return std::sqrt(VecDot(v, v, n));
}

double VecDot(const double* a, const double* b, short n)
{
    double sum = 0.0;
    for (short i = 0; i < n; ++i)
        sum += a[i] * b[i];
    return sum;
}

void VecCross(double* dst, const double* a, const double* b, short n)
{
    if (n >= 3) {
        // Through locals, so that dst may also be a or b.
        const double x = a[1] * b[2] - a[2] * b[1];
        const double y = a[2] * b[0] - a[0] * b[2];
        const double z = a[0] * b[1] - a[1] * b[0];
        VecSet3(dst, x, y, z);
    } else if (n == 2) {
        dst[0] = a[0] * b[1] - a[1] * b[0];
    }
}

void VecNormalize(double* dst, const double* src, short n)
{
    // When n is not positive the length is 0 and VecZero writes nothing, so dst keeps its
    // contents.
    const double length = VecNorm(src, n);
    if (length == 0.0) {
        VecZero(dst, n);
        return;
    }
    VecScale(dst, 1.0 / length, src, n);
}

short VecMaxAbsIndex(const double* v, short n)
{
    // The strict comparison keeps the first of equal values: {1, -3, 3} gives 1.
    short best = 0;
    for (short i = 1; i < n; ++i)
        if (std::fabs(v[i]) > std::fabs(v[best]))
            best = i;
    return best;
}

short VecMinAbsIndex(const double* v, short n)
{
    short best = 0;
    for (short i = 1; i < n; ++i)
        if (std::fabs(v[i]) < std::fabs(v[best]))
            best = i;
    return best;
}

bool VecIsParallel(const double* a, const double* b, short n)
{
    KX_ASSERT(n >= 1 && n <= 3, return false);
    double ua[3];
    double ub[3];
    // All three components are read and normalised whatever n is; n limits only the flip and the
    // comparison.
    VecNormalize(ua, a, 3);
    VecNormalize(ub, b, 3);
    const short ia = VecMaxAbsIndex(ua, 3);
    const short ib = VecMaxAbsIndex(ub, 3);
    // Opposite senses are brought together here: for {1, 1, 0} and {-3, -3, 0} the leading
    // components are about 0.707 and -0.707, so ua is negated and then matches ub.
    if (ua[ia] * ub[ib] < 0.0)
        VecScale(ua, -1.0, ua, n);
    // The negated <= also rejects NaN differences, which a plain > would let through.
    for (short i = 0; i < n; ++i)
        if (!(std::fabs(ua[i] - ub[i]) <= 1e-5))
            return false;
    return true;
}

double PointDistance(const double* p, const double* q, short n)
{
    // x and y always count, whatever n says.
    const short count = n < 2 ? 2 : (n > 4 ? 4 : n);
    // With count held between 2 and 4, n = 1 still reads two elements of each point and n = 7
    // reads four.
    double sum = 0.0;
    for (short i = 0; i < count; ++i)
        sum += (p[i] - q[i]) * (p[i] - q[i]);
    return std::sqrt(sum);
}

void MatVecMul(double* out, const double* m, const double* v, short rows, short cols)
{
    if (rows <= 0)
        return;
    CScratch scratch(rows);
    double* t = scratch.Data();
    for (short i = 0; i < rows; ++i)
        t[i] = VecDot(m + i * cols, v, cols);
    VecCopy(out, t, rows);
}

void MatTransVecMul(double* out, const double* v, const double* mat, short n, short m)
{
    if (n <= 0)
        return;
    CScratch scratch(n);
    double* t = scratch.Data();
    // Column j of mat is walked with stride n, so no transposed copy is needed. Here n is the
    // column count and the length of out, while m is the row count and the length of v.
    for (short j = 0; j < n; ++j) {
        double sum = 0.0;
        for (short i = 0; i < m; ++i)
            sum += mat[i * n + j] * v[i];
        t[j] = sum;
    }
    VecCopy(out, t, n);
}

void MatMul(double* out, const double* a, const double* b, short n, short m)
{
    if (n <= 0)
        return;
    const int size = n * n;
    CScratch scratch(size);
    double* t = scratch.Data();
    for (short i = 0; i < n; ++i)
        for (short j = 0; j < n; ++j) {
            double sum = 0.0;
            for (short k = 0; k < m; ++k)
                sum += a[i * m + k] * b[k * n + j];
            t[i * n + j] = sum;
        }
    // An int counter is used instead of VecCopy, whose count is a short: n = 182 already gives
    // 33124 elements, above 32767.
    for (int k = 0; k < size; ++k)
        out[k] = t[k];
}
