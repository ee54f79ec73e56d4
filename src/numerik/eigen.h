// Eigen-decomposition of a symmetric matrix: Householder reduction to
// tridiagonal form, then the QL iteration with implicit shifts, then an
// ascending sort.  The exact order of every operation is part of the
// library's results: the eigenvector columns feed the sampling.
#ifndef KAVREX_NUMERIK_EIGEN_H
#define KAVREX_NUMERIK_EIGEN_H

#include "matrix.h"

// sqrt(x^2 + y^2) without overflow.
double pythag(double x, double y);
// |x| when y >= 0 or y is NaN, -|x| when y < 0.
double sign(double x, double y);

// a (n x n, symmetric) becomes the orthogonal transformation; d gets the
// diagonal and e the off-diagonal (e[i] couples rows i-1 and i, e[0] = 0)
// of the tridiagonal form.  n >= 1.
void reduce_Tridiagonal(Matrix a, int n, Vektor d, Vektor e);
// From the tridiagonal form and the transformation z left by
// reduce_Tridiagonal: d becomes the eigenvalues in ascending order and z
// the eigenvectors, eigenvector k in column k; e is destroyed.  Terminates
// and stays within the arrays for any input, NaN and infinities included.
void solve_Eigen(Vektor d, Vektor e, int n, Matrix z);

#endif
