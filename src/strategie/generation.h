// One generation: lambda correlated normal mutations around the mean.
#ifndef KAVREX_STRATEGIE_GENERATION_H
#define KAVREX_STRATEGIE_GENERATION_H

// Draws the next generation into the offspring records of z's run, in
// place, and counts it.  Needs an active run's storage.
struct Strategiezustand;

void make_Nachkommen(Strategiezustand &z);

struct Zufallsvorrat;

// The next generation's deviates, still to be drawn, as a buffer that work
// before the generation may fill ahead; end_Vorrat takes back what was
// drawn.  make_Nachkommen draws the rest.
Zufallsvorrat begin_Vorrat(const Strategiezustand &z);
void end_Vorrat(Strategiezustand &z, const Zufallsvorrat &vorrat);

#endif
