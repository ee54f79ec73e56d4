/*
 * Prints the text around a run to a stream the caller supplies: one line on the problem
 * beforehand, and a block of results afterwards. Both functions only read their arguments and
 * flush at the end, so the first line is visible while the run is still working. The wording for
 * why a run stopped is shared between the overall result and the list of single runs.
 */
#include "zusammenfassung.h"

#include <cmath>

#include "kavrex.h"

namespace {

// Enough of a long point to recognise it; the trace has all of it.
const int Gezeigte_Koordinaten = 12;

// With 15 coordinates it prints the first 12 and then ", ... (15 coordinates)". It ends the line
// itself.
void print_Punkt(std::FILE *aus, const std::vector<double> &x) {
    const int n = static_cast<int>(x.size());
    for (int i = 0; i < n && i < Gezeigte_Koordinaten; ++i)
        std::fprintf(aus, "%s%.9g", i == 0 ? "" : ", ", x[i]);
    if (n > Gezeigte_Koordinaten) std::fprintf(aus, ", ... (%d coordinates)", n);
    std::fprintf(aus, "\n");
}

}  // namespace

const char *get_Abbruchtext(Abbruchgrund grund) {
    switch (grund) {
        case Abbruchgrund::Ziel: return "target reached";
        case Abbruchgrund::Generationsgrenze: return "generation limit reached";
        case Abbruchgrund::Schrittweite: return "step size below the floor";
        case Abbruchgrund::Fehler: return "error";
    }
    // Reached only by a value outside the enumeration. Without a default case, compilers can warn
    // when a new reason has no text.
    return "?";
}

void print_Aufgabe(std::FILE *aus, const Einstellungen &e) {
    // This text stays for unequal spreads such as {1, 2}; {0.5, 0.5} replaces it with "spread
    // 0.5". The list must have at least one entry, since element 0 is read in either case.
    char streuung[48] = "spread per parameter";
    bool einheitlich = true;
    for (double s : e.streuung) einheitlich = einheitlich && s == e.streuung[0];
    if (einheitlich) std::snprintf(streuung, sizeof streuung, "spread %g", e.streuung[0]);
    std::fprintf(aus,
                 "kavrex-demo with Kavrex %s: %s, N = %d, lambda = %d, box [%g, %g], %s, "
                 "target %g, at most %ld generations, %d job%s",
                 get_DllVersion(), get_Funktionsname(e.funktion), e.n, e.lambda, e.untergrenze, e.obergrenze,
                 streuung, e.ziel, e.max_generationen, e.jobs, e.jobs == 1 ? "" : "s");
    if (e.neustarts > 0) std::fprintf(aus, ", up to %d restart%s", e.neustarts, e.neustarts == 1 ? "" : "s");
    std::fprintf(aus, "\n");
    std::fflush(aus);
}

void print_Zusammenfassung(std::FILE *aus, const Einstellungen &e, const Problem &p, const Laufergebnis &r) {
    // Sums the squared differences, so offsets of 3 and 4 give a distance of 5. Both points need
    // at least e.n coordinates.
    double abstand = 0;
    for (int i = 0; i < e.n; ++i)
        abstand += (r.bester_punkt[i] - p.optimum[i]) * (r.bester_punkt[i] - p.optimum[i]);
    std::fprintf(aus, "stopped:       %s", get_Abbruchtext(r.grund));
    // Each case completes the line begun above and has to supply its line end.
    switch (r.grund) {
        case Abbruchgrund::Ziel: std::fprintf(aus, " (%g <= %g)\n", r.beste, e.ziel); break;
        case Abbruchgrund::Generationsgrenze:
            std::fprintf(aus, " (%ld), target %g not reached\n", e.max_generationen, e.ziel);
            break;
        case Abbruchgrund::Schrittweite:
            std::fprintf(aus, " (%g < %g), target %g not reached\n", r.schrittweite, e.min_schrittweite,
                         e.ziel);
            break;
        case Abbruchgrund::Fehler: std::fprintf(aus, ": %s\n", r.fehler.c_str()); break;
    }
    std::fprintf(aus, "best quality:  %.10g\n", r.beste);
    std::fprintf(aus, "best point:    ");
    print_Punkt(aus, r.bester_punkt);
    std::fprintf(aus, "optimum:       ");
    print_Punkt(aus, p.optimum);
    std::fprintf(aus, "distance:      %.3g\n", std::sqrt(abstand));
    std::fprintf(aus, "evaluations:   %ld\n", r.bewertungen);
    std::fprintf(aus, "generations:   %ld\n", r.generationen);
    std::fprintf(aus, "final sigma:   %.4g\n", r.schrittweite);
    if (r.gestartet) std::fprintf(aus, "seed:          %u\n", r.saatwert);
    if (e.neustarts > 0) {
        for (std::size_t k = 0; k < r.laeufe.size(); ++k) {
            const Laufbericht &l = r.laeufe[k];
            char marke[32];
            std::snprintf(marke, sizeof marke, "run %lu:", static_cast<unsigned long>(k));
            // The padding to 15 characters lines the runs up with the labels above.
            std::fprintf(aus, "%-15sseed %u, lambda %d, %ld generations, best %.6g, %s\n", marke, l.saatwert,
                         l.lambda, l.generationen, l.beste, get_Abbruchtext(l.grund));
        }
    }
    std::fprintf(aus, "wall time:     %.3f s\n", r.sekunden);
    std::fflush(aus);
}
