// A host's own point in place of one offspring of the current generation:
// a repaired or rounded candidate, a known good point, a migrant.
#ifndef KAVREX_STRATEGIE_EINSETZUNG_H
#define KAVREX_STRATEGIE_EINSETZUNG_H

struct Strategiezustand;

// Makes box-space point x offspring k of z's active run: each changed
// coordinate takes the angle of x[i] nearest the mean's, the step is angle
// minus mean, and the deviates are the ones that give that step under B, D
// and sigma; the row's box values become x.  Coordinates equal to the row's
// own box values keep their angle and step.  Returns false, with z
// unchanged, when x is not finite and inside its closed box, or when the
// adaptation could not carry the point (see the header's manual).  Needs
// an active run and 0 <= k < lambda.
bool insert_Nachkommen(Strategiezustand &z, const double *x, int k);

#endif
