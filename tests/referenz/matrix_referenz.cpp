// The row-pointer matrices of the straightforward form and the plain
// triple and double loops it computes with.
#include "referenz/referenz.h"

namespace referenz {

// Allocates, releases, multiplies and transposes matrices held as an array of row pointers. A
// matrix stores no size, so free_Matrix must be given the row count that alloc_Matrix got.
// mult_Matrix allocates the result and leaves the arithmetic to mult_Matrix_in.
Matrix alloc_Matrix(int rows, int cols) {
    if (rows < 0 || cols < 0) return nullptr;
    Matrix m = static_cast<Matrix>(alloc_Speicher(static_cast<std::size_t>(rows), sizeof(double *)));
    if (m == nullptr) return nullptr;
    for (int i = 0; i < rows; ++i) {
        m[i] = static_cast<double *>(alloc_Speicher(static_cast<std::size_t>(cols), sizeof(double)));
        if (m[i] == nullptr) {
            // Only rows 0 to i-1 exist here: a failure at i = 2 releases rows 0 and 1.
            free_Matrix(m, i);
            return nullptr;
        }
    }
    return m;
}

void free_Matrix(Matrix m, int rows) {
    if (m == nullptr) return;
    for (int i = 0; i < rows; ++i) free_Speicher(m[i]);
    free_Speicher(m);
}

Matrix mult_Matrix(Matrix a, Matrix b, int rows, int cols) {
    Matrix c = alloc_Matrix(rows, cols);
    if (c != nullptr) mult_Matrix_in(a, b, rows, cols, c);
    return c;
}

void mult_Matrix_in(Matrix a, Matrix b, int rows, int cols, Matrix c) {
    for (int i = 0; i < rows; ++i) {
        for (int j = 0; j < cols; ++j) {
            double summe = 0.0;
            // k runs to cols, so b must have cols rows.
            for (int k = 0; k < cols; ++k) summe += a[i][k] * b[k][j];
            c[i][j] = summe;
        }
    }
}

void transpose_Matrix(Matrix m, int rows, int cols) {
    for (int i = 0; i < rows; ++i) {
        // Starting above the diagonal swaps each pair once; from j = 0 the second swap would undo
        // the first.
        for (int j = i + 1; j < cols; ++j) {
            double t = m[i][j];
            m[i][j] = m[j][i];
            m[j][i] = t;
        }
    }
}

}  // namespace referenz
