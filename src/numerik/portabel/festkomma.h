// Numbers in fixed point with 288 bits after the point and 32 before, in
// integer arithmetic: the last path of the portable functions, for the
// arguments whose value lies too close to a midpoint between doubles for
// sums of two doubles to tell.  Exact but for the truncation each product
// and quotient makes (2^-288).
#ifndef KAVREX_NUMERIK_FESTKOMMA_H
#define KAVREX_NUMERIK_FESTKOMMA_H

#include <cstdint>

namespace portabel {

inline constexpr int Festworte = 10;  // 9 after the point, 1 before

// +-(sum of w[i] 2^(32 i)) 2^-288.
struct Fest {
    std::uint32_t w[Festworte];
    bool negativ;
};

Fest form_Fest(double x);  // exact for |x| < 2^31, bits below 2^-288 cut off
Fest form_Fest(const std::uint32_t *worte, bool negativ);  // Festworte words
Fest add_Fest(const Fest &a, const Fest &b);
Fest sub_Fest(const Fest &a, const Fest &b);
Fest multipliziere_Fest(const Fest &a, const Fest &b);
Fest multipliziere_Fest(const Fest &a, std::uint32_t b);
Fest dividiere_Fest(const Fest &a, std::uint32_t b);
Fest dividiere_Fest(const Fest &a, const Fest &b);
Fest halbiere_Fest(const Fest &a, int mal);  // a 2^-mal
bool ist_Null(const Fest &a);

// a 2^e rounded to the nearest double, subnormals and overflow included,
// where every number within 2^12 units of the last word of a rounds alike.
bool runde_Fest(const Fest &a, int e, double &wert);

}  // namespace portabel

#endif
