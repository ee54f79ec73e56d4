// The three paths of each portable function, for the tests that check each:
// try_X gives the fast path's result where its rounding test decides (and
// for the special values) and false otherwise; form_X_Genau computes in
// sums of two doubles to some 2^-100 and rounds, correctly where its own
// test decides (which it reports), to within 0.5 units and 2^-97 of the
// value otherwise; form_X_Exakt computes in fixed point to some 2^-270 of
// the value (festkomma.h) and rounds correctly unless the value lies within
// 2^-275 or so of a midpoint between doubles.  X_Portabel takes the next
// path only where the one before does not decide.
#ifndef KAVREX_NUMERIK_PORTABEL_PFADE_H
#define KAVREX_NUMERIK_PORTABEL_PFADE_H

namespace portabel {

bool try_Kosinus(double x, double &wert);
bool try_Sinus(double x, double &wert);
bool try_Logarithmus(double x, double &wert);
bool try_Exponential(double x, double &wert);
bool try_Arkuskosinus(double x, double &wert);

double form_Kosinus_Genau(double x, bool &entschieden);
double form_Sinus_Genau(double x, bool &entschieden);
double form_Logarithmus_Genau(double x, bool &entschieden);
double form_Exponential_Genau(double x, bool &entschieden);
double form_Arkuskosinus_Genau(double x, bool &entschieden);

double form_Kosinus_Exakt(double x, bool &entschieden);
double form_Sinus_Exakt(double x, bool &entschieden);
double form_Logarithmus_Exakt(double x, bool &entschieden);
double form_Exponential_Exakt(double x, bool &entschieden);
double form_Arkuskosinus_Exakt(double x, bool &entschieden);

}  // namespace portabel

#endif
