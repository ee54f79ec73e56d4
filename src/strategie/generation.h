// One generation: lambda correlated normal mutations around the mean.
#ifndef KAVREX_STRATEGIE_GENERATION_H
#define KAVREX_STRATEGIE_GENERATION_H

// Draws the next generation into the offspring records of the run, in
// place, and counts it.  Needs an active run's storage.
void make_Nachkommen();

struct Zufallsvorrat;

// The next generation's deviates, still to be drawn, as a buffer that work
// before the generation may fill ahead; end_Vorrat takes back what was
// drawn.  make_Nachkommen draws the rest.
Zufallsvorrat begin_Vorrat();
void end_Vorrat(const Zufallsvorrat &vorrat);

#endif
