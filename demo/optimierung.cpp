#include "optimierung.h"

#include <chrono>
#include <cmath>
#include <limits>

#include "bewertung.h"
#include "kavrex.h"
#include "rangfolge.h"

namespace {

// The row accessors serve rows 0 to 9 only; a larger generation comes as
// records whose y points at the library's box-space copy.
bool read_Kandidaten(int lambda, Kandidaten *k, std::vector<Nachkommen> *datensaetze) {
    if (lambda <= get_AnzahlMaximaleNachkommen()) {
        for (int zeile = 0; zeile < lambda; ++zeile)
            if (get_Nachkommen_y(k->get_Zeile(zeile), zeile) != 1) return false;
        return true;
    }
    if (get_Nachkommen(datensaetze->data()) != 1) return false;
    for (int zeile = 0; zeile < lambda; ++zeile) {
        const Matrix y = (*datensaetze)[zeile].y;
        for (int i = 0; i < k->n; ++i) k->get_Zeile(zeile)[i] = y[i][0];
    }
    return true;
}

bool stop_mit_Fehler(Laufergebnis &r, const std::string &text) {
    freeDll();
    r.grund = Abbruchgrund::Fehler;
    r.fehler = text;
    return false;
}

// One run with lambda offspring, seeded with saatwert unless it is the
// first run without --seed; adds to r.  False after an error.
bool run_Lauf(const Einstellungen &e, const Problem &p, int lauf, int lambda,
              const std::function<void(const Generationsbericht &)> &beobachter, Laufergebnis &r) {
    const std::vector<double> unten(e.n, e.untergrenze), oben(e.n, e.obergrenze);
    set_AnzahlMaximaleNachkommen(lambda);
    if (lauf > 0)
        set_Saatwert(get_Neustartsaatwert(r.saatwert, lauf));
    else if (e.saatwert_gegeben)
        set_Saatwert(e.saatwert);
    if (set_Startwerte(e.startpunkt.data(), unten.data(), oben.data(), nullptr, e.streuung.data(), nullptr,
                       e.n) != 1)
        return stop_mit_Fehler(r, "the library refused to start the run");
    r.gestartet = true;
    Laufbericht bericht;
    bericht.saatwert = get_Saatwert();
    bericht.lambda = lambda;
    bericht.beste = std::numeric_limits<double>::quiet_NaN();
    if (lauf == 0) r.saatwert = bericht.saatwert;

    Kandidaten kandidaten;
    kandidaten.n = e.n;
    kandidaten.anzahl = lambda;
    kandidaten.werte.resize(static_cast<std::size_t>(e.n) * lambda);
    std::vector<Nachkommen> datensaetze(lambda);
    std::vector<double> qualitaet;
    for (;;) {
        const double schrittweite = get_Schrittweite();
        if (!read_Kandidaten(lambda, &kandidaten, &datensaetze))
            return stop_mit_Fehler(r, "the library refused to hand out the offspring");
        eval_Generation(p, kandidaten, e.jobs, e.verzoegerung_ms, &qualitaet);
        const std::vector<int> rang = rank_Nachkommen(qualitaet);

        const double beste_hier = qualitaet[rang[0]];
        // A comparison with a NaN is false, so the first number found wins.
        if (beste_hier < r.beste || (std::isnan(r.beste) && !std::isnan(beste_hier))) {
            r.beste = beste_hier;
            const double *x = kandidaten.get_Zeile(rang[0]);
            r.bester_punkt.assign(x, x + e.n);
        }
        if (beste_hier < bericht.beste || (std::isnan(bericht.beste) && !std::isnan(beste_hier)))
            bericht.beste = beste_hier;
        ++r.generationen;
        r.bewertungen += lambda;
        ++bericht.generationen;
        bericht.bewertungen += lambda;
        r.schrittweite = schrittweite;
        beobachter({r.generationen, r.bewertungen, beste_hier, r.beste, schrittweite, &r.bester_punkt,
                    bericht.saatwert, lauf, lambda});

        if (r.beste <= e.ziel) {
            r.grund = Abbruchgrund::Ziel;
            break;
        }
        if (r.generationen >= e.max_generationen) {
            r.grund = Abbruchgrund::Generationsgrenze;
            break;
        }
        // Also stops a step size that has become not a number.
        if (!(schrittweite >= e.min_schrittweite)) {
            r.grund = Abbruchgrund::Schrittweite;
            break;
        }
        if (set_BesteNachkommen(rang.data(), lambda) != 1)
            return stop_mit_Fehler(r, "the library refused the ranking");
    }
    freeDll();
    bericht.grund = r.grund;
    r.laeufe.push_back(bericht);
    return true;
}

}  // namespace

Laufergebnis run_Optimierung(const Einstellungen &e, const Problem &p,
                             const std::function<void(const Generationsbericht &)> &beobachter) {
    using Uhr = std::chrono::steady_clock;
    const Uhr::time_point beginn = Uhr::now();
    Laufergebnis r;
    r.beste = std::numeric_limits<double>::quiet_NaN();
    r.bester_punkt = e.startpunkt;
    for (int lauf = 0; lauf <= e.neustarts; ++lauf) {
        if (!run_Lauf(e, p, lauf, get_Neustartnachkommen(e.lambda, lauf), beobachter, r)) break;
        if (r.grund != Abbruchgrund::Schrittweite) break;
    }
    r.sekunden = std::chrono::duration<double>(Uhr::now() - beginn).count();
    return r;
}
