// x = k pi/2 + r with |r| <= pi/4 (and a little), for the portable sine
// and cosine: r as a sum of two doubles, k modulo 4.
#ifndef KAVREX_NUMERIK_WINKELREDUKTION_H
#define KAVREX_NUMERIK_WINKELREDUKTION_H

#include <cstdint>

#include "portabel_tafeln.h"
#include "zweifach.h"

namespace portabel {

// Largest |x| reduce_Winkel takes.
inline constexpr double Winkel_schnell_bis = 0x1p19;

// Cody and Waite's reduction for pi/4 < |x| <= Winkel_schnell_bis, with
// pi/2 in four parts: r to within 2^-104 |r| + 2^-136.
//
// |k| < 2^19: k Halbpi_1..3 are exact (33 bits each), and so is
// t = x - k Halbpi_1 (Sterbenz: both within a factor 2 of each other).  The
// two subtractions that follow keep their errors ue, ve, below 2^-53 of
// u = t - k Halbpi_2 = r + k (pi/2 - Halbpi_1 - Halbpi_2) and of v ~ r, so
// |ue| < 2^-53 |r| + 2^-102; what is lost is the rounding of their sum and
// of k Halbpi_4 (< 2^-84): below 2^-105 |r| + 2^-137, and the truncation
// of pi/2 after Halbpi_4, 2^-156 k.
inline void reduce_Winkel(double x, int &k, Zweifach &r) {
    const double runder = 0x1.8p52;  // x + runder - runder rounds x to an integer
    const double kd = (x * Zwei_durch_pi_naeherung + runder) - runder;
    const double t = x - kd * Halbpi_1;
    double u, ue, v, ve;
    add_Exakt(t, -(kd * Halbpi_2), u, ue);
    add_Exakt(u, -(kd * Halbpi_3), v, ve);
    // v and the rest as they are (|rest| < 2^-51 |v|): a sum of two doubles
    // all the same, which the callers take as one.
    r.hoch = v;
    r.tief = (ue + ve) - kd * Halbpi_4;
    k = static_cast<int>(kd);
}

// Payne and Hanek's for every finite |x| > pi/4: x 2/pi from the bits of
// 2/pi in integer arithmetic, exact to 2^-298; r to within 2^-103 of |r|.
void reduce_Winkel_Genau(double x, int &k, Zweifach &r);

// The same to 2^-287: |x 2/pi - k| (k modulo 4) as bruch[0..8] 2^-288, least
// significant word first, and its sign.
void reduce_Winkel_Bruch(double x, int &k, std::uint32_t *bruch, bool &negativ);

}  // namespace portabel

#endif
