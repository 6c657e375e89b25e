// Dense matrix of doubles whose row and column indices start at a chosen lower bound,
// with Crout's LU decomposition for the constrained least-squares solver (W. H. Press
// et al., "Numerical Recipes in C", 2nd ed., 1992, section 2.3).
#pragma once
#include "model/vec3.h"

#include <span>
#include <vector>

class CFitVector;
class CFitIntVector;
class CObList;

class CFitMatrix {
public:
    /// 0 x 0, base 1.
    CFitMatrix() = default;
    /// rows x cols zeros; element (base, base) is the first.
    CFitMatrix(int rows, int cols, int base);
    /// One row holding the vector, with the vector's base.
    explicit CFitMatrix(const CFitVector& row);
    /// One row per hit_tp of the list, in list order: x, y, z (inches). Null gives 0 x 3.
    CFitMatrix(const CObList* hits, int base);
    /// One row per point: x, y, z.
    CFitMatrix(std::span<const Vec3> points, int base);
    CFitMatrix(const CFitMatrix&) = default;
    CFitMatrix& operator=(const CFitMatrix&) = default;
    virtual ~CFitMatrix();

    [[nodiscard]] int Rows() const { return m_rows; }
    [[nodiscard]] int Cols() const { return m_cols; }
    [[nodiscard]] int Base() const { return m_base; }

    /// Element (i, j); an index outside the bounds is a logged programming error that
    /// reads 0 or writes a scratch value, never outside the storage.
    [[nodiscard]] double operator()(int i, int j) const;
    double& operator()(int i, int j);

    /// Row i, columns from..to (-1: base, last column), as a vector with this base.
    [[nodiscard]] CFitVector Row(int i, int from = -1, int to = -1) const;
    /// Column j, rows from..to (-1: base, last row), as a vector with this base.
    [[nodiscard]] CFitVector Column(int j, int from = -1, int to = -1) const;
    /// Writes v from its first element into row i, columns from..to (-1: base, base + size - 1).
    void SetRow(int i, int from, int to, const CFitVector& v);
    /// Writes v from its first element into column j, rows from..to.
    void SetColumn(int j, int from, int to, const CFitVector& v);
    /// Copies the leading block of m into rows r0..r1, columns c0..c1 (-1: base and the
    /// last index that m's extent reaches).
    void SetBlock(int r0, int r1, int c0, int c1, const CFitMatrix& m);
    /// Rows r0..r1, columns c0..c1 (-1: base, last row, base, last column), this base.
    [[nodiscard]] CFitMatrix SubMatrix(int r0 = -1, int r1 = -1, int c0 = -1, int c1 = -1) const;

    /// Element-wise, result base 1; shapes must agree (else a copy of this, base 1).
    [[nodiscard]] CFitMatrix operator+(const CFitMatrix& other) const;
    [[nodiscard]] CFitMatrix operator-(const CFitMatrix& other) const;
    /// Product; bases equal and cols(this) = rows(other); result has this base.
    [[nodiscard]] CFitMatrix operator*(const CFitMatrix& other) const;
    /// Matrix times vector; cols = size and equal bases; result has this base.
    [[nodiscard]] CFitVector operator*(const CFitVector& v) const;
    /// Result base 1; a zero divisor gives the zero matrix of this shape.
    [[nodiscard]] CFitMatrix operator/(double s) const;
    CFitMatrix& operator+=(const CFitMatrix& other);
    CFitMatrix& operator-=(const CFitMatrix& other);
    CFitMatrix& operator*=(double s);
    /// A zero divisor leaves the matrix unchanged.
    CFitMatrix& operator/=(double s);
    void Fill(double value);

    [[nodiscard]] CFitMatrix Transpose() const;
    /// Inverse (base 1) through Decompose and BackSubstitute; a near-singular matrix gives
    /// very large elements (zero pivots become 1e-20). A non-square matrix or one with an
    /// all-zero row is a logged error and gives the zero matrix.
    [[nodiscard]] CFitMatrix Inverse() const;

    /// LU decomposition in place with scaled partial pivoting; index receives the row
    /// interchanges and parity +1 or -1. Returns -1 for an all-zero row (the matrix is left
    /// partly reduced), else 0; a zero pivot is replaced by 1e-20.
    int Decompose(CFitIntVector& index, double& parity);
    /// As Decompose, but also returns -1 when a pivot has cancelled to below 1e-13 of its
    /// row's largest element: the matrix is singular to working precision.
    int DecomposeStrict(CFitIntVector& index, double& parity);
    /// Solves A x = b in place in b with the decomposed matrix and its index vector.
    void BackSubstitute(const CFitIntVector& index, CFitVector& b) const;

    [[nodiscard]] const double* Data() const { return m_elements.data(); }
    [[nodiscard]] double* Data() { return m_elements.data(); }

private:
    [[nodiscard]] bool Contains(int i, int j) const
    {
        return i >= m_base && i < m_base + m_rows && j >= m_base && j < m_base + m_cols;
    }
    double& At(int i, int j) { return m_elements[static_cast<size_t>((i - m_base) * m_cols + (j - m_base))]; }
    [[nodiscard]] double At(int i, int j) const
    {
        return m_elements[static_cast<size_t>((i - m_base) * m_cols + (j - m_base))];
    }
    int DecomposeImpl(CFitIntVector& index, double& parity, bool strict);

    int m_rows = 0;
    int m_cols = 0;
    int m_base = 1;
    std::vector<double> m_elements; // row-major
};

/// Every element times s, result base 1.
[[nodiscard]] CFitMatrix operator*(double s, const CFitMatrix& m);
