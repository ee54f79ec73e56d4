// Row-pointer matrices and plain vectors: the storage of every number the
// strategy keeps.  An N-vector of the strategy is an N x 1 Matrix.
#ifndef KAVREX_NUMERIK_MATRIX_H
#define KAVREX_NUMERIK_MATRIX_H

#include "kavrex.h"

typedef double *Vektor;

// n doubles, all 0.0; nullptr if the memory cannot be had.
Vektor alloc_Vektor(int n);
void free_Vektor(Vektor v);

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

// Writes m to standard output in the library's diagnostic text form.
void write_Matrix(Matrix m, int rows, int cols);

#endif
