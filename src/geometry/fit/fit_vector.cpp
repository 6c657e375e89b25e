/*
 * Stores elements in a plain zero-based vector and subtracts the lower bound on access, so callers
 * count from the first index they chose. Operations on two vectors compare base and size before
 * touching an element, and on a mismatch they hand back an unchanged or zero result. The operators
 * that return a new vector copy an operand and apply the compound form, which keeps the checks in
 * one place. The integer vector follows the same indexing rule.
 */
#include "geometry/fit/fit_vector.h"

#include "platform/soft_assert.h"

#include <cmath>

namespace {
// Target for writes through a bad index, shared by every CFitVector, since the non-const accessor
// must return a reference to something.
double g_scratch = 0.0;
int g_intScratch = 0;
} // namespace

CFitVector::CFitVector(int size, int base) : m_base(base), m_elements(static_cast<size_t>(size > 0 ? size : 0), 0.0)
{
    // The initialiser has already turned a negative size into an empty vector, so nothing is left
    // to do but report it.
    KX_ASSERT(size >= 0, );
}

CFitVector::CFitVector(double x, double y, double z, int base) : m_base(base), m_elements{x, y, z} {}

CFitVector::~CFitVector() = default;

double CFitVector::operator()(int i) const
{
    KX_ASSERT(Contains(i), return 0.0);
    return m_elements[static_cast<size_t>(i - m_base)];
}

double& CFitVector::operator()(int i)
{
    // Cleared on each bad access, so a value written by an earlier one is not read back as an
    // element.
    KX_ASSERT(Contains(i), g_scratch = 0.0; return g_scratch);
    return m_elements[static_cast<size_t>(i - m_base)];
}

void CFitVector::SetRange(int from, int to, const CFitVector& src)
{
    KX_ASSERT(from <= to && Contains(from) && Contains(to), return);
    KX_ASSERT(src.m_base == m_base && src.Size() >= to - from + 1, return);
    // The source is read by offset, not by index: with base 1, SetRange(4, 6, v) stores v(1),
    // v(2), v(3) at 4, 5, 6.
    for (int i = from; i <= to; ++i)
        m_elements[static_cast<size_t>(i - m_base)] = src.m_elements[static_cast<size_t>(i - from)];
}

CFitVector CFitVector::Sub(int from, int to) const
{
    if (from == -1)
        from = m_base;
    if (to == -1)
        to = m_base + Size() - 1;
    KX_ASSERT(from <= to && Contains(from) && Contains(to), return CFitVector(0, m_base));
    CFitVector result(to - from + 1, m_base);
    // The copy is renumbered from the base: with base 1, Sub(4, 6) returns elements 4 to 6 as 1 to
    // 3.
    for (int i = from; i <= to; ++i)
        result.m_elements[static_cast<size_t>(i - from)] = m_elements[static_cast<size_t>(i - m_base)];
    return result;
}

CFitVector CFitVector::operator+(const CFitVector& other) const
{
    CFitVector result(*this);
    result += other;
    return result;
}

CFitVector CFitVector::operator-(const CFitVector& other) const
{
    CFitVector result(*this);
    result -= other;
    return result;
}

CFitVector& CFitVector::operator+=(const CFitVector& other)
{
    KX_ASSERT(other.m_base == m_base && other.Size() == Size(), return *this);
    for (size_t i = 0; i < m_elements.size(); ++i)
        m_elements[i] += other.m_elements[i];
    return *this;
}

CFitVector& CFitVector::operator-=(const CFitVector& other)
{
    KX_ASSERT(other.m_base == m_base && other.Size() == Size(), return *this);
    for (size_t i = 0; i < m_elements.size(); ++i)
        m_elements[i] -= other.m_elements[i];
    return *this;
}

CFitVector CFitVector::operator/(double s) const
{
    CFitVector result(*this);
    result /= s;
    return result;
}

CFitVector& CFitVector::operator/=(double s)
{
    for (double& e : m_elements)
        e /= s;
    return *this;
}

CFitVector& CFitVector::operator*=(double s)
{
    for (double& e : m_elements)
        e *= s;
    return *this;
}

void CFitVector::Fill(double value)
{
    for (double& e : m_elements)
        e = value;
}

double CFitVector::Norm() const
{
    KX_ASSERT(!m_elements.empty(), return 0.0);
    double sum = 0.0;
    for (double e : m_elements)
        sum += e * e;
    return std::sqrt(sum);
}

double FitDot(const CFitVector& a, const CFitVector& b)
{
    KX_ASSERT(a.Base() == b.Base() && a.Size() == b.Size(), return 0.0);
    double sum = 0.0;
    for (int i = 0; i < a.Size(); ++i)
        sum += a.Data()[i] * b.Data()[i];
    return sum;
}

CFitVector operator*(double s, const CFitVector& v)
{
    CFitVector result(v);
    result *= s;
    return result;
}

CFitIntVector::CFitIntVector(int size, int base) : m_base(base), m_elements(static_cast<size_t>(size > 0 ? size : 0), 0)
{
    KX_ASSERT(size >= 0, );
}

CFitIntVector::~CFitIntVector() = default;

int CFitIntVector::operator()(int i) const
{
    KX_ASSERT(i >= m_base && i < m_base + Size(), return 0);
    return m_elements[static_cast<size_t>(i - m_base)];
}

int& CFitIntVector::operator()(int i)
{
    KX_ASSERT(i >= m_base && i < m_base + Size(), g_intScratch = 0; return g_intScratch);
    return m_elements[static_cast<size_t>(i - m_base)];
}
