// Start and end of a run.
#ifndef KAVREX_STRATEGIE_LAUF_H
#define KAVREX_STRATEGIE_LAUF_H

#include <cstdint>

// What the host hands to a run start.  Reservewerte and Parameterzeiger may
// be null; the library keeps them but never uses them.
struct Startwerte {
    const double *Startwert;
    const double *Untergrenze;
    const double *Obergrenze;
    const double *Reservewerte;
    const double *Startstreuung;
    void *const *Parameterzeiger;
    int AnzahlParameter;
};

// Starts a run with the uniform generator seeded from seed and generates
// generation 1.  Returns 1, or 0 with nothing changed when a run is
// active, the arguments cannot give a finite run, the requested offspring
// count is negative, or the memory cannot be had.
int start_Lauf(const Startwerte &werte, std::uint32_t seed);

// Ends the run, if any, releasing all its storage.
void end_Lauf();

#endif
