// Row-pointer matrices and plain vectors: the storage of every number the
// strategy keeps.  An N-vector of the strategy is an N x 1 Matrix.
#ifndef KAVREX_NUMERIK_MATRIX_H
#define KAVREX_NUMERIK_MATRIX_H

#include "kavrex.h"

typedef double *Vektor;

// n doubles, all 0.0; nullptr if the memory cannot be had.
Vektor alloc_Vektor(int n);
void free_Vektor(Vektor v);

// rows row pointers, each to its own block of cols doubles, all 0.0.
// nullptr if any block cannot be had (what was allocated is released).
Matrix alloc_Matrix(int rows, int cols);
// Releases the rows rows, then the pointer array.  A null m is ignored.
void free_Matrix(Matrix m, int rows);

// An N x 1 matrix whose rows lie side by side in one block, so that m[0]
// is also a plain vector of the n values.  n >= 1; nullptr on failure.
Matrix alloc_Spalte(int n);
void free_Spalte(Matrix m);
// The same over n values that live elsewhere, from werte on: only the row
// pointers are allocated, and free_Zeilenzeiger releases just them.
Matrix alloc_Spalte_ueber(double *werte, int n);
void free_Zeilenzeiger(Matrix m);

// A contiguous row-major n x n block, all 0.0, starting on a 64-byte
// boundary; nullptr on failure.
double *alloc_Quadrat(int n);
void free_Quadrat(double *m);

// New rows x rows matrix a * b, each element summed over k = 0, 1, ...
// from 0.0; nullptr if it cannot be allocated.  The caller releases it.
Matrix mult_Matrix(Matrix a, Matrix b, int rows, int cols);
// The same product written into c, an existing rows x cols matrix that is
// neither a nor b.
void mult_Matrix_in(Matrix a, Matrix b, int rows, int cols, Matrix c);
// Square transpose in place.
void transpose_Matrix(Matrix m, int rows, int cols);

// Writes m to standard output in the library's diagnostic text form.
void schreibe_Matrix(Matrix m, int rows, int cols);

#endif
