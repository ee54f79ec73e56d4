#include "optimierung.h"

#include <chrono>
#include <climits>
#include <cmath>
#include <limits>

#include "bewertung.h"
#include "kavrex.h"
#include "rangfolge.h"
#include "sicherung.h"

namespace {

using Uhr = std::chrono::steady_clock;

// What the runs of one call share.
struct Aufruf {
    KavrexLauf *lauf;
    const Einstellungen &e;
    const Problem &p;
    const std::function<void(const Generationsbericht &)> &beobachter;
    const std::function<std::string(Sicherung &)> &sichern;
    Uhr::time_point beginn;
    double sekunden_vorher;  // of the calls before the checkpoint resumed from
};

double get_Sekunden(const Aufruf &a) {
    return a.sekunden_vorher + std::chrono::duration<double>(Uhr::now() - a.beginn).count();
}

// The row accessors serve rows 0 to 9 only; a larger generation comes as
// records whose y points at the library's box-space copy.
bool read_Kandidaten(KavrexLauf *lauf, int lambda, Kandidaten *k, std::vector<Nachkommen> *datensaetze) {
    if (lambda <= get_AnzahlMaximaleNachkommen_r(lauf)) {
        for (int zeile = 0; zeile < lambda; ++zeile)
            if (get_Nachkommen_y_r(lauf, k->get_Zeile(zeile), zeile) != 1) return false;
        return true;
    }
    if (get_Nachkommen_r(lauf, datensaetze->data()) != 1) return false;
    for (int zeile = 0; zeile < lambda; ++zeile) {
        const Matrix y = (*datensaetze)[zeile].y;
        for (int i = 0; i < k->n; ++i) k->get_Zeile(zeile)[i] = y[i][0];
    }
    return true;
}

bool stop_mit_Fehler(KavrexLauf *lauf, Laufergebnis &r, const std::string &text) {
    freeDll_r(lauf);
    r.grund = Abbruchgrund::Fehler;
    r.fehler = text;
    return false;
}

// Whether the call's limits stop the run after the generation r has just
// counted; sets r.grund.
bool is_Ende(const Einstellungen &e, Laufergebnis &r) {
    if (r.beste <= e.ziel) {
        r.grund = Abbruchgrund::Ziel;
        return true;
    }
    if (r.generationen >= e.max_generationen) {
        r.grund = Abbruchgrund::Generationsgrenze;
        return true;
    }
    // Also stops a step size that has become not a number.
    if (!(r.schrittweite >= e.min_schrittweite)) {
        r.grund = Abbruchgrund::Schrittweite;
        return true;
    }
    return false;
}

// Hands the state after the generation r has just counted, before its
// ranking goes to the library, to a.sichern; "" or why it was not kept.
std::string keep_Stand(const Aufruf &a, int lauf, const Laufergebnis &r, const Laufbericht &bericht,
                       const std::vector<int> &rang) {
    Sicherung s;
    s.lauf = lauf;
    s.ergebnis = r;
    s.ergebnis.sekunden = get_Sekunden(a);
    s.bericht = bericht;
    s.rangfolge = rang;
    const int groesse = save_Lauf(a.lauf, nullptr, 0);
    if (groesse <= 0) return "the library refused to save the run";
    s.zustand.resize(static_cast<std::size_t>(groesse));
    if (save_Lauf(a.lauf, s.zustand.data(), groesse) != groesse) return "the library refused to save the run";
    return a.sichern(s);
}

// One run with lambda offspring, seeded with saatwert unless it is the
// first run without --seed, or the checkpoint's run fortsetzung; adds to
// r.  False after an error.
bool run_Lauf(const Aufruf &a, int lauf, int lambda, const Sicherung *fortsetzung, Laufergebnis &r) {
    const Einstellungen &e = a.e;
    Laufbericht bericht;
    std::vector<int> rang;
    if (fortsetzung != nullptr) {
        bericht = fortsetzung->bericht;
        rang = fortsetzung->rangfolge;
    } else {
        const std::vector<double> unten(e.n, e.untergrenze), oben(e.n, e.obergrenze);
        set_AnzahlMaximaleNachkommen_r(a.lauf, lambda);
        set_Rechenweise_r(a.lauf, e.portabel ? KAVREX_PORTABEL : KAVREX_PLATTFORM);
        if (lauf > 0)
            set_Saatwert_r(a.lauf, get_Neustartsaatwert(r.saatwert, lauf));
        else if (e.saatwert_gegeben)
            set_Saatwert_r(a.lauf, e.saatwert);
        if (set_Startwerte_r(a.lauf, e.startpunkt.data(), unten.data(), oben.data(), nullptr,
                             e.streuung.data(), nullptr, e.n) != 1)
            return stop_mit_Fehler(a.lauf, r, "the library refused to start the run");
        r.gestartet = true;
        bericht.saatwert = get_Saatwert_r(a.lauf);
        bericht.lambda = lambda;
        bericht.beste = std::numeric_limits<double>::quiet_NaN();
        if (lauf == 0) r.saatwert = bericht.saatwert;
    }

    Kandidaten kandidaten;
    kandidaten.n = e.n;
    kandidaten.anzahl = lambda;
    kandidaten.werte.resize(static_cast<std::size_t>(e.n) * lambda);
    std::vector<Nachkommen> datensaetze(lambda);
    std::vector<double> qualitaet;
    // The checkpoint's generation was evaluated and ranked before it was
    // written, and the checkpoint is that state already.
    bool fortgesetzt = fortsetzung != nullptr;
    for (;;) {
        if (!fortgesetzt) {
            const double schrittweite = get_Schrittweite_r(a.lauf);
            if (!read_Kandidaten(a.lauf, lambda, &kandidaten, &datensaetze))
                return stop_mit_Fehler(a.lauf, r, "the library refused to hand out the offspring");
            eval_Generation(a.p, kandidaten, e.jobs, e.verzoegerung_ms, &qualitaet);
            rang = rank_Nachkommen(qualitaet);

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
            a.beobachter({r.generationen, r.bewertungen, beste_hier, r.beste, schrittweite, &r.bester_punkt,
                          bericht.saatwert, lauf, lambda});
        }
        const bool ende = is_Ende(e, r);
        if (!fortgesetzt && !e.sicherung.empty() && (ende || r.generationen % e.sicherungsabstand == 0)) {
            const std::string fehler = keep_Stand(a, lauf, r, bericht, rang);
            if (!fehler.empty()) return stop_mit_Fehler(a.lauf, r, "checkpoint: " + fehler);
        }
        fortgesetzt = false;
        if (ende) break;
        if (set_BesteNachkommen_r(a.lauf, rang.data(), lambda) != 1)
            return stop_mit_Fehler(a.lauf, r, "the library refused the ranking");
    }
    freeDll_r(a.lauf);
    bericht.grund = r.grund;
    r.laeufe.push_back(bericht);
    return true;
}

}  // namespace

KavrexLauf *make_Lauf(const Sicherung *fortsetzung) {
    KavrexLauf *lauf = new_Lauf();
    if (lauf == nullptr || fortsetzung == nullptr) return lauf;
    if (fortsetzung->zustand.size() > static_cast<std::size_t>(INT_MAX) ||
        load_Lauf(lauf, fortsetzung->zustand.data(), static_cast<int>(fortsetzung->zustand.size())) != 1) {
        free_Lauf(lauf);
        return nullptr;
    }
    return lauf;
}

Laufergebnis run_Optimierung(KavrexLauf *lauf, const Einstellungen &e, const Problem &p,
                             const Sicherung *fortsetzung,
                             const std::function<void(const Generationsbericht &)> &beobachter,
                             const std::function<std::string(Sicherung &)> &sichern) {
    const Aufruf a{lauf,
                   e,
                   p,
                   beobachter,
                   sichern,
                   Uhr::now(),
                   fortsetzung != nullptr ? fortsetzung->ergebnis.sekunden : 0.0};
    Laufergebnis r;
    int erster = 0;
    if (fortsetzung != nullptr) {
        r = fortsetzung->ergebnis;
        r.gestartet = true;
        erster = fortsetzung->lauf;
    } else {
        r.beste = std::numeric_limits<double>::quiet_NaN();
        r.bester_punkt = e.startpunkt;
    }
    for (int k = erster;; ++k) {
        if (!run_Lauf(a, k, get_Neustartnachkommen(e.lambda, k), k == erster ? fortsetzung : nullptr, r))
            break;
        if (r.grund != Abbruchgrund::Schrittweite || k >= e.neustarts) break;
    }
    r.sekunden = get_Sekunden(a);
    return r;
}
