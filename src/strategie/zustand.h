// The record that holds everything the library knows about one run: one per
// run object (and one for the library's default run), passed down to every
// routine of the strategy.  All zero when the object is made; the vectors
// and matrices exist only while a run is active.
//
// Storage: vectors are contiguous arrays of N doubles; N x N matrices are
// contiguous row-major blocks.  Only the three vectors of each offspring
// record are N x 1 row-pointer matrices, because the host sees them; their
// rows lie side by side, so m[0] is the plain vector as well.
#ifndef KAVREX_STRATEGIE_ZUSTAND_H
#define KAVREX_STRATEGIE_ZUSTAND_H

#include <cstddef>
#include <cstdint>

#include "kavrex.h"
#include "numerik/algebra/matrix.h"
#include "numerik/plattform/rechenweise.h"

struct Normaltafeln;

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

    // N values each, angle space.
    Vektor Mittel_y;
    Vektor Mittel_y_alt;
    Vektor Mittel_w;
    Vektor Mittel_std;
    Vektor Pfad_c;
    Vektor Pfad_sigma;
    Vektor BesteNachkommen;  // selection list, indices stored as doubles

    // N x N.
    double *Kovarianz;      // C
    double *Eigenvektoren;  // B held transposed: row j is eigenvector j
    Vektor Eigenwurzeln;    // the diagonal of D, matching the rows above

    Nachkommen *Nachkommen_intern;  // lambda records, angle space
    Nachkommen *Nachkommen_extern;  // lambda records, box space, handed to the host

    // Working storage of a generation and of an adaptation step, kept with
    // the run so that a step never allocates and so cannot fail half-way.
    double *Produkt_BD;       // N x N: B * D held transposed, for one generation
    double *Hilfsmatrix_P;    // N x N: the symmetrised covariance
    double *Hilfsmatrix_A;    // N x N: the matrix being decomposed
    double *Hilfsmatrix_Z;    // N x N: its eigenvectors, transposed
    Vektor Hilfsvektor_v;     // B * Mittel_std
    Vektor Hilfsvektor_g;     // 2N: working rows of the decomposition
    Vektor Pfad_c_alt;        // the path the covariance learns from
    Vektor Diagonale_d;       // eigenvalues
    Vektor Nebendiagonale_e;  // off-diagonal of the tridiagonal form
    Vektor Summe_w;           // sums of the recombined offspring
    Vektor Summe_std;
    double *Box_y;                  // lambda x N: the offspring in box space, mapped once
    double *Abweichungen;           // lambda x N: the offspring's deviates; their std point here
    std::ptrdiff_t Vorrat_gezogen;  // how many of the next generation's are drawn already
    unsigned char *Eingesetzt;      // lambda flags: 1 for an offspring the host gave, not drawn

    std::uint32_t Zufall;    // state of the uniform generator
    std::uint32_t Saatwert;  // the seed the active (or last) run started from

    // Kept between runs, like AnzahlMaximaleNachkommen.
    int Saatwert_vorgegeben;  // 1: the next start that succeeds takes Saatwert_Vorgabe
    std::uint32_t Saatwert_Vorgabe;
    Rechenweise Weise;  // how the next start's run, and the active one, compute

    const Normaltafeln *Tafeln;  // the deviate tables of that way, while a run is active
};

// What a host holds of a run: the record and nothing else, so that an object
// without a run costs sizeof(KavrexLauf) and no further storage.
struct KavrexLauf {
    Strategiezustand Zustand;
};

#endif
