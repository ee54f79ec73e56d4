// sin(n pi/2 + r) for |r| <= pi/4 and a little, in sums of two doubles:
// the precise path of the portable sine and cosine, and the correction
// step of the portable arc cosine.
#ifndef KAVREX_NUMERIK_KREISKERN_H
#define KAVREX_NUMERIK_KREISKERN_H

#include "zweifach.h"

namespace portabel {

// To within some 2^-101 of the value, for r exact to 2^-103 of itself.
Zweifach form_Kreiswert_Genau(int n, const Zweifach &r);

}  // namespace portabel

#endif
