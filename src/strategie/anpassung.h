// One step of the strategy: the host's ranking makes the first-ranked
// offspring the parent; paths, covariance and step size adapt; the
// covariance is decomposed anew and the next generation drawn.
#ifndef KAVREX_STRATEGIE_ANPASSUNG_H
#define KAVREX_STRATEGIE_ANPASSUNG_H

struct Strategiezustand;

// indices[0..count-1]: offspring indices, best first.  Only the first
// entry counts; up to N entries are kept in the selection list, the rest
// are ignored, and a count below 0 counts as 0.  Returns 1, or 0 with
// nothing changed when no run is active, the generation number is INT_MAX
// (the counter's end), indices is null with count > 0, or the index the
// step would use lies outside 0 to lambda-1.
int report_Rangfolge(Strategiezustand &z, const int *indices, int count);

void recombine_Eltern(Strategiezustand &z);
void adapt_Strategie(Strategiezustand &z);

#endif
