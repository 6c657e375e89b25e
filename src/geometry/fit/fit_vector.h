// Dense vector of doubles whose first index is a chosen lower bound, for the constrained
// least-squares solver of the cylinder and cone fits and their start values.
#pragma once
#include <vector>

class CFitVector {
public:
    /// Empty, base 1.
    CFitVector() = default;
    /// size zeros; the first element has index base.
    CFitVector(int size, int base);
    /// The 3-vector (x, y, z) with the given base.
    CFitVector(double x, double y, double z, int base);
    CFitVector(const CFitVector&) = default;
    CFitVector& operator=(const CFitVector&) = default;
    virtual ~CFitVector();

    [[nodiscard]] int Size() const { return static_cast<int>(m_elements.size()); }
    [[nodiscard]] int Base() const { return m_base; }

    /// Element i (base <= i < base + Size()); an index outside is a programming error
    /// that is logged and reads or writes a scratch value instead of the storage.
    [[nodiscard]] double operator()(int i) const;
    double& operator()(int i);

    /// Writes src's elements, from its first, into indices from..to. src must have this
    /// base and at least to - from + 1 elements; otherwise nothing changes.
    void SetRange(int from, int to, const CFitVector& src);
    /// Elements from..to (-1: base, last index) as a new vector with this base.
    [[nodiscard]] CFitVector Sub(int from = -1, int to = -1) const;

    /// Element-wise; sizes and bases must agree, else the result is a copy of this.
    [[nodiscard]] CFitVector operator+(const CFitVector& other) const;
    [[nodiscard]] CFitVector operator-(const CFitVector& other) const;
    CFitVector& operator+=(const CFitVector& other);
    CFitVector& operator-=(const CFitVector& other);
    /// Division without a zero test: a zero divisor gives infinities or NaN, as IEEE has it.
    [[nodiscard]] CFitVector operator/(double s) const;
    CFitVector& operator/=(double s);
    CFitVector& operator*=(double s);
    void Fill(double value);

    /// Euclidean length; 0 (and a logged error) for an empty vector.
    [[nodiscard]] double Norm() const;

    /// Row-major storage for callers that sweep the whole vector.
    [[nodiscard]] const double* Data() const { return m_elements.data(); }
    [[nodiscard]] double* Data() { return m_elements.data(); }

private:
    [[nodiscard]] bool Contains(int i) const { return i >= m_base && i < m_base + Size(); }

    int m_base = 1;
    std::vector<double> m_elements;
};

/// Scalar product; sizes and bases must agree, else 0 and a logged error.
[[nodiscard]] double FitDot(const CFitVector& a, const CFitVector& b);
/// s times every element, with the operand's base.
[[nodiscard]] CFitVector operator*(double s, const CFitVector& v);

/// Row permutation of an LU decomposition: ints indexed from a lower bound.
class CFitIntVector {
public:
    /// size zeros with the given base.
    CFitIntVector(int size, int base);
    virtual ~CFitIntVector();

    [[nodiscard]] int Size() const { return static_cast<int>(m_elements.size()); }
    [[nodiscard]] int Base() const { return m_base; }
    /// Element i; outside the bounds a logged error and a scratch value.
    [[nodiscard]] int operator()(int i) const;
    int& operator()(int i);

private:
    int m_base = 1;
    std::vector<int> m_elements;
};
