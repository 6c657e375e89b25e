// Matrix inverse through an LU decomposition: Crout's method with implicit partial
// pivoting (W. H. Press et al., "Numerical Recipes in C", 1988, routines ludcmp and
// lubksb). Matrices are row-major arrays, element (i, j) at i * n + j.
//
// Divisions by a pivot or a diagonal element add 1e-7 to it, and a pivot that is exactly
// 0 is replaced by 1e-20, so a singular matrix gives large values instead of an error.
#pragma once

/// Replaces a (n x n) by its LU form; index (n entries) records the row interchanges and
/// d is +1 or -1 by their parity. Never fails.
void LuDecompose(double* a, short n, double& d, short* index);

/// Solves (LU) x = b for the LuDecompose form a and its index; b becomes x.
void LuBackSubstitute(const double* a, short n, const short* index, double* b);

/// out (n x n) := the inverse of a, a left unchanged (out must not be a); returns the
/// determinant of a. n of 0 or less does nothing and returns 0.
double MatInverse(double* out, double* a, short n);

/// dst (cols x rows) := the transpose of src (rows x cols); dst must not be src.
void MatTranspose(double* dst, const double* src, short rows, short cols);
