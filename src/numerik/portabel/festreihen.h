// sin, cos and exp in fixed point by their Taylor series, for the last path
// of the portable functions: each term from the one before by a product
// and a quotient by an integer, until it vanishes; some 2^-281 in all.
#ifndef KAVREX_NUMERIK_FESTREIHEN_H
#define KAVREX_NUMERIK_FESTREIHEN_H

#include "festkomma.h"

namespace portabel {

Fest form_Sinus_Fest(const Fest &r);        // |r| <= 1
Fest form_Kosinus_Fest(const Fest &r);      // |r| <= 1
Fest form_Exponential_Fest(const Fest &r);  // |r| <= 1

}  // namespace portabel

#endif
