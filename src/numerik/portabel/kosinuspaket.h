// The box mapping's cosines two, four or eight at a time: templates over
// GCC's vector types, instantiated for each kernel set by the caller (the
// portable functions themselves know nothing of the kernel choice).
#ifndef KAVREX_NUMERIK_PORTABEL_KOSINUSPAKET_H
#define KAVREX_NUMERIK_PORTABEL_KOSINUSPAKET_H

#include <cstddef>
#include <cstring>

#include "kreistafel.h"
#include "portabel.h"
#include "portabel_tafeln.h"
#include "winkelreduktion.h"

namespace portabel {

// The box mapping's cosines two, four or eight at a time in the kernel
// set's vectors: the fast path's operations above on each element, the
// same IEEE operations in the same order, so the same bits; an element the
// fast path does not decide, or that its special cases or Payne and
// Hanek's reduction take, is left to cos_Portabel.
typedef double Paket_2 __attribute__((vector_size(16)));
typedef double Paket_4 __attribute__((vector_size(32)));
typedef double Paket_8 __attribute__((vector_size(64)));
typedef unsigned long long Bits_2 __attribute__((vector_size(16)));
typedef unsigned long long Bits_4 __attribute__((vector_size(32)));
typedef unsigned long long Bits_8 __attribute__((vector_size(64)));

template <typename P>
inline void add_Exakt_Paket(const P &a, const P &b, P &s, P &e) {
    s = a + b;
    const P bb = s - a;
    e = (a - (s - bb)) + (b - bb);
}

template <typename P, typename U>
inline void form_Kosinus_Paket(const double *t, int teil, double *wert, bool *sicher) {
    const int Breite = sizeof(P) / sizeof(double);
    const double runder = 0x1.8p52;
    P x;
    for (int l = 0; l < Breite; ++l) x[l] = l < teil ? t[l] : 1.0;
    const U ohne_vorzeichen = (U)x & 0x7FFFFFFFFFFFFFFFull;
    const P betrag = (P)ohne_vorzeichen;
    const U gueltig = (U)((betrag <= Winkel_schnell_bis) & (betrag >= 0x1p-27));
    x = (P)((U)x & gueltig);
    // reduce_Winkel
    const P y = x * Zwei_durch_pi_naeherung + runder;
    const P kd = y - runder;
    const P t1 = x - kd * Halbpi_1;
    P u, ue, v, ve;
    add_Exakt_Paket<P>(t1, -(kd * Halbpi_2), u, ue);
    add_Exakt_Paket<P>(u, -(kd * Halbpi_3), v, ve);
    const P rl = (ue + ve) - kd * Halbpi_4;
    const U n = (U)y + 1u;  // k + 1 in the low bits
    const P fehler_r = 0x1p-104 * (P)((U)v & 0x7FFFFFFFFFFFFFFFull) + 0x1p-136;
    // form_Kreiswert
    const U vorzeichen_r = (U)v & Vorzeichenbit;
    const P b = (P)((U)v ^ vorzeichen_r);
    const P rest = (P)((U)rl ^ vorzeichen_r);
    const P gerundet = b * 64.0 + runder;
    const U j = (U)gerundet & 63u;
    double spalten[6][Breite];
    for (int l = 0; l < Breite; ++l) {
        const double *zeile = Kreistafel_werte.w[n[l] & 1u][j[l]];
        for (int i = 0; i < 6; ++i) spalten[i][l] = zeile[i];
    }
    P z[6];
    std::memcpy(z, spalten, sizeof z);
    const P sh = b - (gerundet - runder) * (1.0 / 64);
    const P q = sh * sh, q2 = q * q;
    const P sinusrest = rest + (sh * q) * ((-1.0 / 6 + q * (1.0 / 120)) - q2 * (1.0 / 5040));
    const P kosinusrest = ((q2 * (1.0 / 24 - q * (1.0 / 720)) + (q2 * q2) * (1.0 / 40320)) - q * 0.5) - sh * rest;
    const P g = 134217729.0 * sh, s1 = g - (g - sh), s2 = sh - s1;
    const P p = z[2] * sh;
    const P pe = ((z[4] * s1 - p) + z[4] * s2 + z[5] * s1) + z[5] * s2;
    P w, we;
    add_Exakt_Paket<P>(z[0], p, w, we);
    const P schwanz = (((z[3] * sh + z[1] * kosinusrest) + (pe + z[1])) + (z[2] * sinusrest + z[0] * kosinusrest)) + we;
    const U gerade = (n & 1u) - 1u;
    const U vorzeichen = ((n & 2u) << 62) ^ (vorzeichen_r & gerade);
    const P hoch = (P)((U)w ^ vorzeichen), tief = (P)((U)schwanz ^ vorzeichen);
    // runde_Sicher_Kurz
    const P fehler = 0x1p-62 * (P)((U)hoch & 0x7FFFFFFFFFFFFFFFull) + fehler_r;
    const P unten = hoch + (tief - fehler), oben = hoch + (tief + fehler);
    const U gut = gueltig & (U)(unten == oben);
    for (int l = 0; l < teil; ++l) {
        wert[l] = unten[l];
        sicher[l] = gut[l] != 0;
    }
}

template <typename P, typename U>
inline void form_Kosinusreihe(const double *t, double *ergebnis, std::ptrdiff_t anzahl) {
    const int Breite = sizeof(P) / sizeof(double);
    double wert[Breite];
    bool sicher[Breite];
    for (std::ptrdiff_t anfang = 0; anfang < anzahl; anfang += Breite) {
        const int teil = anzahl - anfang < Breite ? static_cast<int>(anzahl - anfang) : Breite;
        form_Kosinus_Paket<P, U>(t + anfang, teil, wert, sicher);
        for (int l = 0; l < teil; ++l)
            ergebnis[anfang + l] = sicher[l] ? wert[l] : cos_Portabel(t[anfang + l]);
    }
}

}  // namespace portabel

#endif
