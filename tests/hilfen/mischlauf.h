// Run arguments drawn over the whole range a start accepts, every kind of
// parameter together: boxes at ordinary and extreme positions, from a
// subnormal to 1e300 wide, either way round, fixed (lo = hi), one-sided
// (the other bound at 8e307) and ones whose value at +-pi/2 rounds past a
// bound; starts on, just inside, between and outside the bounds; spreads of
// 1e100 to 1e150 for a third of the parameters, beside ordinary, tiny,
// subnormal and zero ones; lambda from 1 to 300.  The draws take the
// generator's raw output, so that every target draws the same runs.
#ifndef KAVREX_TESTS_MISCHLAUF_H
#define KAVREX_TESTS_MISCHLAUF_H

#include <cmath>
#include <cstdint>
#include <random>
#include <utility>
#include <vector>

struct Mischlauf {
    std::vector<double> lo, hi, start, streuung;
    int lambda;
};

inline int draw_Zahl(std::mt19937 &zufall, int k) {
    return static_cast<int>(static_cast<std::uint32_t>(zufall()) % static_cast<std::uint32_t>(k));
}

template <int K>
double draw_Eintrag(std::mt19937 &zufall, const double (&t)[K]) {
    return t[draw_Zahl(zufall, K)];
}

inline Mischlauf draw_Mischlauf(std::mt19937 &zufall, int n_hoechstens) {
    const double lagen[] = {
        0.0, 1.0, -1.0, 3.0, -5.0, 1e-300, -1e6, 1e10, -1e17, 1e150, -1e300, 1e307, 4.9406564584124654e-324};
    const double breiten[] = {0.5,   1.0,  10.0,  3.14159, 2e6,
                              1e-10, 1e17, 1e100, 1e300,   4.9406564584124654e-324};
    const double kreuzend[][2] = {
        {4.0337529190689754, 118.45584363997797}, {80.28549152229672, 89.46248643236278}, {1, 1e17}};
    const double riesig[] = {1e150, -1e150, 1e120, 1e110, 1e100};
    const double sonst[] = {
        1.0, 1.0, 0.5, 10.0, 1e-8, 1e-60, 1e-200, 1e-300, 2.2250738585072009e-308, 4.9406564584124654e-324,
        0.0};
    const int lambdas[] = {1, 2, 5, 10, 28, 60, 150, 300};
    Mischlauf l;
    const int n = 1 + draw_Zahl(zufall, n_hoechstens);
    l.lambda = lambdas[draw_Zahl(zufall, 8)];
    for (int i = 0; i < n; ++i) {
        const double lage = draw_Eintrag(zufall, lagen), breite = draw_Eintrag(zufall, breiten);
        double lo = lage, hi = lage + breite;
        switch (draw_Zahl(zufall, 6)) {
            case 0: break;
            case 1: std::swap(lo, hi); break;
            case 2: hi = lo; break;
            case 3: hi = 8e307; break;
            case 4:
                lo = -8e307;
                hi = lage;
                break;
            default: {
                const double *k = kreuzend[draw_Zahl(zufall, 3)];
                lo = k[0];
                hi = k[1];
                if (draw_Zahl(zufall, 2)) std::swap(lo, hi);
            }
        }
        double x = 0;
        switch (draw_Zahl(zufall, 7)) {
            case 0: x = lo; break;
            case 1: x = hi; break;
            case 2: x = lo / 2 + hi / 2; break;
            case 3: x = std::nextafter(lo, hi); break;
            case 4: x = std::nextafter(hi, lo); break;
            case 5: x = lo < hi ? lo - 1 : lo + 1; break;  // outside, beyond lo
            default: x = lo + (draw_Zahl(zufall, 1000) / 1000.0) * (hi - lo); break;
        }
        l.lo.push_back(lo);
        l.hi.push_back(hi);
        l.start.push_back(x);
        l.streuung.push_back(draw_Zahl(zufall, 3) == 0 ? draw_Eintrag(zufall, riesig)
                                                       : draw_Eintrag(zufall, sonst));
    }
    return l;
}

#endif
