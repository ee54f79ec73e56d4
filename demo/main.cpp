// kavrex-demo: a command-line host of the Kavrex library.  It minimises a
// standard test function in a box through the library's exported functions
// and shows what a user of an optimiser wants to see: progress, a summary,
// a trace and a plot.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "bild.h"
#include "dateien.h"
#include "fortschritt.h"
#include "funktionen.h"
#include "kavrex.h"
#include "optimierung.h"
#include "optionen.h"
#include "sicherung.h"
#include "spur.h"
#include "zusammenfassung.h"

namespace {

const int Status_Ziel = 0;
const int Status_Fehler = 1;
const int Status_Optionen = 2;
const int Status_ohne_Ziel = 3;

// A plot needs a trace; without --trace it goes beside the plot.
std::string get_Spurpfad(const Einstellungen &e) {
    if (!e.spur.empty() || e.bild.empty()) return e.spur;
    return e.bild.substr(0, e.bild.size() - 4) + ".csv";
}

// Reads the checkpoint e names if it exists (*vorhanden); the exit status
// after a message on standard error, or -1 to go on.
int read_Fortsetzung(const Einstellungen &e, const std::string &spurpfad, Sicherung *s, bool *vorhanden) {
    std::vector<unsigned char> daten;
    const Leseergebnis gelesen = read_Datei(e.sicherung, &daten);
    *vorhanden = gelesen == Leseergebnis::Gelesen;
    if (gelesen == Leseergebnis::Fehlt) return -1;
    const char *datei = e.sicherung.c_str();
    if (gelesen == Leseergebnis::Fehler) {
        std::fprintf(stderr, "kavrex-demo: --checkpoint: cannot read %s: %s\n", datei, std::strerror(errno));
        return Status_Fehler;
    }
    const Sicherungsbefund befund = decode_Sicherung(daten, e, s);
    if (befund.fehler != Sicherungsfehler::Keiner) {
        std::fprintf(stderr, "kavrex-demo: --checkpoint: %s %s\n", datei, befund.text.c_str());
        return Status_Optionen;
    }
    // Rows missing from a trace, or rows of generations a trace never had,
    // would make it tell of another run.
    if (s->mit_spur != !spurpfad.empty()) {
        std::fprintf(stderr, "kavrex-demo: --checkpoint: %s holds a run %s\n", datei,
                     s->mit_spur ? "with a trace; go on with its --trace or --plot"
                                 : "without a trace; go on without --trace and --plot");
        return Status_Optionen;
    }
    return -1;
}

}  // namespace

int main(int argc, char **argv) {
    const std::vector<std::string> argumente(argv + 1, argv + argc);
    const Optionsergebnis o = parse_Optionen(argumente);
    if (o.befehl == Befehl::Fehler) {
        std::fprintf(stderr, "kavrex-demo: %s\n", o.fehler.c_str());
        return Status_Optionen;
    }
    if (o.befehl == Befehl::Hilfe) {
        std::fputs(get_Hilfetext().c_str(), stdout);
        return 0;
    }
    if (o.befehl == Befehl::Version) {
        std::printf("kavrex-demo with Kavrex %s\n", get_DllVersion());
        return 0;
    }
    const Einstellungen &e = o.einstellungen;
    const Problem p = make_Problem(e.funktion, e.n, e.untergrenze, e.obergrenze);

    Spur spur;
    const std::string spurpfad = get_Spurpfad(e);
    Sicherung fortsetzung;
    bool fortsetzen = false;
    if (!e.sicherung.empty()) {
        const int status = read_Fortsetzung(e, spurpfad, &fortsetzung, &fortsetzen);
        if (status >= 0) return status;
    }
    KavrexLauf *lauf = make_Lauf(fortsetzen ? &fortsetzung : nullptr);
    if (lauf == nullptr) {
        if (fortsetzen)
            std::fprintf(stderr, "kavrex-demo: --checkpoint: %s holds a run state the library refuses\n",
                         e.sicherung.c_str());
        else
            std::fprintf(stderr, "kavrex-demo: cannot make a run object\n");
        return fortsetzen ? Status_Optionen : Status_Fehler;
    }
    // The way of computing is part of the run the checkpoint holds.
    if (fortsetzen && (get_Rechenweise_r(lauf) == KAVREX_PORTABEL) != e.portabel) {
        std::fprintf(stderr, "kavrex-demo: --checkpoint: %s holds a run %s --portable, not %s it\n",
                     e.sicherung.c_str(), e.portabel ? "without" : "with", e.portabel ? "with" : "without");
        free_Lauf(lauf);
        return Status_Optionen;
    }
    if (fortsetzen && fortsetzung.mit_spur) {
        const std::string fehler =
            continue_Spur(spur, spurpfad, e.n, get_DllVersion(), fortsetzung.spurlaenge, fortsetzung.lauf);
        if (!fehler.empty()) {
            std::fprintf(stderr, "kavrex-demo: --checkpoint: cannot go on with the trace %s: %s\n",
                         spurpfad.c_str(), fehler.c_str());
            close_Spur(spur);
            free_Lauf(lauf);
            return Status_Fehler;
        }
    } else if (!spurpfad.empty() && !open_Spur(spur, spurpfad, e.n, get_DllVersion())) {
        std::fprintf(stderr, "kavrex-demo: cannot write the trace %s: %s\n", spurpfad.c_str(),
                     std::strerror(errno));
        free_Lauf(lauf);
        return Status_Fehler;
    }

    print_Aufgabe(stdout, e);
    if (fortsetzen)
        std::printf("resumed:       %s, after generation %ld\n", e.sicherung.c_str(),
                    fortsetzung.ergebnis.generationen);
    // The checkpoint counts the trace's bytes only once they are on the disk.
    const auto sichern = [&](Sicherung &s) {
        if (!sync_Spur(spur)) return "cannot write the trace " + spurpfad;
        s.mit_spur = spur.datei != nullptr;
        s.spurlaenge = spur.laenge;
        return write_Datei_ersetzend(e.sicherung, encode_Sicherung(e, s));
    };
    Fortschritt fortschritt = make_Fortschritt(stderr, e.still, e.zeilenabstand);
    Generationsbericht letzter{};
    const Laufergebnis r = run_Optimierung(
        lauf, e, p, fortsetzen ? &fortsetzung : nullptr,
        [&](const Generationsbericht &b) {
            show_Fortschritt(fortschritt, b);
            write_Spur(spur, b);
            letzter = b;
        },
        sichern);
    free_Lauf(lauf);
    // The run's own copy of the best point is gone with the run.
    letzter.bester_punkt = &r.bester_punkt;
    if (letzter.generation > 0) end_Fortschritt(fortschritt, letzter);
    const bool spur_geschrieben = close_Spur(spur);
    print_Zusammenfassung(stdout, e, p, r);
    if (r.grund == Abbruchgrund::Fehler) return Status_Fehler;

    if (!spurpfad.empty()) {
        if (!spur_geschrieben) {
            std::fprintf(stderr, "kavrex-demo: could not write all of the trace %s\n", spurpfad.c_str());
            return Status_Fehler;
        }
        std::printf("trace:         %s\n", spurpfad.c_str());
    }
    if (!e.bild.empty()) {
        const Bildergebnis b = draw_Bild(spurpfad, e.bild);
        if (b.gezeichnet) {
            std::printf("plot:          %s\n", e.bild.c_str());
        } else {
            // The run has succeeded all the same; the trace keeps what the
            // plot would show.
            std::printf("plot:          not drawn: %s\n", b.hinweis.c_str());
            std::printf("               to draw it later: %s\n", b.befehl.c_str());
        }
    }
    if (!e.sicherung.empty()) std::printf("checkpoint:    %s\n", e.sicherung.c_str());
    return r.grund == Abbruchgrund::Ziel ? Status_Ziel : Status_ohne_Ziel;
}
