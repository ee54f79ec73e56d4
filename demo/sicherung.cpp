/*
 * Packs the problem and the progress of a run into one byte vector and unpacks it again, refusing
 * bytes that are damaged or belong to other options. The put_ functions append fields in a fixed
 * order; the get_ functions take them back through a bounded Leser. No tags separate the fields,
 * so encode_Sicherung must write in the order in which check_Aufgabe and then read_Fortschritt
 * read. Header, length and checksum are tested before both, and the caller's Sicherung changes
 * only once every test has passed.
 */
#include "sicherung.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "funktionen.h"
#include "neustart.h"

namespace {

// Eight separate characters without a closing null, so sizeof Kennung is exactly the length in the
// file.
const unsigned char Kennung[8] = {'K', 'A', 'V', 'R', 'D', 'E', 'M', 'O'};
const std::uint32_t Formatversion = 1;
const std::size_t Kopflaenge = 20;  // magic, version, total length
const std::uint32_t Max_Namenslaenge = 64;
// Index 1000 still passes, which makes 1001 runs at most and bounds the loop over them.
const std::uint32_t Max_Laeufe = 1000;
// The largest --max-generations: no count of a real run is larger, and
// sums of such counts cannot overflow.
const long long Max_Generationen = 100000000;

// Shifting, not copying memory, fixes the byte order on every host: 0x0102 in 4 bytes becomes 02
// 01 00 00. bytes must not exceed 8, the width of x.
void put_Zahl(std::vector<unsigned char> &d, std::uint64_t x, int bytes) {
    for (int i = 0; i < bytes; ++i) d.push_back(static_cast<unsigned char>(x >> (8 * i)));
}

void put_u32(std::vector<unsigned char> &d, std::uint32_t x) { put_Zahl(d, x, 4); }

void put_i64(std::vector<unsigned char> &d, long long x) { put_Zahl(d, static_cast<std::uint64_t>(x), 8); }

// Stores the bit pattern, so that infinities, NaN and negative zero survive as well.
void put_f64(std::vector<unsigned char> &d, double x) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &x, sizeof bits);
    put_Zahl(d, bits, 8);
}

// Writes no count; the reader has to know it from N.
void put_f64_Liste(std::vector<unsigned char> &d, const std::vector<double> &werte) {
    for (double x : werte) put_f64(d, x);
}

// grund is not stored; read_Laufbericht fills it in.
void put_Laufbericht(std::vector<unsigned char> &d, const Laufbericht &b) {
    put_u32(d, b.saatwert);
    put_u32(d, static_cast<std::uint32_t>(b.lambda));
    put_i64(d, b.generationen);
    put_i64(d, b.bewertungen);
    put_f64(d, b.beste);
}

// Reads little-endian values off daten[stelle..ende-1]; once a value lies
// beyond the end, kurz stays set and every further value reads as 0.
struct Leser {
    const unsigned char *daten;
    std::size_t ende;
    std::size_t stelle;
    bool kurz;
};

// Divides instead of multiplying, so that a huge anzahl cannot overflow: with 20 bytes left and
// breite 8, two values fit and three set kurz. It relies on stelle <= ende and does not move
// stelle.
bool has_Werte(Leser &l, std::uint64_t anzahl, std::size_t breite) {
    if (!l.kurz && anzahl > (l.ende - l.stelle) / breite) l.kurz = true;
    return !l.kurz;
}

std::uint64_t get_Zahl(Leser &l, int bytes) {
    if (!has_Werte(l, 1, static_cast<std::size_t>(bytes))) return 0;
    std::uint64_t x = 0;
    // The cast comes before the shift, since a byte promoted to int could not be shifted by 32 or
    // more.
    for (int i = 0; i < bytes; ++i) x |= static_cast<std::uint64_t>(l.daten[l.stelle + i]) << (8 * i);
    l.stelle += static_cast<std::size_t>(bytes);
    return x;
}

std::uint32_t get_u32(Leser &l) { return static_cast<std::uint32_t>(get_Zahl(l, 4)); }

long long get_i64(Leser &l) { return static_cast<long long>(get_Zahl(l, 8)); }

double get_f64(Leser &l) {
    const std::uint64_t bits = get_Zahl(l, 8);
    double x = 0;
    std::memcpy(&x, &bits, sizeof x);
    return x;
}

std::vector<double> get_f64_Liste(Leser &l, std::uint64_t anzahl) {
    std::vector<double> werte;
    // Testing the whole count first means that a damaged one, even of billions, yields an empty
    // list instead of a long loop.
    if (!has_Werte(l, anzahl, 8)) return werte;
    for (std::uint64_t i = 0; i < anzahl; ++i) werte.push_back(get_f64(l));
    return werte;
}

bool is_endlich(const std::vector<double> &werte) {
    for (double x : werte)
        if (!std::isfinite(x)) return false;
    return true;
}

// A run of the restart schedule: restart k's seed and offspring count,
// generations within the limit, lambda evaluations a generation.
bool read_Laufbericht(Leser &l, const Einstellungen &e, unsigned int erster_saatwert, std::uint32_t lauf,
                      Laufbericht *b) {
    const unsigned int saatwert = get_u32(l);
    const std::uint32_t lambda = get_u32(l);
    const long long generationen = get_i64(l);
    const long long bewertungen = get_i64(l);
    b->beste = get_f64(l);
    // The cast of lauf holds because read_Fortschritt has bounded it by Max_Laeufe.
    const int soll = get_Neustartnachkommen(e.lambda, static_cast<int>(lauf));
    // The order counts: generationen is bounded before it is multiplied, so the product with an
    // int stays far inside long long.
    if (l.kurz ||
        saatwert !=
            (lauf == 0 ? erster_saatwert : get_Neustartsaatwert(erster_saatwert, static_cast<int>(lauf))) ||
        lambda != static_cast<std::uint32_t>(soll) || generationen < 1 || generationen > Max_Generationen ||
        bewertungen != generationen * soll)
        return false;
    b->saatwert = saatwert;
    b->lambda = soll;
    b->generationen = static_cast<long>(generationen);
    b->bewertungen = static_cast<long>(bewertungen);
    b->grund = Abbruchgrund::Schrittweite;
    // Where long has 32 bits the cast above may have lost digits; false then makes the caller drop
    // *b.
    return bewertungen <= LONG_MAX;
}

// The shortest of %.15g and %.17g that reads back as x.
std::string format_Genau(double x) {
    char text[40];
    std::snprintf(text, sizeof text, "%.15g", x);
    // 0.1 reads back from 15 digits and stays "0.1"; 1.0/3 does not and is printed with 17.
    if (std::strtod(text, nullptr) != x) std::snprintf(text, sizeof text, "%.17g", x);
    return text;
}

Sicherungsbefund make_Befund(Sicherungsfehler fehler, const std::string &text) { return {fehler, text}; }

Sicherungsbefund make_Schaden(const std::string &was) {
    return make_Befund(Sicherungsfehler::Beschaedigt, "is damaged: " + was);
}

Sicherungsbefund make_Unterschied(const std::string &was) {
    return make_Befund(Sicherungsfehler::Andere_Aufgabe, "holds a run with " + was);
}

// The problem the checkpoint was written for against the one e describes.
Sicherungsbefund check_Aufgabe(Leser &l, const Einstellungen &e, unsigned int *erster_saatwert) {
    const std::uint32_t namenslaenge = get_u32(l);
    std::string name;
    // The position moves only if the name was taken; a length over the limit leaves name empty for
    // the lookup below.
    if (namenslaenge <= Max_Namenslaenge && has_Werte(l, namenslaenge, 1)) {
        name.assign(reinterpret_cast<const char *>(l.daten + l.stelle), namenslaenge);
        l.stelle += namenslaenge;
    }
    Funktionsart art = Funktionsart::Kugel;
    if (!find_Funktionsart(name, &art)) return make_Schaden("no function of the demo's");
    const std::uint32_t n = get_u32(l);
    const std::uint32_t lambda = get_u32(l);
    const double unten = get_f64(l), oben = get_f64(l);
    // n is still unchecked here, but get_f64_Liste refuses a count that the remaining bytes cannot
    // hold.
    const std::vector<double> start = get_f64_Liste(l, n);
    const std::vector<double> streuung = get_f64_Liste(l, n);
    *erster_saatwert = get_u32(l);
    // Must precede the comparisons: missing values read as 0 and would otherwise be reported as a
    // different problem instead of a damaged file.
    if (l.kurz) return make_Schaden("it ends too early");
    if (art != e.funktion)
        return make_Unterschied(std::string("--function ") + get_Funktionsname(art) + ", not --function " +
                                get_Funktionsname(e.funktion));
    if (n != static_cast<std::uint32_t>(e.n))
        return make_Unterschied("--dim " + std::to_string(n) + ", not --dim " + std::to_string(e.n));
    if (lambda != static_cast<std::uint32_t>(e.lambda))
        return make_Unterschied("--lambda " + std::to_string(lambda) + ", not --lambda " +
                                std::to_string(e.lambda));
    // Exact comparison is right here, since the file keeps every bit of the doubles.
    if (unten != e.untergrenze || oben != e.obergrenze)
        return make_Unterschied("--box " + format_Genau(unten) + "," + format_Genau(oben) + ", not --box " +
                                format_Genau(e.untergrenze) + "," + format_Genau(e.obergrenze));
    if (start != e.startpunkt) return make_Unterschied("another --start");
    if (streuung != e.streuung) return make_Unterschied("another --spread");
    // Without --seed the checkpoint's own seed stands and goes back to the caller.
    if (e.saatwert_gegeben && *erster_saatwert != e.saatwert)
        return make_Unterschied("--seed " + std::to_string(*erster_saatwert) + ", not --seed " +
                                std::to_string(e.saatwert));
    return {};
}

// The rows of the library's state the demo relies on (see kavrex.h): N at
// 16, lambda at 20, the generation number at 28.
bool check_Zustand(const std::vector<unsigned char> &zustand, int n, int lambda, long generation) {
    // The last row read starts at 28 and takes 4 bytes, hence 32.
    if (zustand.size() < 32) return false;
    Leser l{zustand.data(), zustand.size(), 16, false};
    const std::uint32_t n_dort = get_u32(l), lambda_dort = get_u32(l);
    // Skips the row at 24 to reach the generation number at 28.
    get_u32(l);
    const std::uint32_t generation_dort = get_u32(l);
    return n_dort == static_cast<std::uint32_t>(n) && lambda_dort == static_cast<std::uint32_t>(lambda) &&
           generation_dort == static_cast<std::uint32_t>(generation);
}

// Everything after the problem: the counts must add up over the runs, the
// ranking must be one of the run's offspring, the state the library's of
// that run.
Sicherungsbefund read_Fortschritt(Leser &l, const Einstellungen &e, unsigned int erster_saatwert,
                                  Sicherung *s) {
    // Everything is collected in t, so that a failure halfway leaves *s as it was.
    Sicherung t;
    const std::uint32_t lauf = get_u32(l);
    const long long generationen = get_i64(l);
    const long long bewertungen = get_i64(l);
    t.ergebnis.beste = get_f64(l);
    t.ergebnis.schrittweite = get_f64(l);
    t.ergebnis.sekunden = get_f64(l);
    t.ergebnis.bester_punkt = get_f64_Liste(l, static_cast<std::uint64_t>(e.n));
    t.ergebnis.saatwert = erster_saatwert;
    // lauf must be bounded before it drives the loop below.
    if (l.kurz || lauf > Max_Laeufe) return make_Schaden("its restart index is out of range");
    // isfinite also catches NaN. The best quality is not tested here, so an infinite or NaN one is
    // accepted.
    if (!std::isfinite(t.ergebnis.schrittweite) || t.ergebnis.schrittweite < 0 ||
        !std::isfinite(t.ergebnis.sekunden) || t.ergebnis.sekunden < 0 ||
        !is_endlich(t.ergebnis.bester_punkt))
        return make_Schaden("a value that no run has");
    long long summe_generationen = 0, summe_bewertungen = 0;
    // Runs up to and including lauf: with lauf = 2, runs 0 and 1 go to laeufe and run 2, still in
    // progress, becomes bericht.
    for (std::uint32_t k = 0; k <= lauf; ++k) {
        Laufbericht b;
        if (!read_Laufbericht(l, e, erster_saatwert, k, &b))
            return make_Schaden("its runs do not fit the options");
        summe_generationen += b.generationen;
        summe_bewertungen += b.bewertungen;
        if (k < lauf)
            t.ergebnis.laeufe.push_back(b);
        else
            t.bericht = b;
    }
    // The LONG_MAX test protects the casts below where long has 32 bits; it covers generationen
    // too as long as a generation has at least one evaluation.
    if (generationen != summe_generationen || bewertungen != summe_bewertungen || bewertungen > LONG_MAX)
        return make_Schaden("its counts do not add up");
    t.lauf = static_cast<int>(lauf);
    t.ergebnis.generationen = static_cast<long>(generationen);
    t.ergebnis.bewertungen = static_cast<long>(bewertungen);
    // As many distinct indices as there are offspring, all below that number, must name each one
    // once. For four, 2 0 3 1 passes, while 2 0 2 1 stops at the second 2.
    std::vector<bool> vergeben(static_cast<std::size_t>(t.bericht.lambda), false);
    for (int k = 0; k < t.bericht.lambda; ++k) {
        const std::uint32_t index = get_u32(l);
        if (l.kurz || index >= vergeben.size() || vergeben[index])
            return make_Schaden("its ranking is not one");
        vergeben[index] = true;
        t.rangfolge.push_back(static_cast<int>(index));
    }
    const std::uint32_t mit_spur = get_u32(l);
    t.spurlaenge = get_i64(l);
    t.mit_spur = mit_spur == 1;
    // The flag may only be 0 or 1, and a run without a trace must count 0 bytes.
    if (l.kurz || mit_spur > 1 || t.spurlaenge < 0 || (!t.mit_spur && t.spurlaenge != 0))
        return make_Schaden("its trace length is out of range");
    const std::uint32_t groesse = get_u32(l);
    if (has_Werte(l, groesse, 1)) {
        t.zustand.assign(l.daten + l.stelle, l.daten + l.stelle + groesse);
        l.stelle += groesse;
    }
    // Leftover bytes are as wrong as missing ones; ende already leaves out the checksum.
    if (l.kurz || l.stelle != l.ende) return make_Schaden("its parts do not fill it");
    // Compares with the generations of the run in progress, not with the sum over all runs.
    if (!check_Zustand(t.zustand, e.n, t.bericht.lambda, t.bericht.generationen))
        return make_Schaden("the library's state is not that of the run");
    *s = t;
    return {};
}

}  // namespace

// CRC-32 by table, one lookup a byte, with the table rebuilt on each call. For laenge 0 the two
// inversions cancel and the result is 0.
unsigned int get_Pruefsumme(const unsigned char *daten, std::size_t laenge) {
    std::uint32_t tafel[256];
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t c = i;
        for (int k = 0; k < 8; ++k) c = (c & 1u) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        tafel[i] = c;
    }
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < laenge; ++i) crc = tafel[(crc ^ daten[i]) & 0xFFu] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

// Expects consistent input, since no list length is written: startpunkt, streuung and bester_punkt
// with e.n values, laeufe with s.lauf entries, and rangfolge with s.bericht.lambda indices.
std::vector<unsigned char> encode_Sicherung(const Einstellungen &e, const Sicherung &s) {
    std::vector<unsigned char> d(Kennung, Kennung + sizeof Kennung);
    put_u32(d, Formatversion);
    put_Zahl(d, 0, 8);  // the length, once known
    const std::string name = get_Funktionsname(e.funktion);
    put_u32(d, static_cast<std::uint32_t>(name.size()));
    d.insert(d.end(), name.begin(), name.end());
    put_u32(d, static_cast<std::uint32_t>(e.n));
    put_u32(d, static_cast<std::uint32_t>(e.lambda));
    put_f64(d, e.untergrenze);
    put_f64(d, e.obergrenze);
    put_f64_Liste(d, e.startpunkt);
    put_f64_Liste(d, e.streuung);
    // Taken from the result, because e.saatwert does not hold the seed when none was given.
    put_u32(d, s.ergebnis.saatwert);

    put_u32(d, static_cast<std::uint32_t>(s.lauf));
    put_i64(d, s.ergebnis.generationen);
    put_i64(d, s.ergebnis.bewertungen);
    put_f64(d, s.ergebnis.beste);
    put_f64(d, s.ergebnis.schrittweite);
    put_f64(d, s.ergebnis.sekunden);
    put_f64_Liste(d, s.ergebnis.bester_punkt);
    for (const Laufbericht &b : s.ergebnis.laeufe) put_Laufbericht(d, b);
    put_Laufbericht(d, s.bericht);
    for (int index : s.rangfolge) put_u32(d, static_cast<std::uint32_t>(index));
    put_u32(d, s.mit_spur ? 1u : 0u);
    put_i64(d, s.spurlaenge);
    put_u32(d, static_cast<std::uint32_t>(s.zustand.size()));
    d.insert(d.end(), s.zustand.begin(), s.zustand.end());

    std::vector<unsigned char> laenge;
    // The 4 stands for the checksum still to come: 500 bytes so far give a length of 504. It goes
    // into bytes 12 to 19 before the checksum is computed, which covers it.
    put_Zahl(laenge, d.size() + 4, 8);
    std::copy(laenge.begin(), laenge.end(), d.begin() + 12);
    put_u32(d, get_Pruefsumme(d.data(), d.size()));
    return d;
}

Sicherungsbefund decode_Sicherung(const std::vector<unsigned char> &daten, const Einstellungen &e,
                                  Sicherung *s) {
    const std::size_t groesse = daten.size();
    // Compares only as many bytes as there are, so a file cut off within the first 8 counts as too
    // short, not as foreign.
    if (groesse == 0 ||
        std::memcmp(daten.data(), Kennung, groesse < sizeof Kennung ? groesse : sizeof Kennung) != 0)
        return make_Befund(Sicherungsfehler::Beschaedigt, "is not a checkpoint of kavrex-demo");
    // Also keeps groesse - 4 below from wrapping round.
    if (groesse < Kopflaenge + 4) return make_Schaden("it ends too early");
    Leser kopf{daten.data(), groesse, sizeof Kennung, false};
    const std::uint32_t version = get_u32(kopf);
    const std::uint64_t laenge = get_Zahl(kopf, 8);
    // Tested before length and checksum, so that another format is named as such, not called
    // damaged.
    if (version != Formatversion)
        return make_Befund(Sicherungsfehler::Beschaedigt, "has checkpoint format " + std::to_string(version) +
                                                              "; this kavrex-demo reads format 1");
    if (laenge != groesse)
        return make_Schaden("it has " + std::to_string(groesse) + " bytes, its header says " +
                            std::to_string(laenge));
    Leser ende{daten.data(), groesse, groesse - 4, false};
    if (get_u32(ende) != get_Pruefsumme(daten.data(), groesse - 4))
        return make_Schaden("its CRC-32 does not match");
    // Ends before the checksum, which therefore cannot be read as data.
    Leser l{daten.data(), groesse - 4, Kopflaenge, false};
    unsigned int erster_saatwert = 0;
    const Sicherungsbefund aufgabe = check_Aufgabe(l, e, &erster_saatwert);
    // read_Fortschritt takes N and lambda from e, so it may run only after they have proved equal
    // to the file's.
    if (aufgabe.fehler != Sicherungsfehler::Keiner) return aufgabe;
    return read_Fortschritt(l, e, erster_saatwert, s);
}
