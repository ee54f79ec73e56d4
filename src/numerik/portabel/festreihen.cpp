/*
 * Sine and cosine share one alternating loop, the exponential has its own; each ends once
 * truncation leaves a zero term, which |r| <= 1 brings about quickly.
 */
#include "festreihen.h"

namespace portabel {

namespace {

// sum over n of (-1)^n r^(2n + erster) / (2n + erster)!.
Fest form_Wechselreihe(const Fest &r, int erster) {
    const Fest q = multipliziere_Fest(r, r);
    Fest glied = erster == 1 ? r : form_Fest(1.0);
    Fest summe = glied;
    for (std::uint32_t n = static_cast<std::uint32_t>(erster) + 1; !ist_Null(glied); n += 2) {
        // Sine starts at n = 2 and divides by 6, then 20; cosine at n = 1, by 2, then 12.
        glied = dividiere_Fest(multipliziere_Fest(glied, q), n * (n + 1));
        // glied still carries the previous term's sign, so subtracting it alternates the series.
        summe = sub_Fest(summe, glied);
        glied.negativ = !glied.negativ;  // the next term's sign
    }
    return summe;
}

}  // namespace

Fest form_Sinus_Fest(const Fest &r) { return form_Wechselreihe(r, 1); }

Fest form_Kosinus_Fest(const Fest &r) { return form_Wechselreihe(r, 0); }

Fest form_Exponential_Fest(const Fest &r) {
    Fest glied = form_Fest(1.0), summe = glied;
    for (std::uint32_t n = 1; !ist_Null(glied); ++n) {
        glied = dividiere_Fest(multipliziere_Fest(glied, r), n);
        summe = add_Fest(summe, glied);
    }
    return summe;
}

}  // namespace portabel
