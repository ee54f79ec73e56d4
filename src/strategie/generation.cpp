#include "generation.h"

#include <cstddef>

#include "abbildung.h"
#include "numerik/plattform/rechenweise.h"
#include "numerik/algebra/produkte.h"
#include "numerik/algebra/zufallsvorrat.h"
#include "zustand.h"

namespace {

// The deviates of a generation.
std::ptrdiff_t count_Abweichungen(const Strategiezustand &z) {
    return static_cast<std::ptrdiff_t>(z.AnzahlNachkommen) * z.AnzahlParameter;
}

// The box values of the generation, computed once: every read of an
// offspring then only copies.  The cosines of all of them in one call.
void form_Box(const Strategiezustand &z, int n, int lambda) {
    const double halbpi = get_Pi(z.Weise) / 2;
    for (int k = 0; k < lambda; ++k) {
        const double *y = z.Nachkommen_intern[k].y[0];
        double *box = z.Box_y + static_cast<std::ptrdiff_t>(k) * n;
        for (int i = 0; i < n; ++i) box[i] = shift_Winkel(y[i], halbpi);
    }
    form_Kosinus_weise(z.Weise, z.Box_y, z.Box_y, count_Abweichungen(z));
    for (int k = 0; k < lambda; ++k) {
        double *box = z.Box_y + static_cast<std::ptrdiff_t>(k) * n;
        for (int i = 0; i < n; ++i) box[i] = map_Box_Kosinus(box[i], z.Untergrenze[i], z.Obergrenze[i]);
    }
}

}  // namespace

Zufallsvorrat begin_Vorrat(const Strategiezustand &z) {
    return {z.Abweichungen + z.Vorrat_gezogen, count_Abweichungen(z) - z.Vorrat_gezogen, z.Zufall, z.Tafeln};
}

void end_Vorrat(Strategiezustand &z, const Zufallsvorrat &vorrat) {
    z.Zufall = vorrat.zustand;
    z.Vorrat_gezogen = count_Abweichungen(z) - vorrat.offen;
}

void make_Nachkommen(Strategiezustand &z) {
    z.GenerationNummer = z.GenerationNummer + 1;
    const int n = z.AnzahlParameter;
    const int lambda = z.AnzahlNachkommen;
    form_Produkt_BD(z.Eigenvektoren, z.Eigenwurzeln, n, z.Produkt_BD);
    // Deviates offspring by offspring, coordinate by coordinate: that order
    // is what makes a seeded generation reproducible.
    // The std matrices of the offspring point into the block drawn here.
    Zufallsvorrat vorrat = begin_Vorrat(z);
    draw_Vorrat(vorrat, vorrat.offen);
    end_Vorrat(z, vorrat);
    z.Vorrat_gezogen = 0;  // all of them now belong to this generation
    form_Schritte(n, lambda, z.Produkt_BD, z.Schrittweite, z.Mittel_y, z.Nachkommen_intern);
    form_Box(z, n, lambda);
    for (int k = 0; k < lambda; ++k) z.Eingesetzt[k] = 0;
}
