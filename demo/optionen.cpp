#include "optionen.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <sstream>

namespace {

const int Max_Parameter = 1000;
const int Max_Nachkommen = 1000;
const long Max_Generationen = 100000000;
const int Max_Jobs = 256;
const int Max_Neustarts = 10;

bool parse_Zahl(const std::string &text, double *zahl) {
    if (text.empty()) return false;
    char *ende = nullptr;
    errno = 0;
    const double z = std::strtod(text.c_str(), &ende);
    if (*ende != '\0' || errno == ERANGE || !std::isfinite(z)) return false;
    *zahl = z;
    return true;
}

bool parse_Ganzzahl(const std::string &text, long von, long bis, long *zahl) {
    if (text.empty()) return false;
    char *ende = nullptr;
    errno = 0;
    const long z = std::strtol(text.c_str(), &ende, 10);
    if (*ende != '\0' || errno == ERANGE || z < von || z > bis) return false;
    *zahl = z;
    return true;
}

// 0 to 4294967295 in decimal digits; long is 32 bits on Windows.
bool parse_Saatwert(const std::string &text, unsigned int *seed) {
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return false;
    errno = 0;
    const unsigned long long z = std::strtoull(text.c_str(), nullptr, 10);
    if (errno == ERANGE || z > 4294967295ULL) return false;
    *seed = static_cast<unsigned int>(z);
    return true;
}

bool parse_Liste(const std::string &text, std::vector<double> *liste) {
    std::vector<double> werte;
    std::string::size_type anfang = 0;
    for (;;) {
        const std::string::size_type komma = text.find(',', anfang);
        double z = 0;
        if (!parse_Zahl(text.substr(anfang, komma - anfang), &z)) return false;
        werte.push_back(z);
        if (komma == std::string::npos) break;
        anfang = komma + 1;
    }
    *liste = werte;
    return true;
}

bool endet_mit(const std::string &text, const std::string &ende) {
    return text.size() > ende.size() &&
           text.compare(text.size() - ende.size(), ende.size(), ende) == 0;
}

std::string get_Funktionsliste() {
    std::string liste;
    for (const std::string &name : get_Funktionsnamen()) liste += (liste.empty() ? "" : ", ") + name;
    return liste;
}

std::string format_Zahl(double z) {
    std::ostringstream text;
    text << z;
    return text.str();
}

// One option: its name, what it accepts (for help and errors), and how it
// reads its value; flags take none.
struct Option {
    const char *name;
    std::string werte;
    std::function<bool(const std::string &, Einstellungen &)> lies;
    bool ist_schalter;
};

std::vector<Option> make_Optionen() {
    auto ganzzahl = [](long von, long bis, auto setze) {
        return [=](const std::string &text, Einstellungen &e) {
            long z = 0;
            if (!parse_Ganzzahl(text, von, bis, &z)) return false;
            setze(e, z);
            return true;
        };
    };
    return {
        {"--function", get_Funktionsliste(),
         [](const std::string &text, Einstellungen &e) { return find_Funktionsart(text, &e.funktion); },
         false},
        {"--dim", "an integer from 1 to " + std::to_string(Max_Parameter),
         ganzzahl(1, Max_Parameter, [](Einstellungen &e, long z) { e.n = static_cast<int>(z); }), false},
        {"--lambda", "an integer from 2 to " + std::to_string(Max_Nachkommen),
         ganzzahl(2, Max_Nachkommen, [](Einstellungen &e, long z) { e.lambda = static_cast<int>(z); }),
         false},
        {"--box", "LO,HI with finite numbers LO < HI",
         [](const std::string &text, Einstellungen &e) {
             std::vector<double> grenzen;
             if (!parse_Liste(text, &grenzen) || grenzen.size() != 2 || !(grenzen[0] < grenzen[1]))
                 return false;
             e.untergrenze = grenzen[0];
             e.obergrenze = grenzen[1];
             return true;
         },
         false},
        {"--start", "one number or N comma-separated numbers, inside the box",
         [](const std::string &text, Einstellungen &e) { return parse_Liste(text, &e.startpunkt); },
         false},
        {"--spread", "one positive number or N comma-separated positive numbers",
         [](const std::string &text, Einstellungen &e) {
             std::vector<double> s;
             if (!parse_Liste(text, &s)) return false;
             for (double w : s)
                 if (!(w > 0)) return false;
             e.streuung = s;
             return true;
         },
         false},
        {"--max-generations", "an integer from 1 to " + std::to_string(Max_Generationen),
         ganzzahl(1, Max_Generationen, [](Einstellungen &e, long z) { e.max_generationen = z; }), false},
        {"--target", "a finite number",
         [](const std::string &text, Einstellungen &e) { return parse_Zahl(text, &e.ziel); }, false},
        {"--min-sigma", "a number of at least 0",
         [](const std::string &text, Einstellungen &e) {
             double z = 0;
             if (!parse_Zahl(text, &z) || z < 0) return false;
             e.min_schrittweite = z;
             return true;
         },
         false},
        {"--seed", "an integer from 0 to 4294967295",
         [](const std::string &text, Einstellungen &e) {
             e.saatwert_gegeben = parse_Saatwert(text, &e.saatwert);
             return e.saatwert_gegeben;
         },
         false},
        {"--restarts", "an integer from 0 to " + std::to_string(Max_Neustarts),
         ganzzahl(0, Max_Neustarts, [](Einstellungen &e, long z) { e.neustarts = static_cast<int>(z); }),
         false},
        {"--trace", "a file name, e.g. trace.csv",
         [](const std::string &text, Einstellungen &e) {
             e.spur = text;
             return !text.empty();
         },
         false},
        {"--plot", "a file name ending in .png or .svg",
         [](const std::string &text, Einstellungen &e) {
             e.bild = text;
             return endet_mit(text, ".png") || endet_mit(text, ".svg");
         },
         false},
        {"--jobs", "an integer from 1 to " + std::to_string(Max_Jobs),
         ganzzahl(1, Max_Jobs, [](Einstellungen &e, long z) { e.jobs = static_cast<int>(z); }), false},
        {"--every", "an integer from 1 to 1000000",
         ganzzahl(1, 1000000, [](Einstellungen &e, long z) { e.zeilenabstand = static_cast<int>(z); }),
         false},
        {"--eval-delay", "an integer number of milliseconds from 0 to 60000",
         ganzzahl(0, 60000, [](Einstellungen &e, long z) { e.verzoegerung_ms = static_cast<int>(z); }),
         false},
        {"--quiet", "", [](const std::string &, Einstellungen &e) {
             e.still = true;
             return true;
         },
         true},
        {"--help", "", [](const std::string &, Einstellungen &) { return true; }, true},
    };
}

std::string get_Optionsnamen(const std::vector<Option> &optionen) {
    std::string namen;
    for (const Option &o : optionen) namen += (namen.empty() ? "" : ", ") + std::string(o.name);
    return namen;
}

// What only the whole command line decides: the lengths of the lists
// against N, and the start point against the box.
std::string resolve_Einstellungen(Einstellungen &e) {
    const std::string box = "[" + format_Zahl(e.untergrenze) + ", " + format_Zahl(e.obergrenze) + "]";
    const std::string laengen = "1 or N = " + std::to_string(e.n);
    if (e.startpunkt.empty()) e.startpunkt = {(e.untergrenze + e.obergrenze) / 2};
    if (e.startpunkt.size() != 1 && e.startpunkt.size() != static_cast<std::size_t>(e.n))
        return "--start: expected " + laengen + " comma-separated numbers, got " +
               std::to_string(e.startpunkt.size());
    for (double x : e.startpunkt)
        if (x < e.untergrenze || x > e.obergrenze)
            return "--start: expected values inside the box " + box + ", got " + format_Zahl(x);
    if (e.streuung.size() != 1 && e.streuung.size() != static_cast<std::size_t>(e.n))
        return "--spread: expected " + laengen + " comma-separated numbers, got " +
               std::to_string(e.streuung.size());
    if (!e.bild.empty() && e.bild == e.spur)
        return "--plot: expected a file other than the --trace file, got '" + e.bild + "'";
    e.startpunkt.resize(e.n, e.startpunkt[0]);
    e.streuung.resize(e.n, e.streuung[0]);
    return "";
}

}  // namespace

Optionsergebnis parse_Optionen(const std::vector<std::string> &argumente) {
    const std::vector<Option> optionen = make_Optionen();
    Optionsergebnis ergebnis;
    auto fehler = [&](const std::string &text) {
        ergebnis.befehl = Befehl::Fehler;
        ergebnis.fehler = text;
        return ergebnis;
    };
    for (std::size_t i = 0; i < argumente.size(); ++i) {
        const std::string &argument = argumente[i];
        std::string name = argument, wert;
        const std::string::size_type gleich = argument.find('=');
        const bool mit_gleich = argument.compare(0, 2, "--") == 0 && gleich != std::string::npos;
        if (mit_gleich) {
            name = argument.substr(0, gleich);
            wert = argument.substr(gleich + 1);
        }
        const Option *option = nullptr;
        for (const Option &o : optionen)
            if (name == o.name) option = &o;
        if (option == nullptr) {
            if (argument.compare(0, 1, "-") != 0)
                return fehler("unexpected argument '" + argument + "' (accepted options: " +
                              get_Optionsnamen(optionen) + ")");
            return fehler("unknown option '" + name + "' (accepted: " + get_Optionsnamen(optionen) + ")");
        }
        if (option->ist_schalter) {
            if (mit_gleich) return fehler(name + " takes no value, got '" + wert + "'");
            if (name == "--help") {
                ergebnis.befehl = Befehl::Hilfe;
                return ergebnis;
            }
        } else if (!mit_gleich) {
            if (i + 1 == argumente.size())
                return fehler(name + " needs a value: " + option->werte);
            wert = argumente[++i];
        }
        if (!option->lies(wert, ergebnis.einstellungen))
            return fehler(name + ": expected " + option->werte + ", got '" + wert + "'");
    }
    const std::string problem = resolve_Einstellungen(ergebnis.einstellungen);
    if (!problem.empty()) return fehler(problem);
    return ergebnis;
}

std::string get_Hilfetext() {
    const Einstellungen e;
    std::ostringstream text;
    text << "usage: kavrex-demo [options]\n"
            "Minimises a test function in a box with the Kavrex library and shows\n"
            "the progress, a summary, and on request a trace and a plot.\n\n"
            "  --function NAME        sphere (default), ellipsoid, rotated-ellipsoid,\n"
            "                         rosenbrock, rastrigin\n"
            "  --dim N                number of parameters, 1 to "
         << Max_Parameter << " (default " << e.n
         << ")\n"
            "  --lambda L             offspring per generation, 2 to "
         << Max_Nachkommen << " (default " << e.lambda
         << ")\n"
            "  --box LO,HI            the interval of every parameter (default "
         << e.untergrenze << "," << e.obergrenze
         << ")\n"
            "  --start X[,X...]       start point, one value or N (default: the box centre)\n"
            "  --spread S[,S...]      initial spread in angle units, one value or N (default "
         << e.streuung[0]
         << ")\n"
            "  --max-generations G    stop after G generations (default "
         << e.max_generationen
         << ")\n"
            "  --target Q             stop once the best quality is Q or less (default "
         << e.ziel
         << ")\n"
            "  --min-sigma S          stop once the step size falls below S (default "
         << e.min_schrittweite
         << ")\n"
            "  --seed S               seed of the run, 0 to 4294967295 (default: from the\n"
            "                         clock); the summary and the trace give the seed\n"
            "                         used, so --seed replays any run\n"
            "  --restarts K           up to K further runs after a run stops at the step-size\n"
            "                         floor, each with lambda doubled and the next seed;\n"
            "                         the best over all runs counts (default 0)\n"
            "  --trace FILE.csv       write one row per generation\n"
            "  --plot FILE.png|.svg   draw best quality and step size against generations\n"
            "                         (the Python binding's kavrex.plot, needs matplotlib)\n"
            "  --jobs K               evaluate the offspring on K threads, 1 to "
         << Max_Jobs << " (default " << e.jobs
         << ")\n"
            "  --eval-delay MS        make every evaluation take MS milliseconds longer\n"
            "  --every K              progress line every K generations when not on a\n"
            "                         terminal (default "
         << e.zeilenabstand
         << ")\n"
            "  --quiet                no progress line\n"
            "  --help                 this text\n\n"
            "Options take their value as the next argument or after '=' (--dim=5).\n"
            "Exit status: 0 target reached, 3 stopped without reaching it (generation\n"
            "limit or step size floor), 2 bad options, 1 any other error.\n";
    return text.str();
}
