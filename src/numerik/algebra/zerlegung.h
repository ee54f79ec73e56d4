// Eigen-decomposition of a symmetric matrix: Householder reduction to
// tridiagonal form, then the QL iteration with implicit shifts, then an
// ascending sort.  The order of every operation on every element is part of
// the library's results (the eigenvector columns feed the sampling), so the
// loops below keep it exactly; they only arrange the storage so that the
// independent elements of a step lie side by side in memory.
//
// Matrices here are contiguous, row-major, n x n.
#ifndef KAVREX_NUMERIK_ZERLEGUNG_H
#define KAVREX_NUMERIK_ZERLEGUNG_H

#include <cstddef>

struct Zufallsvorrat;

// sqrt(x^2 + y^2) without overflow.
double pythag(double x, double y);
// |x| when y >= 0 or y is NaN, -|x| when y < 0.
double sign(double x, double y);

// a: on entry the symmetric matrix (only its lower triangle is read), on
// return the orthogonal transformation, one basis vector per column.  d gets
// the diagonal and e the off-diagonal of the tridiagonal form (e[i] couples
// rows i-1 and i, e[0] = 0).  g is working storage of 2n doubles.  n >= 1.
void reduce_Tridiagonal(double *a, int n, double *d, double *e, double *g);

// From the tridiagonal form in d and e and the transformation zt, held
// transposed (row k of zt is column k of the transformation): d becomes the
// eigenvalues in ascending order and row k of zt the eigenvector of d[k];
// e is destroyed.  Terminates and stays within the arrays for any input,
// NaN and infinities included.  Where vorrat is given, deviates of it are
// drawn along the way (see zufallsvorrat.h); some may be left open.
void solve_Eigen(double *d, double *e, int n, double *zt, Zufallsvorrat *vorrat = nullptr);

// a (destroyed) = zt^T * diag(d * 4^k) * zt for the k returned: both
// stages, with the transposition between them into zt.  A matrix whose
// largest magnitude (in the lower triangle) lies outside [2^-500, 2^500]
// is decomposed as 2^-2k a, with k = ilogb(largest) / 2, and d holds that
// matrix's eigenvalues; otherwise k = 0 and a is decomposed as it is.  The
// roots of the eigenvalues are then 2^k sqrt(d), exact at every scale.
// g is working storage of 2n doubles; vorrat as for solve_Eigen.
int decompose_Matrix(double *a, int n, double *d, double *e, double *g, double *zt,
                     Zufallsvorrat *vorrat = nullptr);

// Columns of zt a block of the QL rotations takes at a time where they are
// gathered, and the size from which decompose_Matrix gathers them.
constexpr int Spaltenblock = 32;
constexpr int Zeilen_Spaltenbloecke = 400;

// The doubles of working storage decompose_Matrix_Spaltenbloecke needs.
std::ptrdiff_t measure_Drehpuffer(int n);

// decompose_Matrix for matrices beyond the cache, with the same results:
// the QL rotations are gathered in puffer (laenge doubles, at least
// measure_Drehpuffer(n); the more, the fewer passes over zt; it may be a
// itself where a holds as many) and applied to zt Spaltenblock columns at a
// time.  decompose_Matrix takes this way from Zeilen_Spaltenbloecke rows on,
// with a as the buffer.
int decompose_Matrix_Spaltenbloecke(double *a, int n, double *d, double *e, double *g, double *zt, double *puffer,
                                    std::ptrdiff_t laenge, Zufallsvorrat *vorrat = nullptr);

#endif
