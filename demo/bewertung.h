// Evaluation of a generation, optionally on several threads.  Only the
// evaluation runs there: every call into the library stays on the thread
// that owns the run, because the library takes one call at a time.
#ifndef KAVREX_DEMO_BEWERTUNG_H
#define KAVREX_DEMO_BEWERTUNG_H

#include <vector>

#include "funktionen.h"

// The candidates of one generation, row k holding the N values of
// offspring k in box space.
struct Kandidaten {
    int n = 0;
    int anzahl = 0;
    std::vector<double> werte;  // anzahl x n, row-major
    double *get_Zeile(int k) { return &werte[static_cast<std::size_t>(k) * n]; }
    const double *get_Zeile(int k) const { return &werte[static_cast<std::size_t>(k) * n]; }
};

// qualitaet[k] <- quality of candidate k, for every k, on up to jobs
// threads (1: on the calling thread).  verzoegerung_ms makes every
// evaluation take that much longer, to stand in for an expensive one.
void eval_Generation(const Problem &p, const Kandidaten &kandidaten, int jobs, int verzoegerung_ms,
                     std::vector<double> *qualitaet);

#endif
