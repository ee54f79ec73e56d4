// The portable functions' results as bits, for pruefe_portabel.py, which
// compares them with mpmath.  Reads lines from standard input:
//   F X       F one of cos sin log exp acos, X the argument's bits in hex:
//             prints the function's result, the fast path's (or "-" where
//             its rounding test does not decide), the precise path's and
//             whether its test decided (1 or 0);
//   (with the argument "exakt", also the fixed-point path's and whether
//   it decided);
//   such F X N  prints the bits of those of the N doubles from X upward
//             where the fast path does not decide: arguments near a
//             midpoint, for the precise path.
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <string>

#include "hilfen/bits.h"
#include "numerik/portabel/portabel.h"
#include "numerik/portabel/portabel_pfade.h"

namespace {

struct Funktion {
    const char *name;
    double (*oeffentlich)(double);
    bool (*schnell)(double, double &);
    double (*genau)(double, bool &);
    double (*exakt)(double, bool &);
};

const Funktion Funktionen[] = {
    {"cos", cos_Portabel, portabel::try_Kosinus, portabel::form_Kosinus_Genau, portabel::form_Kosinus_Exakt},
    {"sin", sin_Portabel, portabel::try_Sinus, portabel::form_Sinus_Genau, portabel::form_Sinus_Exakt},
    {"log", log_Portabel, portabel::try_Logarithmus, portabel::form_Logarithmus_Genau, portabel::form_Logarithmus_Exakt},
    {"exp", exp_Portabel, portabel::try_Exponential, portabel::form_Exponential_Genau, portabel::form_Exponential_Exakt},
    {"acos", acos_Portabel, portabel::try_Arkuskosinus, portabel::form_Arkuskosinus_Genau, portabel::form_Arkuskosinus_Exakt},
};

const Funktion *find_Funktion(const char *name) {
    for (const Funktion &f : Funktionen)
        if (std::strcmp(f.name, name) == 0) return &f;
    return nullptr;
}

}  // namespace

// With the argument "exakt" each line also has the fixed-point path's
// result and whether it decided.
int main(int argc, char **argv) {
    const bool mit_Exakt = argc > 1 && std::strcmp(argv[1], "exakt") == 0;
    char wort[16], name[16];
    std::uint64_t bits, anzahl;
    while (std::scanf("%15s", wort) == 1) {
        if (std::strcmp(wort, "such") == 0) {
            if (std::scanf("%15s %" SCNx64 " %" SCNu64, name, &bits, &anzahl) != 3) return 2;
            const Funktion *f = find_Funktion(name);
            if (!f) return 2;
            for (std::uint64_t i = 0; i < anzahl; ++i) {
                double w;
                if (!f->schnell(aus_Bits(bits + i), w)) std::printf("%016" PRIx64 "\n", bits + i);
            }
            std::printf("ende\n");
            continue;
        }
        if (std::scanf("%" SCNx64, &bits) != 1) return 2;
        const Funktion *f = find_Funktion(wort);
        if (!f) return 2;
        const double x = aus_Bits(bits);
        double schnell;
        const bool sicher = f->schnell(x, schnell);
        bool entschieden;
        const double genau = f->genau(x, entschieden);
        const bool exakt = mit_Exakt;
        std::printf("%016" PRIx64 " ", als_Bits(f->oeffentlich(x)));
        if (sicher)
            std::printf("%016" PRIx64, als_Bits(schnell));
        else
            std::printf("-");
        std::printf(" %016" PRIx64 " %d", als_Bits(genau), entschieden ? 1 : 0);
        if (exakt) {
            const double e = f->exakt(x, entschieden);
            std::printf(" %016" PRIx64 " %d", als_Bits(e), entschieden ? 1 : 0);
        }
        std::printf("\n");
    }
    return 0;
}
