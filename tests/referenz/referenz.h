// The straightforward form of the strategy: row-pointer matrices, every
// step written out as the library's results are defined.  The library's
// fast kernels are compared against it bit for bit.
#ifndef KAVREX_TESTS_REFERENZ_H
#define KAVREX_TESTS_REFERENZ_H

#include <cstdint>

#include "numerik/algebra/matrix.h"
#include "numerik/daten/speicher.h"
#include "strategie/lauf.h"

namespace referenz {

struct Strategiezustand {
    int Lauf_aktiv;                // 1 while a run is active
    int AnzahlMaximaleNachkommen;  // lambda requested for the next run; 0 means 10
    int AnzahlParameter;           // N
    int AnzahlNachkommen;          // lambda of this run
    int AnzahlEltern;              // mu, always 1
    int GenerationNummer;          // generations generated so far
    double Schrittweite;           // sigma, in angle units
    double Lernrate_c;             // c_c
    double Lernrate_sigma;         // c_sigma
    double Lernrate_cov;           // c_cov
    double Daempfung;              // d_sigma
    double Erwartung_chiN;         // expected length of an N-dim standard normal vector
    int Selektionsmasse;           // always 1

    // Copies of the host's arrays (box space).
    Vektor Startwert;
    Vektor Untergrenze;   // reached at angle -pi/2
    Vektor Obergrenze;    // reached at angle +pi/2
    Vektor Reservewerte;  // kept, takes no part in the search
    Vektor Startstreuung;
    void **Parameterzeiger;  // stored, never dereferenced

    // N x 1, angle space.
    Matrix Mittel_y;
    Matrix Mittel_y_alt;
    Matrix Mittel_w;
    Matrix Mittel_std;
    Matrix Pfad_c;
    Matrix Pfad_sigma;
    Matrix BesteNachkommen;  // selection list, indices stored as doubles

    // N x N.
    Matrix Kovarianz;      // C
    Matrix Eigenvektoren;  // B, one eigenvector per column
    Matrix Eigenwurzeln;   // D, diagonal

    Nachkommen *Nachkommen_intern;  // lambda records, angle space
    Nachkommen *Nachkommen_extern;  // lambda records, box space, handed to the host

    // Working storage of a generation and of an adaptation step, kept with
    // the run so that a step never allocates and so cannot fail half-way.
    Matrix Produkt_BD;        // N x N: B * D, the same for a whole generation
    Matrix Hilfsmatrix_P;     // N x N: outer product, then the symmetrised C
    Matrix Hilfsmatrix_A;     // N x N: the matrix being decomposed
    Vektor Hilfsvektor_v;     // N: B * Mittel_std
    Vektor Diagonale_d;       // N: eigenvalues
    Vektor Nebendiagonale_e;  // N: off-diagonal of the tridiagonal form
    Vektor Summe_w;           // N: sums of the recombined offspring
    Vektor Summe_std;

    std::uint32_t Zufall;  // state of the uniform generator
};

extern Strategiezustand Zustand;

// rows row pointers, each to its own block of cols doubles, all 0.0.
// nullptr if any block cannot be had (what was allocated is released).
Matrix alloc_Matrix(int rows, int cols);
// Releases the rows rows, then the pointer array.  A null m is ignored.
void free_Matrix(Matrix m, int rows);
// New rows x rows matrix a * b, each element summed over k = 0, 1, ...
// from 0.0; nullptr if it cannot be allocated.  The caller releases it.
Matrix mult_Matrix(Matrix a, Matrix b, int rows, int cols);
// The same product written into c, an existing rows x cols matrix that is
// neither a nor b.
void mult_Matrix_in(Matrix a, Matrix b, int rows, int cols, Matrix c);
// Square transpose in place.
void transpose_Matrix(Matrix m, int rows, int cols);

double pythag(double x, double y);
double sign(double x, double y);
void reduce_Tridiagonal(Matrix a, int n, Vektor d, Vektor e);
void solve_Eigen(Vektor d, Vektor e, int n, Matrix z);
// Both stages on a, at a power-of-two scale 2^-2k outside [2^-500, 2^500]:
// the eigenvalues of a are d * 4^k.  Returns k.
int zerlege_Symmetrisch(Matrix a, int n, Vektor d, Vektor e);

void seed_Zufall(std::uint32_t seed);
int next_Zufall();
double form_Normalzufall(int r1, int r2);
double get_Normalzufall();

double get_Pi();
double map_Box(double y, double lo, double hi);
double map_Winkel(double x, double lo, double hi);

void make_Nachkommen();
int start_Lauf(const Startwerte &werte, std::uint32_t seed);
void end_Lauf();
int report_Rangfolge(const int *indices, int count);
void recombine_Eltern();
void adapt_Strategie();

}  // namespace referenz

#endif
