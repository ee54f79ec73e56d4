// The matrix-vector products of a generation and of an adaptation step.
// Each element of a result sums its terms in the order written below,
// starting from 0; the loops only compute independent elements side by
// side.  Square matrices are contiguous, row-major, n x n; B is held
// transposed (row j is eigenvector j).
#ifndef KAVREX_NUMERIK_PRODUKTE_H
#define KAVREX_NUMERIK_PRODUKTE_H

#include "kavrex.h"

// M = B * D, held transposed: row l of mt is row l of bt times d[l], the
// one product that the full sum over the diagonal D amounts to.
void form_Produkt_BD(const double *bt, const double *d, int n, double *mt);

// v = B * s: v[i] sums bt(j, i) * s[j] over j from 0 upward.
void form_Produkt_Bv(const double *bt, const double *s, int n, double *v);

// The steps of the lambda offspring of a generation from their deviates
// std: w = (M * std) * sigma, each w[j] summing mt(l, j) * std[l] over l
// from 0 upward, and y = mittel + w.  Runs the chosen kernel set.
void form_Schritte(int n, int lambda, const double *mt, double sigma, const double *mittel,
                   Nachkommen *kinder);

// The deviates that give the step w under B, D and sigma, for a step the
// host chose rather than the generation: std[j] = ((sum of bt(j, i) * w[i]
// over i from 0 upward) / d[j]) / sigma, and 0 where d[j] is 0 (no deviate
// moves along an eigenvector without spread).
void form_Abweichungen_Schritt(const double *bt, const double *d, double sigma, const double *w, int n,
                               double *std_);

// The rank-one update, made symmetric: with c_ij = (1 - ccov) c(i, j) +
// ccov (p_i p_j), both neu and kopie get (c_ij + c_ji) / 2.  Each element of
// a pair is computed exactly as the update gives it.  neu and kopie are
// neither c nor each other.
void form_Rang_Eins(const double *c, const double *p, int n, double ccov, double *neu, double *kopie);

#endif
