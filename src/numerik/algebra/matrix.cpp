/*
 * Allocates and releases vectors, one-column matrices and square blocks, and prints a matrix as
 * text. A column from alloc_Spalte is two allocations, a table of row pointers and a block of
 * values; one from alloc_Spalte_ueber is the table alone. The release function must match, since
 * free_Spalte would also release values that a borrowed column does not own.
 */
#include "matrix.h"

#include <cstdio>

#include "numerik/daten/speicher.h"

Vektor alloc_Vektor(int n) {
    // A negative n would become a huge size_t in the cast.
    if (n < 0) return nullptr;
    return static_cast<Vektor>(alloc_Speicher(static_cast<std::size_t>(n), sizeof(double)));
}

void free_Vektor(Vektor v) { free_Speicher(v); }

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
    // m[0] must still point to the start of the block, so callers may not swap row pointers.
    free_Speicher(m[0]);
    free_Speicher(m);
}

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
    // For n = 3 this requests 3 items of 24 bytes, 72 in all.
    return static_cast<double *>(alloc_Speicher_ausgerichtet(seite, seite * sizeof(double)));
}

void free_Quadrat(double *m) { free_Speicher_ausgerichtet(m); }

void write_Matrix(Matrix m, int rows, int cols) {
    std::printf("MatrixDimension: %dx%d\n", rows, cols);
    // Without a matrix or with a negative size there is nothing to walk.
    if (m != nullptr && rows > 0 && cols >= 0) {
        // With cols = 0 each row still prints an empty line.
        for (int i = 0; i < rows; ++i) {
            for (int j = 0; j < cols; ++j) std::printf("%4.3f(%i,%i)  ", m[i][j], i, j);
            std::printf("\n");
        }
    }
    // A diagnostic is read while the host runs, not at its exit.
    std::fflush(stdout);
}
