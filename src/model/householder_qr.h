// Householder QR of a tall row-major matrix in place, the first step of the SVD of a tall
// matrix through its R (T. F. Chan, "An improved algorithm for computing the singular value
// decomposition", ACM Trans. Math. Softw. 8, 1982). Q is kept as its reflectors in compact
// WY form (R. Schreiber and C. Van Loan, "A storage-efficient WY representation for products
// of Householder transformations", SIAM J. Sci. Stat. Comput. 10, 1989), so that Q times a
// small matrix is one pass over the rows.
#pragma once

#include <span>
#include <vector>

/// Q = H_0 ... H_{n-1} = I - V T V-transposed with H_i = I - tau_i v_i v_i-transposed: v_i is 0
/// above row i, vTop[i] at row i and the factored matrix's column i below it.
struct HouseholderReflectors {
    int rows = 0;
    int cols = 0;
    std::vector<double> tau;
    std::vector<double> vTop;
    std::vector<double> t; ///< T, cols x cols upper triangular, row-major
    std::vector<double> r; ///< R, cols x cols upper triangular, row-major
};

/// Factors the rows x cols row-major matrix a (rows >= cols >= 1) as Q R, each reflection with
/// the sign the Golub-Reinsch method gives it (R's diagonal entry opposite in sign to the
/// column's leading entry at that step). R is returned; a is left holding the reflectors'
/// vectors in a layout of its own, to be read only by MultiplyByQ. A column already 0 on and
/// below the diagonal gets no reflector (tau 0). Other shapes leave a unchanged and return no
/// reflectors (cols 0).
[[nodiscard]] HouseholderReflectors FactorHouseholderQr(std::span<double> a, int rows, int cols);

/// Overwrites a, as FactorHouseholderQr left it, with the rows x cols row-major product
/// Q [y; 0], y cols x cols row-major. Mismatched sizes leave a unchanged.
void MultiplyByQ(std::span<double> a, const HouseholderReflectors& q, std::span<const double> y);
