/*
 * Allocates and releases vectors and matrices, and multiplies, transposes and prints the
 * row-pointer kind. Storage comes in several layouts: a row-pointer matrix with one block per row,
 * a column whose row pointers lead into one shared block, and a single aligned square block. The
 * layout decides who owns the values, so a block has to go back through the release function that
 * matches its allocation. Allocation failures come back as nullptr with partial work already
 * released.
 */
#include "matrix.h"

#include <cstdio>

#include "speicher.h"

Vektor alloc_Vektor(int n) {
    if (n < 0) return nullptr;
    return static_cast<Vektor>(alloc_Speicher(static_cast<std::size_t>(n), sizeof(double)));
}

void free_Vektor(Vektor v) { free_Speicher(v); }

Matrix alloc_Matrix(int rows, int cols) {
    if (rows < 0 || cols < 0) return nullptr;
    Matrix m = static_cast<Matrix>(alloc_Speicher(static_cast<std::size_t>(rows), sizeof(double *)));
    if (m == nullptr) return nullptr;
    for (int i = 0; i < rows; ++i) {
        m[i] = static_cast<double *>(alloc_Speicher(static_cast<std::size_t>(cols), sizeof(double)));
        if (m[i] == nullptr) {
            // Only rows 0 to i - 1 exist here: a failure at i = 2 frees rows 0 and 1, then the
            // pointer array.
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

Matrix alloc_Spalte(int n) {
    if (n < 1) return nullptr;
    const auto zeilen = static_cast<std::size_t>(n);
    Matrix m = static_cast<Matrix>(alloc_Speicher(zeilen, sizeof(double *)));
    if (m == nullptr) return nullptr;
    double *werte = static_cast<double *>(alloc_Speicher(zeilen, sizeof(double)));
    if (werte == nullptr) {
        free_Speicher(m);
        return nullptr;
    }
    for (int i = 0; i < n; ++i) m[i] = werte + i;
    return m;
}

void free_Spalte(Matrix m) {
    if (m == nullptr) return;
    // Row 0 points to the start of the value block, so it must be read before the pointer array
    // goes.
    free_Speicher(m[0]);
    free_Speicher(m);
}

// The values stay the caller's and must outlive the result; free_Zeilenzeiger releases just the
// pointers.
Matrix alloc_Spalte_ueber(double *werte, int n) {
    if (n < 1 || werte == nullptr) return nullptr;
    Matrix m = static_cast<Matrix>(alloc_Speicher(static_cast<std::size_t>(n), sizeof(double *)));
    if (m == nullptr) return nullptr;
    for (int i = 0; i < n; ++i) m[i] = werte + i;
    return m;
}

void free_Zeilenzeiger(Matrix m) { free_Speicher(m); }

double *alloc_Quadrat(int n) {
    if (n < 0) return nullptr;
    const auto seite = static_cast<std::size_t>(n);
    // n * n * 8 bytes must fit; alloc_Speicher checks the last product.
    if (seite != 0 && seite > static_cast<std::size_t>(-1) / sizeof(double) / seite) return nullptr;
    return static_cast<double *>(alloc_Speicher_ausgerichtet(seite, seite * sizeof(double)));
}

void free_Quadrat(double *m) { free_Speicher_ausgerichtet(m); }

Matrix mult_Matrix(Matrix a, Matrix b, int rows, int cols) {
    Matrix c = alloc_Matrix(rows, cols);
    if (c != nullptr) mult_Matrix_in(a, b, rows, cols, c);
    return c;
}

// c must not share storage with a or b, whose entries are still read after c[i][j] is written. b
// needs cols rows.
void mult_Matrix_in(Matrix a, Matrix b, int rows, int cols, Matrix c) {
    for (int i = 0; i < rows; ++i) {
        for (int j = 0; j < cols; ++j) {
            double summe = 0.0;
            for (int k = 0; k < cols; ++k) summe += a[i][k] * b[k][j];
            c[i][j] = summe;
        }
    }
}

void transpose_Matrix(Matrix m, int rows, int cols) {
    for (int i = 0; i < rows; ++i) {
        // Starting right of the diagonal swaps each pair once; starting at 0 would swap it back.
        for (int j = i + 1; j < cols; ++j) {
            double t = m[i][j];
            m[i][j] = m[j][i];
            m[j][i] = t;
        }
    }
}

void schreibe_Matrix(Matrix m, int rows, int cols) {
    std::printf("MatrixDimension: %dx%d\n", rows, cols);
    // Without a matrix or with a negative size there is nothing to walk.
    if (m != nullptr && rows > 0 && cols >= 0) {
        for (int i = 0; i < rows; ++i) {
            for (int j = 0; j < cols; ++j) std::printf("%4.3f(%i,%i)  ", m[i][j], i, j);
            std::printf("\n");
        }
    }
    // A diagnostic is read while the host runs, not at its exit.
    std::fflush(stdout);
}
