// Small dense matrix with 1-based indices, used by the plane, circle and scan fits.
// Singular value decomposition by the Golub-Reinsch method (G. H. Golub and C. Reinsch,
// "Singular value decomposition and least squares solutions", Numer. Math. 14, 1970),
// in the 1-based form of the routine svdcmp (Press, Flannery, Teukolsky, Vetterling,
// "Numerical Recipes in C", 1st ed., 1988), and least squares through its pseudo-inverse. With
// twice as many rows as columns or more, the rows below the first n are first compressed to n
// by a Householder QR (T. F. Chan, ACM Trans. Math. Softw. 8, 1982), which the method's steps
// cannot tell from the whole matrix.
#pragma once
#include "platform/object.h"

#include <vector>

class CMatrix : public CObject {
public:
    /// The empty 0 x 0 matrix.
    CMatrix() = default;
    /// rows x cols, every element 0; a negative size gives the empty matrix.
    CMatrix(int rows, int cols);
    /// The 3 x 1 column (x, y, z).
    CMatrix(double x, double y, double z);
    CMatrix(const CMatrix& other);
    CMatrix& operator=(const CMatrix& other);
    ~CMatrix() override;

    [[nodiscard]] int GetRows() const { return m_rows; }
    [[nodiscard]] int GetCols() const { return m_cols; }

    /// Element (i, j), 1-based; 0 (and a trace line) outside the shape.
    [[nodiscard]] double Get(int i, int j) const;
    /// Stores element (i, j), 1-based; a position outside the shape is ignored.
    void Set(int i, int j, double value);
    /// Every element := 0.
    void Zero();

    /// Element-wise sum; both must have the same shape, else the result is a copy of this.
    [[nodiscard]] CMatrix operator+(const CMatrix& other) const;
    /// s times every element.
    [[nodiscard]] CMatrix operator*(double s) const;
    /// this (r x k) times b (k x c); k ascending in each sum. Mismatched shapes give r x c zeros.
    [[nodiscard]] CMatrix Multiply(const CMatrix& b) const;
    /// this (r x k) times the column v (k x 1): an r x 1 matrix.
    [[nodiscard]] CMatrix MulColumn(const CMatrix& v) const;
    [[nodiscard]] CMatrix Transpose() const;

    /// True when the sum of squares of column 1 is greater than limit.
    [[nodiscard]] bool ColumnSumSqExceeds(double limit) const;
    /// Smallest and largest element of column 1; returns the sum of squares of column 1.
    /// An empty matrix leaves min and max unchanged and returns 0.
    double ColumnRange(double& minValue, double& maxValue) const;
    /// For an n x 3 point matrix: writes the mean of each column into centroid (3 x 1) and
    /// returns the points less that mean.
    [[nodiscard]] CMatrix CenterPoints(CMatrix& centroid) const;
    /// For a 3 x 1 direction v: writes Rx into rx (3 x 3) and returns Ry such that
    /// Ry Rx v lies on the +Z axis with the length of v.
    [[nodiscard]] CMatrix RotationFromVector(CMatrix& rx) const;

    /// Decomposes this m x n matrix as U diag(w) V-transposed: this becomes U (m x n), w
    /// (n x 1, made by the caller) receives the singular values (non-negative, unsorted),
    /// and V (n x n) is returned. With m < n the trace is told and the matrix is treated
    /// as padded with zero rows. Never reports failure: after 100 QR sweeps without
    /// convergence the trace is told and the next singular value is taken.
    [[nodiscard]] CMatrix Svd(CMatrix& w);

    /// Least-squares solution x (n x 1) of this x = b (b m x 1) through the SVD, singular
    /// values at or below 1e-6 (absolute) dropped, so a rank-deficient system gives the
    /// minimum-norm solution over the remaining directions. This is overwritten with U.
    [[nodiscard]] CMatrix SolveLeastSquares(const CMatrix& b);

private:
    // Svd for m >= n: on the matrix itself, or on its first n rows over the R of the rest.
    CMatrix GolubReinsch(CMatrix& w);
    CMatrix SvdOfCompressed(CMatrix& w);
    double& At(int i, int j) { return m_elements[static_cast<size_t>((i - 1) * m_cols + (j - 1))]; }
    double At(int i, int j) const { return m_elements[static_cast<size_t>((i - 1) * m_cols + (j - 1))]; }
    [[nodiscard]] bool Contains(int i, int j) const { return i >= 1 && i <= m_rows && j >= 1 && j <= m_cols; }

    int m_rows = 0;
    int m_cols = 0;
    std::vector<double> m_elements; // row-major, (i, j) at (i - 1) * cols + (j - 1)
};

/// s times every element of m.
[[nodiscard]] CMatrix ScalarTimesMatrix(double s, const CMatrix& m);
