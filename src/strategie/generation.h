// One generation: lambda correlated normal mutations around the mean.
#ifndef KAVREX_STRATEGIE_GENERATION_H
#define KAVREX_STRATEGIE_GENERATION_H

// Draws the next generation into the offspring records of the run, in
// place, and counts it.  Needs an active run's storage.
void make_Nachkommen();

#endif
