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

Laufergebnis stop_mit_Fehler(Laufergebnis r, const std::string &text) {
    freeDll();
    r.grund = Abbruchgrund::Fehler;
    r.fehler = text;
    return r;
}

}  // namespace

Laufergebnis run_Optimierung(const Einstellungen &e, const Problem &p,
                             const std::function<void(const Generationsbericht &)> &beobachter) {
    using Uhr = std::chrono::steady_clock;
    const Uhr::time_point beginn = Uhr::now();
    Laufergebnis r;
    r.beste = std::numeric_limits<double>::quiet_NaN();
    r.bester_punkt = e.startpunkt;

    const std::vector<double> unten(e.n, e.untergrenze), oben(e.n, e.obergrenze);
    set_AnzahlMaximaleNachkommen(e.lambda);
    if (e.saatwert_gegeben) set_Saatwert(e.saatwert);
    if (set_Startwerte(e.startpunkt.data(), unten.data(), oben.data(), nullptr, e.streuung.data(),
                       nullptr, e.n) != 1)
        return stop_mit_Fehler(r, "the library refused to start the run");
    r.gestartet = true;
    r.saatwert = get_Saatwert();

    Kandidaten kandidaten;
    kandidaten.n = e.n;
    kandidaten.anzahl = e.lambda;
    kandidaten.werte.resize(static_cast<std::size_t>(e.n) * e.lambda);
    std::vector<Nachkommen> datensaetze(e.lambda);
    std::vector<double> qualitaet;
    for (;;) {
        const long generation = get_GenerationNummer();
        const double schrittweite = get_Schrittweite();
        if (!read_Kandidaten(e.lambda, &kandidaten, &datensaetze))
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
        r.generationen = generation;
        r.bewertungen += e.lambda;
        r.schrittweite = schrittweite;
        beobachter({generation, r.bewertungen, beste_hier, r.beste, schrittweite, &r.bester_punkt,
                    r.saatwert});

        if (r.beste <= e.ziel) {
            r.grund = Abbruchgrund::Ziel;
            break;
        }
        if (generation >= e.max_generationen) {
            r.grund = Abbruchgrund::Generationsgrenze;
            break;
        }
        // Also stops a step size that has become not a number.
        if (!(schrittweite >= e.min_schrittweite)) {
            r.grund = Abbruchgrund::Schrittweite;
            break;
        }
        if (set_BesteNachkommen(rang.data(), e.lambda) != 1)
            return stop_mit_Fehler(r, "the library refused the ranking");
    }
    freeDll();
    r.sekunden = std::chrono::duration<double>(Uhr::now() - beginn).count();
    return r;
}
