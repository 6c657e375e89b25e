// Arithmetic on vectors of n doubles and small row-major matrix products. Results go
// to a caller's array, which may be the same array as a source unless noted.
// Element (i, j) of an r x c matrix is at i * c + j. n <= 0 does nothing; scalar
// results are then 0.
#pragma once

void VecZero(double* v, short n);
/// Overlapping arrays are allowed.
void VecCopy(double* dst, const double* src, short n);
void VecSet2(double* v, double a, double b);
void VecSet3(double* v, double a, double b, double c);
void VecSet4(double* v, double a, double b, double c, double d);
void VecGet3(double& x, double& y, double& z, const double* v);

/// dst = a + b.
void VecAdd(double* dst, const double* a, const double* b, short n);
/// dst = a - b.
void VecSub(double* dst, const double* a, const double* b, short n);
/// dst = s * src.
void VecScale(double* dst, double s, const double* src, short n);
/// dst = a * u + b * v.
void VecLinComb(double* dst, double a, const double* u, double b, const double* v, short n);
/// Euclidean length.
[[nodiscard]] double VecNorm(const double* v, short n);
[[nodiscard]] double VecDot(const double* a, const double* b, short n);
/// n >= 3: dst = a x b over the first three components. n = 2: dst[0] = a0 b1 - a1 b0
/// only. Smaller n does nothing.
void VecCross(double* dst, const double* a, const double* b, short n);
/// src divided by its length; a zero-length src gives all zeros.
void VecNormalize(double* dst, const double* src, short n);
/// Index of the largest absolute value, the first of equals; 0 when all are 0.
[[nodiscard]] short VecMaxAbsIndex(const double* v, short n);
/// Index of the smallest absolute value, the first of equals.
[[nodiscard]] short VecMinAbsIndex(const double* v, short n);
/// True when two directions (3 components) are parallel in either sense: after
/// normalising, the first n components agree within 1e-5 (the first flipped when the
/// largest components of the two have opposite signs). n is 1 to 3.
[[nodiscard]] bool VecIsParallel(const double* a, const double* b, short n);
/// Distance over x and y (always), plus z when n >= 3 and the fourth coordinate when n >= 4.
[[nodiscard]] double PointDistance(const double* p, const double* q, short n);

/// out (rows) = M (rows x cols) * v.
void MatVecMul(double* out, const double* m, const double* v, short rows, short cols);
/// out (n) = M-transposed * v, for M of m rows and n columns.
void MatTransVecMul(double* out, const double* v, const double* mat, short n, short m);
/// out (n x n) = A (n x m) * B (m x n).
void MatMul(double* out, const double* a, const double* b, short n, short m);
