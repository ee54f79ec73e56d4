// Start and end of a run.
#ifndef KAVREX_STRATEGIE_LAUF_H
#define KAVREX_STRATEGIE_LAUF_H

#include <cstdint>

struct Strategiezustand;
struct KavrexLauf;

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

// Starts a run of z with the uniform generator seeded from seed and generates
// generation 1.  Returns 1, or 0 with nothing changed when a run is
// active, the arguments cannot give a finite run, the requested offspring
// count is negative, or the memory cannot be had.
int start_Lauf(Strategiezustand &z, const Startwerte &werte, std::uint32_t seed);

// Ends the run of z, if any, releasing all its storage.
void end_Lauf(Strategiezustand &z);

// Whether a start from werte can give a finite run (what start_Lauf checks
// of its arguments).
bool check_Startwerte(const Startwerte &werte);

// The storage of a run of n parameters and lambda offspring in z, all zero;
// false when it cannot be had, and then free_Laufspeicher releases what was.
bool alloc_Laufspeicher(Strategiezustand &z, int n, int lambda);
void free_Laufspeicher(Strategiezustand &z);

// The strategy's constants, fixed functions of N, and the quality slots.
void init_Konstanten(Strategiezustand &z);

// A run object with no run, the default offspring count and no seed;
// nullptr when its memory cannot be had.
KavrexLauf *alloc_Lauf();
// Ends the object's run, if any, and releases it; nullptr does nothing.
void release_Lauf(KavrexLauf *lauf);

#endif
