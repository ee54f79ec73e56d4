/*
 * Turns the demo's command line into checked settings and builds the help text, both from the one
 * table that make_Optionen returns. parse_Optionen finds an argument's row and lets the row's
 * reader check the value and store it in the settings, one option at a time. What depends on
 * several options waits for resolve_Einstellungen, which runs after the last argument, so options
 * may come in any order. The first thing that does not fit ends the parse with an error text made
 * from the same row. A new option therefore needs a row here and a field in the settings, and
 * appears in the help by itself.
 */
#include "optionen.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <sstream>

namespace {

// These limits feed the reader, the error text and the help alike, so a change here reaches all
// three.
const int Max_Parameter = 1000;
const int Max_Nachkommen = 1000;
// Must fit a long of 32 bits, whose largest value is 2147483647.
const long Max_Generationen = 100000000;
const int Max_Jobs = 256;
// Each restart doubles lambda, so ten of them multiply it by 1024: a first run with 1000 offspring
// could reach 1024000.
const int Max_Neustarts = 10;

// Accepts the text only if strtod consumes all of it and the result is finite. *zahl is written on
// success alone, so a caller's default survives a bad value.
bool parse_Zahl(const std::string &text, double *zahl) {
    // strtod would stop at the terminator of an empty text, and the test of *ende below would take
    // that for the number 0.
    if (text.empty()) return false;
    char *ende = nullptr;
    // strtod sets errno on a range error but does not clear it on success, so an old ERANGE would
    // otherwise reject a good number.
    errno = 0;
    const double z = std::strtod(text.c_str(), &ende);
    // 5x leaves ende on the x, 1e999 sets ERANGE, and inf and nan parse as words but are not
    // finite.
    if (*ende != '\0' || errno == ERANGE || !std::isfinite(z)) return false;
    *zahl = z;
    return true;
}

// Both bounds are inclusive. Base 10 stops at the first character that is no digit, so 1e3 and
// 10.0 are rejected, not read as 1 and 10.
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
    // strtoull itself would skip leading blanks and accept a minus sign, negating the value in
    // unsigned arithmetic. Digits alone rule out both, and also make an end pointer unnecessary.
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return false;
    errno = 0;
    const unsigned long long z = std::strtoull(text.c_str(), nullptr, 10);
    // 4294967295 passes and 4294967296 does not; without this test the cast would turn the latter
    // into 0.
    if (errno == ERANGE || z > 4294967295ULL) return false;
    *seed = static_cast<unsigned int>(z);
    return true;
}

// Collects into a local list and hands it over only when every piece has parsed, so *liste is
// unchanged on failure. An empty piece is an error, which covers 1,,2 and a comma at either end.
bool parse_Liste(const std::string &text, std::vector<double> *liste) {
    std::vector<double> werte;
    std::string::size_type anfang = 0;
    for (;;) {
        const std::string::size_type komma = text.find(',', anfang);
        double z = 0;
        // For 1,2 the first comma is at 1, giving the piece 1, and the search goes on at 2. There
        // find returns npos, the count becomes far too large, and substr cuts it to the rest, 2.
        if (!parse_Zahl(text.substr(anfang, komma - anfang), &z)) return false;
        werte.push_back(z);
        if (komma == std::string::npos) break;
        anfang = komma + 1;
    }
    *liste = werte;
    return true;
}

// The extension in any case: X.PNG is a PNG as much as x.png.
bool endet_mit_Endung(const std::string &text, const std::string &endung) {
    // With <= a bare .png is refused too: something must stand before the extension.
    if (text.size() <= endung.size()) return false;
    for (std::size_t i = 0; i < endung.size(); ++i) {
        const char c = text[text.size() - endung.size() + i];
        // Only text is lowered, so endung must be given in lower case. The cast is needed because
        // tolower is undefined for negative char values other than EOF.
        if (std::tolower(static_cast<unsigned char>(c)) != endung[i]) return false;
    }
    return true;
}

std::string get_Funktionsliste() {
    std::string liste;
    for (const std::string &name : get_Funktionsnamen()) liste += (liste.empty() ? "" : ", ") + name;
    return liste;
}

// A stream's default format gives six significant digits and drops trailing zeros: -5.0 becomes -5
// and 1e-10 stays 1e-10. It serves help and error texts, not values that must be read back
// exactly.
std::string format_Zahl(double z) {
    std::ostringstream text;
    text << z;
    return text.str();
}

// One option: its name and metavariable, what it accepts (for errors),
// one line of help with its default ("" for none), and how it reads its
// value; flags take none.  The help text is made from this table.
struct Option {
    const char *name;
    const char *metavariable;  // "" for a flag
    // Follows "expected" and "needs a value:" in the errors of parse_Optionen, so it must read on
    // from there.
    std::string werte;
    std::string hilfe;
    std::string vorgabe;
    // Returns false to reject the value, which parse_Optionen turns into an error.
    std::function<bool(const std::string &, Einstellungen &)> lies;
    // Stands last with a default so that rows without a short name can leave it out.
    const char *kurzname = nullptr;
};

bool ist_Schalter(const Option &o) { return *o.metavariable == '\0'; }

std::vector<Option> make_Optionen() {
    // The defaults shown in the help come from a default-constructed Einstellungen, so they follow
    // the header when it changes.
    const Einstellungen v;
    // Makes a reader for an integer option: it checks the range, then setze stores the value in
    // its field. The range is checked while z is still a long, so the casts to int in the rows
    // lose nothing.
    auto ganzzahl = [](long von, long bis, auto setze) {
        // Captures by copy, because the reader lives on in the table after this call has returned.
        return [=](const std::string &text, Einstellungen &e) {
            long z = 0;
            if (!parse_Ganzzahl(text, von, bis, &z)) return false;
            setze(e, z);
            return true;
        };
    };
    auto bis = [](long von, long hoechstens) {
        return std::to_string(von) + " to " + std::to_string(hoechstens);
    };
    // parse_Optionen acts on --help and --version before it gets to lies, so their rows need no
    // real reader.
    auto schalter = [](const std::string &, Einstellungen &) { return true; };
    return {
        {"--function", "NAME", get_Funktionsliste(), "the test function: " + get_Funktionsliste(),
         get_Funktionsname(v.funktion),
         [](const std::string &text, Einstellungen &e) { return find_Funktionsart(text, &e.funktion); }},
        {"--dim", "N", "an integer from " + bis(1, Max_Parameter),
         "number of parameters, " + bis(1, Max_Parameter), std::to_string(v.n),
         ganzzahl(1, Max_Parameter, [](Einstellungen &e, long z) { e.n = static_cast<int>(z); })},
        {"--lambda", "L", "an integer from " + bis(2, Max_Nachkommen),
         "offspring per generation, " + bis(2, Max_Nachkommen), std::to_string(v.lambda),
         ganzzahl(2, Max_Nachkommen, [](Einstellungen &e, long z) { e.lambda = static_cast<int>(z); })},
        {"--box", "LO,HI", "LO,HI with finite numbers LO < HI", "the interval of every parameter",
         format_Zahl(v.untergrenze) + "," + format_Zahl(v.obergrenze),
         [](const std::string &text, Einstellungen &e) {
             std::vector<double> grenzen;
             // The order of the tests matters: grenzen[1] exists only once the size is known to be
             // 2. Equal bounds such as 3,3 fail as well.
             if (!parse_Liste(text, &grenzen) || grenzen.size() != 2 || !(grenzen[0] < grenzen[1]))
                 return false;
             e.untergrenze = grenzen[0];
             e.obergrenze = grenzen[1];
             return true;
         }},
        {"--start", "X[,X...]", "one number or N comma-separated numbers, inside the box",
         "start point, one value or N", "the box centre",
         [](const std::string &text, Einstellungen &e) { return parse_Liste(text, &e.startpunkt); }},
        {"--spread", "S[,S...]", "one positive number or N comma-separated positive numbers",
         "initial spread in angle units, one value or N", format_Zahl(v.streuung[0]),
         [](const std::string &text, Einstellungen &e) {
             std::vector<double> s;
             if (!parse_Liste(text, &s)) return false;
             // Zero is refused as well as negative values. The number of values is not checked
             // here, since --dim may still follow.
             for (double w : s)
                 if (!(w > 0)) return false;
             e.streuung = s;
             return true;
         }},
        {"--max-generations", "G", "an integer from " + bis(1, Max_Generationen), "stop after G generations",
         std::to_string(v.max_generationen),
         ganzzahl(1, Max_Generationen, [](Einstellungen &e, long z) { e.max_generationen = z; })},
        {"--target", "Q", "a finite number", "stop once the best quality is Q or less", format_Zahl(v.ziel),
         [](const std::string &text, Einstellungen &e) { return parse_Zahl(text, &e.ziel); }},
        {"--min-sigma", "S", "a number of at least 0", "stop once the step size falls below S",
         format_Zahl(v.min_schrittweite),
         [](const std::string &text, Einstellungen &e) {
             double z = 0;
             if (!parse_Zahl(text, &z) || z < 0) return false;
             e.min_schrittweite = z;
             return true;
         }},
        {"--seed", "S", "an integer from 0 to 4294967295",
         "seed of the run, 0 to 4294967295; the summary and the trace give the seed used, so "
         "--seed replays any run",
         "from the clock",
         [](const std::string &text, Einstellungen &e) {
             // Records that a seed was given, which the value cannot show, as 0 is a valid seed.
             e.saatwert_gegeben = parse_Saatwert(text, &e.saatwert);
             return e.saatwert_gegeben;
         }},
        {"--restarts", "K", "an integer from " + bis(0, Max_Neustarts),
         "up to K further runs after a run stops at the step-size floor, each with lambda doubled "
         "and the next seed; the best over all runs counts",
         std::to_string(v.neustarts),
         ganzzahl(0, Max_Neustarts, [](Einstellungen &e, long z) { e.neustarts = static_cast<int>(z); })},
        {"--trace", "FILE.csv", "a file name, e.g. trace.csv", "write one row per generation", "",
         [](const std::string &text, Einstellungen &e) {
             e.spur = text;
             // An empty value can arrive as --trace= and must not pass, since "" in the settings
             // means no trace.
             return !text.empty();
         }},
        {"--plot", "FILE", "a file name ending in .png, .svg or .pdf",
         "draw best quality and step size against generations into a .png, .svg or .pdf (the "
         "Python binding's kavrex.plot, needs matplotlib)",
         "",
         [](const std::string &text, Einstellungen &e) {
             e.bild = text;
             return endet_mit_Endung(text, ".png") || endet_mit_Endung(text, ".svg") ||
                    endet_mit_Endung(text, ".pdf");
         }},
        {"--portable", "", "",
         "compute with the library's own mathematical functions: a seed gives the same run, to the "
         "bit, on every platform and processor",
         "", [](const std::string &, Einstellungen &e) {
             e.portabel = true;
             return true;
         }},
        {"--checkpoint", "FILE", "a file name, e.g. run.ckpt",
         "keep the state of the run in FILE, replaced whole every --checkpoint-every generations and "
         "at the end; if FILE exists, go on with the run it holds as if it had never stopped: "
         "--function, --dim, --lambda, --box, --start, --spread and --portable must be as before, a "
         "--trace or --plot given if and only if the call had one; --seed may be left out (the "
         "checkpoint's goes on) and, if given, must be the checkpoint's; the options that say when to "
         "stop may change",
         "",
         [](const std::string &text, Einstellungen &e) {
             e.sicherung = text;
             return !text.empty();
         }},
        {"--checkpoint-every", "K", "an integer from 1 to 1000000",
         "generations between checkpoints, 1 to 1000000", std::to_string(v.sicherungsabstand),
         ganzzahl(1, 1000000, [](Einstellungen &e, long z) { e.sicherungsabstand = static_cast<int>(z); })},
        {"--jobs", "K", "an integer from " + bis(1, Max_Jobs),
         "evaluate the offspring on K threads, " + bis(1, Max_Jobs), std::to_string(v.jobs),
         ganzzahl(1, Max_Jobs, [](Einstellungen &e, long z) { e.jobs = static_cast<int>(z); })},
        {"--every", "K", "an integer from 1 to 1000000",
         "progress line every K generations when not on a terminal", std::to_string(v.zeilenabstand),
         ganzzahl(1, 1000000, [](Einstellungen &e, long z) { e.zeilenabstand = static_cast<int>(z); })},
        {"--eval-delay", "MS", "an integer number of milliseconds from 0 to 60000",
         "make every evaluation take MS milliseconds longer", std::to_string(v.verzoegerung_ms),
         ganzzahl(0, 60000, [](Einstellungen &e, long z) { e.verzoegerung_ms = static_cast<int>(z); })},
        {"--quiet", "", "", "no progress line", "",
         [](const std::string &, Einstellungen &e) {
             e.still = true;
             return true;
         }},
        {"--version", "", "", "the demo's and the library's version", "", schalter},
        {"--help", "", "", "this text", "", schalter, "-h"},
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
    // An absent --start becomes one value, the centre, which the resize below spreads over all
    // parameters: with the default box and N = 10, ten zeros.
    if (e.startpunkt.empty()) e.startpunkt = {(e.untergrenze + e.obergrenze) / 2};
    if (e.startpunkt.size() != 1 && e.startpunkt.size() != static_cast<std::size_t>(e.n))
        return "--start: expected " + laengen + " comma-separated numbers, got " +
               std::to_string(e.startpunkt.size());
    // Values on the edge of the box are allowed.
    for (double x : e.startpunkt)
        if (x < e.untergrenze || x > e.obergrenze)
            return "--start: expected values inside the box " + box + ", got " + format_Zahl(x);
    if (e.streuung.size() != 1 && e.streuung.size() != static_cast<std::size_t>(e.n))
        return "--spread: expected " + laengen + " comma-separated numbers, got " +
               std::to_string(e.streuung.size());
    // Without the first test, two options left out would count as the same file, "".
    if (!e.bild.empty() && e.bild == e.spur)
        return "--plot: expected a file other than the --trace file, got '" + e.bild + "'";
    if (!e.sicherung.empty() && (e.sicherung == e.spur || e.sicherung == e.bild))
        return "--checkpoint: expected a file other than the --trace and --plot files, got '" + e.sicherung +
               "'";
    // Each list holds 1 or N values by now, so resize either copies the first value N - 1 times or
    // changes nothing; it cannot shorten a list.
    e.startpunkt.resize(e.n, e.startpunkt[0]);
    e.streuung.resize(e.n, e.streuung[0]);
    return "";
}

}  // namespace

// Reads from left to right and stops at the first error. An option given twice keeps its last
// value.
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
        // Only arguments beginning with two dashes are split, at the first '=': --trace=a=b.csv
        // names the file a=b.csv, while -h=1 is looked up whole and is unknown.
        const bool mit_gleich = argument.compare(0, 2, "--") == 0 && gleich != std::string::npos;
        if (mit_gleich) {
            name = argument.substr(0, gleich);
            wert = argument.substr(gleich + 1);
        }
        const Option *option = nullptr;
        for (const Option &o : optionen)
            if (name == o.name || (o.kurzname != nullptr && name == o.kurzname)) option = &o;
        if (option == nullptr) {
            if (argument.compare(0, 1, "-") != 0)
                return fehler("unexpected argument '" + argument +
                              "' (accepted options: " + get_Optionsnamen(optionen) + ")");
            return fehler("unknown option '" + name + "' (accepted: " + get_Optionsnamen(optionen) + ")");
        }
        if (ist_Schalter(*option)) {
            if (mit_gleich) return fehler(name + " takes no value, got '" + wert + "'");
            const std::string langname = option->name;
            // Returns at once, so later arguments go unread and resolve_Einstellungen does not
            // run: --help --dim 0 shows the help, --dim 0 --help reports the error.
            if (langname == "--help" || langname == "--version") {
                ergebnis.befehl = langname == "--help" ? Befehl::Hilfe : Befehl::Version;
                return ergebnis;
            }
        } else if (!mit_gleich) {
            if (i + 1 == argumente.size()) return fehler(name + " needs a value: " + option->werte);
            // Takes the next argument even if it begins with a dash, as --box -5,5 requires; the
            // increment keeps the loop from reading it again as an option.
            wert = argumente[++i];
        }
        if (!option->lies(wert, ergebnis.einstellungen))
            return fehler(name + ": expected " + option->werte + ", got '" + wert + "'");
    }
    const std::string problem = resolve_Einstellungen(ergebnis.einstellungen);
    if (!problem.empty()) return fehler(problem);
    return ergebnis;
}

std::vector<std::string> get_Optionsliste() {
    std::vector<std::string> namen;
    for (const Option &o : make_Optionen()) namen.push_back(o.name);
    return namen;
}

// Gives each option a heading padded to column 25, then wraps its help word by word at 79
// characters, with further lines indented to the same column.
std::string get_Hilfetext() {
    const std::size_t Spalte = 25, Breite = 79;
    std::string text =
        "usage: kavrex-demo [options]\n"
        "Minimises a test function in a box with the Kavrex library and shows\n"
        "the progress, a summary, and on request a trace and a plot.\n\n";
    for (const Option &o : make_Optionen()) {
        std::string zeile = "  " + std::string(o.kurzname ? std::string(o.kurzname) + ", " : "") + o.name;
        if (!ist_Schalter(o)) zeile += std::string(" ") + o.metavariable;
        // "  --dim N" has 9 characters and gets 16 blanks. A heading of 25 or more still gets one,
        // so it cannot run into the help.
        zeile += std::string(zeile.size() < Spalte ? Spalte - zeile.size() : 1, ' ');
        const std::string hilfe = o.hilfe + (o.vorgabe.empty() ? "" : " (default " + o.vorgabe + ")");
        std::istringstream woerter(hilfe);
        std::string wort;
        bool zeilenanfang = true;
        while (woerter >> wort) {
            // A line of 73 characters still takes a word of 5 (73 + 1 + 5 = 79), but not one of 6.
            // The first word of a line is placed whatever its length, since a break before it
            // would only leave a line without help text.
            if (!zeilenanfang && zeile.size() + 1 + wort.size() > Breite) {
                text += zeile + "\n";
                zeile = std::string(Spalte, ' ');
                zeilenanfang = true;
            }
            zeile += (zeilenanfang ? "" : " ") + wort;
            zeilenanfang = false;
        }
        // The loop writes a line only when the next word does not fit, so the last one is still
        // pending here.
        text += zeile + "\n";
    }
    text +=
        "\nOptions take their value as the next argument or after '=' (--dim=5).\n"
        "Exit status: 0 target reached, 3 stopped without reaching it (generation\n"
        "limit or step size floor), 2 bad options or a --checkpoint file of another\n"
        "problem or damaged, 1 any other error.\n";
    return text;
}
