// libFuzzer target of the exported interface.  Each input is read as a
// sequence of calls of the exported functions with their arguments, among
// them sizes, rows, counts and indices beyond every limit, bounds, start
// values and spreads that are not numbers, infinite, equal, reversed, on or
// outside the bounds, null pointers, and freeDll at any point.  Besides the
// sanitizers it checks after every call what the header promises:
//   - each result is the one the header gives for the state and arguments
//     (a model of the run predicts it);
//   - get_Saatwert gives the clock's reading at the last start of the
//     default run, and the clock plus k * 0x9E3779B9 for the next k at each
//     start of an object that succeeds (the seed is never set here, so every run is
//     clock-seeded);
//   - the calls go to the default run and two run objects in turn, and a
//     call on one of them changes nothing the others show;
//   - an object's run saved and loaded into a fresh object shows the same
//     values and saves the same bytes;
//   - without a run every accessor refuses;
//   - a refused call changes nothing the accessors show;
//   - nothing is written outside a caller's array (guard values on both
//     sides of every output array and of the record array);
//   - every run hands out only finite values, whatever its spreads (0,
//     subnormal and 1e150 beside 1 included; the start refuses inputs that
//     are not finite), every box value lies in the closed interval of its
//     parameter's bounds, exactly, its step size stays in (0, 0.1], and
//     the records agree with the row accessors.
// A fault aborts with a message, which libFuzzer keeps as a crash input.
//
// Input format: one byte chooses the call (modulo Anzahl_Aufrufe, bytes
// 250 to 255 below), the bytes after it are its arguments; a missing byte
// reads as 0.
//   0 set_AnzahlMaximaleNachkommen  count (a byte from 238 on: 31 plus the
//                                   next byte, for lambda up to 286)
//   1 set_Startwerte                N, null-pointer bits (bit 6: the mixed
//                                   model below), clock (255: the next four
//                                   bytes are its seconds); per parameter
//                                   lo, hi, start rule, its argument,
//                                   spread, spare value, or in the mixed
//                                   model box kind, position, width,
//                                   start rule, its argument, spread
//   2 set_BesteNachkommen           count, null bit, count indices
//   3 a host's generations          how many, ranking rule, its seed
//   4..7 get_Nachkommen_y/w/std/Q   row, null bit
//   8 get_Nachkommen                null bit
//   9 freeDll
//  10 print_Matrix                  rows, cols, which matrix
// 249 set_Nachkommen_y_r            row, null bit, per parameter a rule (lower
//                                   or upper bound, the row's own value, a
//                                   listed value, a point inside) and its
//                                   argument
// 250..252 the calls from here on go to the default run, object 1, object 2
// 253..255 the object's run is saved, loaded into a fresh object, which
//          takes its place
// Values come from the table Werte (see wert_aus), in the mixed model from
// the tables of lies_Mischparameter.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <limits>
#include <vector>

#include "kavrex.h"

namespace {

// The library seeds its generator from the calendar time.  This program
// supplies the clock (below), so that an input replays the same run.
std::time_t Uhrzeit = 1700000000;

const int Bediente_Zeilen = 10;
const int Schutz = 4;                                    // guard elements on each side
const std::uint64_t Schutzmuster = 0x7FF4A5A5A5A5A5A5u;  // a signalling NaN no result can be
const unsigned char Schutzbyte = 0xA5;
const char *const Version = "1.1.3.43";

[[noreturn]] void melde(const char *was, long a = 0, long b = 0) {
    std::fprintf(stderr, "kavrex fuzz: %s (%ld, %ld)\n", was, a, b);
    std::abort();
}

// ---------------------------------------------------------------- input

struct Eingabe {
    const std::uint8_t *daten;
    std::size_t rest;
};

std::uint8_t lies(Eingabe &e) {
    if (e.rest == 0) return 0;
    --e.rest;
    return *e.daten++;
}

int lies_Bereich(Eingabe &e, int von, int bis) { return von + lies(e) % (bis - von + 1); }

const double Werte[] = {
    0.0,
    1.0,
    -1.0,
    0.5,
    2.0,
    10.0,
    -10.0,
    0.1,
    0.3,
    0.2,
    0.7,
    3.0,
    -5.0,
    5.0,
    -0.0,
    1e-300,
    std::numeric_limits<double>::denorm_min(),
    -std::numeric_limits<double>::min(),
    1e10,
    -1e10,
    1e100,
    -1e100,
    1e154,
    1e200,
    -1e300,
    1e308,
    std::numeric_limits<double>::max(),
    -std::numeric_limits<double>::max(),
    std::numeric_limits<double>::quiet_NaN(),
    -std::numeric_limits<double>::quiet_NaN(),
    std::numeric_limits<double>::infinity(),
    -std::numeric_limits<double>::infinity(),
    3.141592653589793,
    -1.5707963267948966,
    1e-8,
    100.0,
    0.25,
    -0.3,
    7.5,
    1e-20,
};
const int Anzahl_Werte = sizeof Werte / sizeof Werte[0];

// A byte below Anzahl_Werte picks a listed value, 255 takes the next eight
// bytes as the bits of a double, the rest are steps of 1/8 from -10.
double wert_aus(std::uint8_t b, Eingabe &e) {
    if (b < Anzahl_Werte) return Werte[b];
    if (b == 255) {
        std::uint64_t bits = 0;
        for (int i = 0; i < 8; ++i) bits = bits << 8 | lies(e);
        double x;
        std::memcpy(&x, &bits, sizeof x);
        return x;
    }
    return (b - Anzahl_Werte) / 8.0 - 10.0;
}

double lies_Wert(Eingabe &e) { return wert_aus(lies(e), e); }

// ---------------------------------------------------------------- model

struct Modell {
    bool lauf;
    int n, lambda;
    std::vector<double> unten, oben;  // min(lo, hi) and max(lo, hi) of each parameter
    int anzahl;                       // last set_AnzahlMaximaleNachkommen
    int generation;
    unsigned int saatwert;            // the clock's reading at the last start
    int erster_eintrag;               // first entry of the selection list
    std::vector<Nachkommen> records;  // last get_Nachkommen of this run, or empty
};

Modell M;

// The target of the calls: the default run (no object) or one of two run
// objects.  The models and views of the targets not being called are kept
// here, to show that a call on one target leaves the others alone.
const int Anzahl_Ziele = 3;
KavrexLauf *Objekte[Anzahl_Ziele] = {};  // [0] stays null: the default run
int Ziel = 0;
Modell Modelle[Anzahl_Ziele];
std::vector<unsigned char> Bilder[Anzahl_Ziele];
// k of the last clock-seeded start of an object: the clock plus
// k * 0x9E3779B9, k rising by one with every such start in the process
// that succeeds.
std::uint32_t Letztes_k = 0;

// The inverse of 0x9E3779B9 modulo 2^32.
const std::uint32_t Saatabstand_invers = [] {
    std::uint32_t x = 0x9E3779B9u;  // Newton's steps double the correct low bits
    for (int i = 0; i < 5; ++i) x *= 2u - 0x9E3779B9u * x;
    return x;
}();

KavrexLauf *objekt() { return Objekte[Ziel]; }

int rufe_Anzahl(int count) {
    return objekt() ? set_AnzahlMaximaleNachkommen_r(objekt(), count) : set_AnzahlMaximaleNachkommen(count);
}
int lies_Anzahl() { return objekt() ? get_AnzahlMaximaleNachkommen_r(objekt()) : get_AnzahlMaximaleNachkommen(); }
int lies_Generation() { return objekt() ? get_GenerationNummer_r(objekt()) : get_GenerationNummer(); }
double lies_Schrittweite() { return objekt() ? get_Schrittweite_r(objekt()) : get_Schrittweite(); }
unsigned int lies_Saat() { return objekt() ? get_Saatwert_r(objekt()) : get_Saatwert(); }
int zeile_y(double *v, int z) { return objekt() ? get_Nachkommen_y_r(objekt(), v, z) : get_Nachkommen_y(v, z); }
int zeile_w(double *v, int z) { return objekt() ? get_Nachkommen_w_r(objekt(), v, z) : get_Nachkommen_w(v, z); }
int zeile_std(double *v, int z) {
    return objekt() ? get_Nachkommen_std_r(objekt(), v, z) : get_Nachkommen_std(v, z);
}
int zeile_Q(double *v, int z) { return objekt() ? get_Nachkommen_Q_r(objekt(), v, z) : get_Nachkommen_Q(v, z); }
int alle_Saetze(Nachkommen *s) { return objekt() ? get_Nachkommen_r(objekt(), s) : get_Nachkommen(s); }
int melde_Rang(const int *indices, int count) {
    return objekt() ? set_BesteNachkommen_r(objekt(), indices, count) : set_BesteNachkommen(indices, count);
}
int starte(const double *x, const double *lo, const double *hi, const double *reserve, const double *s,
           void *const *zeiger, int n) {
    return objekt() ? set_Startwerte_r(objekt(), x, lo, hi, reserve, s, zeiger, n)
                    : set_Startwerte(x, lo, hi, reserve, s, zeiger, n);
}
void beende() {
    if (objekt())
        freeDll_r(objekt());
    else
        freeDll();
}

int bediente_Zeilen() { return M.lambda < Bediente_Zeilen ? M.lambda : Bediente_Zeilen; }

// A box value outside the closed interval of its parameter, by any amount.
void pruefe_Box(const double *y, long zeile) {
    for (int i = 0; i < M.n; ++i)
        if (!(y[i] >= M.unten[i] && y[i] <= M.oben[i])) melde("box value outside its interval", zeile, i);
}

// ---------------------------------------------------------------- guards

bool ist_Schutz(double x) {
    std::uint64_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    return bits == Schutzmuster;
}

// An output array of n doubles with guards on both sides.
struct Ausgabe {
    std::vector<double> feld;
    int n;
    explicit Ausgabe(int anzahl) : feld(anzahl + 2 * Schutz), n(anzahl) {
        double muster;
        std::memcpy(&muster, &Schutzmuster, sizeof muster);
        for (double &x : feld) x = muster;
    }
    double *daten() { return feld.data() + Schutz; }
    void pruefe_Schutz() const {
        for (int i = 0; i < Schutz; ++i)
            if (!ist_Schutz(feld[i]) || !ist_Schutz(feld[Schutz + n + i]))
                melde("write outside an output array", i);
    }
    void pruefe_unberuehrt() const {
        for (const double &x : feld)
            if (!ist_Schutz(x)) melde("refused call wrote into its output");
    }
    void pruefe_geschrieben() const {
        pruefe_Schutz();
        for (int i = 0; i < n; ++i) {
            const double x = feld[Schutz + i];
            if (ist_Schutz(x)) melde("output element left unwritten", i);
            if (!std::isfinite(x)) melde("value handed out not finite", i);
        }
    }
};

// A record array of count records with guard records on both sides.
struct Satzfeld {
    std::vector<Nachkommen> feld;
    int anzahl;
    explicit Satzfeld(int k) : feld(k + 2 * Schutz), anzahl(k) {
        std::memset(static_cast<void *>(feld.data()), Schutzbyte, feld.size() * sizeof(Nachkommen));
    }
    Nachkommen *daten() { return feld.data() + Schutz; }
    static bool unberuehrt(const Nachkommen &r) {
        const unsigned char *b = reinterpret_cast<const unsigned char *>(&r);
        for (std::size_t i = 0; i < sizeof r; ++i)
            if (b[i] != Schutzbyte) return false;
        return true;
    }
    void pruefe_Schutz() const {
        for (int i = 0; i < Schutz; ++i)
            if (!unberuehrt(feld[i]) || !unberuehrt(feld[Schutz + anzahl + i]))
                melde("write outside the record array", i);
    }
    void pruefe_unberuehrt() const {
        for (const Nachkommen &r : feld)
            if (!unberuehrt(r)) melde("refused get_Nachkommen wrote into the records");
    }
};

// ---------------------------------------------------------------- what the accessors show

int (*const Zeilenzugriff[])(double *, int) = {zeile_y, zeile_w, zeile_std};

// Everything a host can read without changing the state, as raw bytes.
std::vector<unsigned char> bild() {
    std::vector<unsigned char> b;
    auto haenge_an = [&b](const void *p, std::size_t k) {
        const unsigned char *c = static_cast<const unsigned char *>(p);
        b.insert(b.end(), c, c + k);
    };
    const int g = lies_Generation();
    const double s = lies_Schrittweite();
    haenge_an(&g, sizeof g);
    haenge_an(&s, sizeof s);
    if (!M.lauf) return b;
    for (int zeile = 0; zeile < bediente_Zeilen(); ++zeile) {
        for (auto zugriff : Zeilenzugriff) {
            Ausgabe a(M.n);
            if (zugriff(a.daten(), zeile) != 1) melde("served row refused", zeile);
            a.pruefe_geschrieben();
            if (zugriff == zeile_y) pruefe_Box(a.daten(), zeile);
            haenge_an(a.daten(), M.n * sizeof(double));
        }
        Ausgabe q(1);
        if (zeile_Q(q.daten(), zeile) != 1) melde("served row refused", zeile);
        q.pruefe_geschrieben();
        if (q.daten()[0] != std::exp(20.0)) melde("quality slot is not e^20", zeile);
    }
    // The host's copies behind the records stay as the last get_Nachkommen left them.
    for (const Nachkommen &r : M.records)
        for (int i = 0; i < M.n; ++i) haenge_an(&r.y[i][0], sizeof(double));
    return b;
}

void pruefe_Werte() {
    if (lies_Anzahl() != Bediente_Zeilen) melde("get_AnzahlMaximaleNachkommen is not 10");
    const char *v = get_DllVersion();
    if (v == nullptr || std::strcmp(v, Version) != 0) melde("version text changed");
    if (lies_Generation() != M.generation)
        melde("generation count", lies_Generation(), M.generation);
    if (lies_Saat() != M.saatwert)
        melde("seed", static_cast<long>(lies_Saat()), static_cast<long>(M.saatwert));
    const double s = lies_Schrittweite();
    if (M.lauf && !(s > 0 && s <= 0.1)) melde("step size outside (0, 0.1]");
}

void pruefe_ohne_Lauf() {
    for (int zeile : {0, 1, 9}) {
        for (auto zugriff : Zeilenzugriff) {
            Ausgabe a(1);
            if (zugriff(a.daten(), zeile) != 0) melde("row accessor served without a run", zeile);
            a.pruefe_unberuehrt();
        }
        Ausgabe q(1);
        if (zeile_Q(q.daten(), zeile) != 0) melde("get_Nachkommen_Q served without a run", zeile);
        q.pruefe_unberuehrt();
    }
    Satzfeld s(1);
    if (alle_Saetze(s.daten()) != 0) melde("get_Nachkommen served without a run");
    s.pruefe_unberuehrt();
    const int rang[] = {0};
    if (melde_Rang(rang, 1) != 0) melde("set_BesteNachkommen accepted without a run");
}

// The targets not being called show what they showed when left.
void pruefe_andere() {
    const int eigen = Ziel;
    const Modell eigenes = M;
    for (int t = 0; t < Anzahl_Ziele; ++t) {
        if (t == eigen) continue;
        Ziel = t;
        M = Modelle[t];
        if (bild() != Bilder[t]) melde("a call on one run changed another", eigen, t);
    }
    Ziel = eigen;
    M = eigenes;
}

void pruefe_Zustand() {
    pruefe_Werte();
    if (!M.lauf)
        pruefe_ohne_Lauf();
    else
        bild();  // every served row readable, written in full, finite
    pruefe_andere();
}

// ---------------------------------------------------------------- calls

bool alle_endlich(const std::vector<double> &x) {
    for (double v : x)
        if (!std::isfinite(v)) return false;
    return true;
}

// The start also refuses finite values whose run would overflow: bounds
// whose sum or width, a start value whose double is not finite, a spread
// beyond 1e150.
bool ueberlaeuft(const std::vector<double> &x, const std::vector<double> &lo, const std::vector<double> &hi,
                 const std::vector<double> &s) {
    for (std::size_t i = 0; i < x.size(); ++i)
        if (!std::isfinite(lo[i] + hi[i]) || !std::isfinite(hi[i] - lo[i]) || !std::isfinite(2 * x[i]) ||
            std::fabs(s[i]) > 1e150)
            return true;
    return false;
}

// An array the library may read only n elements of: for n <= 0 a block of
// no usable bytes, so that AddressSanitizer sees any read.
struct Eingabefeld {
    double *p;
    explicit Eingabefeld(const std::vector<double> &werte) : p(new double[werte.size()]) {
        if (!werte.empty()) std::memcpy(p, werte.data(), werte.size() * sizeof(double));
    }
    ~Eingabefeld() { delete[] p; }
    Eingabefeld(const Eingabefeld &) = delete;
    Eingabefeld &operator=(const Eingabefeld &) = delete;
};

void rufe_set_AnzahlMaximaleNachkommen(Eingabe &e) {
    // Bytes below 238 give -3 to 30 seven times over.
    const std::uint8_t b = lies(e);
    const int count = b < 238 ? -3 + b % 34 : 31 + lies(e);
    if (rufe_Anzahl(count) != count)
        melde("set_AnzahlMaximaleNachkommen does not echo", count);
    M.anzahl = count;
}

// Start value by rule art (its argument arg) for the bounds lo, hi.
double lies_Startwert(Eingabe &e, int art, std::uint8_t arg, double lo, double hi) {
    switch (art) {
        case 0: return lo;
        case 1: return hi;
        case 2: return (lo + hi) / 2;
        case 3: return wert_aus(arg, e);
        case 4: return lo - (hi - lo);  // outside, beyond lo
        case 5: return hi + (hi - lo);  // outside, beyond hi
        default: return lo + arg / 255.0 * (hi - lo);
    }
}

// The accepted range together: boxes at ordinary and extreme positions,
// from a subnormal to 1e308 wide, given either way round, fixed (lo = hi)
// or one-sided (the other bound at 8e307); starts on, just inside and
// outside the bounds; spreads from 0 to 1e150, the huge ones often, so
// that they sit beside ordinary ones.
const double Lagen[] = {0.0,
                        1.0,
                        -1.0,
                        3.0,
                        -5.0,
                        4.0337529190689754,
                        80.28549152229672,
                        -1e6,
                        1e10,
                        -1e17,
                        1e-300,
                        2.2250738585072009e-308,
                        4.9406564584124654e-324,
                        1e150,
                        -1e300,
                        1e307};
const double Breiten[] = {0.5,   1.0,  10.0,  3.14159, 2e6,   114.422090720909,        9.176994910066057,
                          1e-10, 1e17, 1e100, 1e300,   1e308, 4.9406564584124654e-324, 0.25};
const double Streuungen[] = {1e150,
                             -1e150,
                             1e150,
                             1e120,
                             1e110,
                             1e100,
                             1.0,
                             1.0,
                             1.0,
                             0.5,
                             10.0,
                             1e-8,
                             1e-60,
                             1e-200,
                             1e-300,
                             2.2250738585072009e-308,
                             4.9406564584124654e-324,
                             0.0};
template <std::size_t K>
double aus_Tabelle(const double (&t)[K], std::uint8_t b) {
    return t[b % K];
}

void lies_Mischparameter(Eingabe &e, double &lo, double &hi, double &x, double &s) {
    const int art = lies(e) % 6;
    const double lage = aus_Tabelle(Lagen, lies(e));
    const double breite = aus_Tabelle(Breiten, lies(e));
    switch (art) {
        case 0:
            lo = lage;
            hi = lage + breite;
            break;
        case 1:
            lo = lage + breite;
            hi = lage;
            break;
        case 2: lo = hi = lage; break;
        case 3:
            lo = lage;
            hi = 8e307;
            break;
        case 4:
            lo = -8e307;
            hi = lage;
            break;
        default:
            lo = lies_Wert(e);
            hi = lies_Wert(e);
            break;
    }
    const int start = lies(e) % 9;
    const std::uint8_t arg = lies(e);
    if (start == 7)
        x = std::nextafter(lo, hi);  // just inside
    else if (start == 8)
        x = std::nextafter(hi, lo);
    else
        x = lies_Startwert(e, start, arg, lo, hi);
    s = aus_Tabelle(Streuungen, lies(e));
}

void rufe_set_Startwerte(Eingabe &e) {
    const int n = lies_Bereich(e, -2, 40);
    const std::uint8_t null = lies(e);
    const std::uint8_t uhr = lies(e);
    Uhrzeit = 1700000000 + uhr;
    if (uhr == 255) {
        std::uint32_t sekunden = 0;
        for (int i = 0; i < 4; ++i) sekunden = sekunden << 8 | lies(e);
        Uhrzeit = sekunden;
    }
    const bool gemischt = null & 64;
    const std::size_t k = n > 0 ? n : 0;
    std::vector<double> x(k), lo(k), hi(k), reserve(k), s(k);
    std::vector<void *> zeiger(k);
    for (std::size_t i = 0; i < k; ++i) {
        if (gemischt) {
            lies_Mischparameter(e, lo[i], hi[i], x[i], s[i]);
        } else {
            lo[i] = lies_Wert(e);
            hi[i] = lies_Wert(e);
            const int art = lies(e) % 7;
            const std::uint8_t arg = lies(e);
            x[i] = lies_Startwert(e, art, arg, lo[i], hi[i]);
            s[i] = lies_Wert(e);
            reserve[i] = lies_Wert(e);
        }
        // Never dereferenced by the library: any use of them faults.
        zeiger[i] = reinterpret_cast<void *>(static_cast<std::uintptr_t>(0x10 + i));
    }
    Eingabefeld fx(x), flo(lo), fhi(hi), freserve(reserve), fs(s);
    std::vector<void *> fz(zeiger);
    const double *px = null & 1 ? nullptr : fx.p;
    const double *plo = null & 2 ? nullptr : flo.p;
    const double *phi = null & 4 ? nullptr : fhi.p;
    const double *preserve = null & 8 ? nullptr : freserve.p;
    const double *ps = null & 16 ? nullptr : fs.p;
    void *const *pz = null & 32 ? nullptr : fz.data();

    const bool annehmen = !M.lauf && n > 0 && px && plo && phi && ps && M.anzahl >= 0 && M.anzahl <= 1000000 && alle_endlich(x) &&
                          alle_endlich(lo) && alle_endlich(hi) && alle_endlich(s) &&
                          !ueberlaeuft(x, lo, hi, s);
    const std::vector<unsigned char> vorher = bild();
    const int r = starte(px, plo, phi, preserve, ps, pz, n);
    if (r != (annehmen ? 1 : 0)) melde("set_Startwerte result", r, n);
    if (r == 0) {
        if (bild() != vorher) melde("refused set_Startwerte changed the state");
        return;
    }
    M.lauf = true;
    M.n = n;
    M.unten.assign(k, 0);
    M.oben.assign(k, 0);
    for (std::size_t i = 0; i < k; ++i) {
        M.unten[i] = std::fmin(lo[i], hi[i]);
        M.oben[i] = std::fmax(lo[i], hi[i]);
    }
    M.lambda = M.anzahl != 0 ? M.anzahl : 10;
    M.generation = 1;
    if (objekt() == nullptr) {
        M.saatwert = static_cast<unsigned int>(Uhrzeit);
    } else {
        // seed - clock = k * 0x9E3779B9 (mod 2^32); 0x9E3779B9 is odd, so k
        // is that difference times its inverse.
        const std::uint32_t stelle = (lies_Saat() - static_cast<std::uint32_t>(Uhrzeit)) * Saatabstand_invers;
        // A refused start takes no k.
        if (stelle != Letztes_k + 1) melde("an object's clock seed is not the next one", static_cast<long>(stelle));
        Letztes_k = stelle;
        M.saatwert = lies_Saat();
    }
    M.erster_eintrag = 1;
    M.records.clear();
    if (lies_Schrittweite() != 0.01) melde("a run does not start at step size 0.01");
}

void berichte(const int *indices, int count) {
    const bool annehmen_ohne_index = M.lauf && !(count > 0 && indices == nullptr);
    const int erster = count > 0 && indices != nullptr ? indices[0] : M.erster_eintrag;
    const bool annehmen = annehmen_ohne_index && erster >= 0 && erster < M.lambda;
    const std::vector<unsigned char> vorher = bild();
    const int r = melde_Rang(indices, count);
    if (r != (annehmen ? 1 : 0)) melde("set_BesteNachkommen result", r, count);
    if (r == 0) {
        if (bild() != vorher) melde("refused set_BesteNachkommen changed the state");
        return;
    }
    ++M.generation;
    M.erster_eintrag = erster;
}

void rufe_set_BesteNachkommen(Eingabe &e) {
    const int count = lies_Bereich(e, -3, 60);
    const bool null = lies(e) & 1;
    const std::size_t k = count > 0 ? count : 0;
    int *indices = new int[k];
    for (std::size_t i = 0; i < k; ++i) indices[i] = lies_Bereich(e, -5, 40);
    berichte(null ? nullptr : indices, count);
    delete[] indices;
}

// A host that evaluates every offspring and reports its whole ranking, for
// up to 16 generations: the way to long runs with few input bytes.
void rufe_Wirt(Eingabe &e) {
    if (!M.lauf) return;
    const int generationen = 1 + lies(e) % 16;
    const int art = lies(e) % 4;
    std::uint32_t zufall = lies(e);
    std::vector<double> q(M.lambda);
    std::vector<int> rang(M.lambda);
    for (int g = 0; g < generationen; ++g) {
        Satzfeld s(M.lambda);
        if (alle_Saetze(s.daten()) != 1) melde("get_Nachkommen refused during a run");
        s.pruefe_Schutz();
        M.records.assign(s.daten(), s.daten() + M.lambda);
        for (int k = 0; k < M.lambda; ++k) {
            for (int i = 0; i < M.n; ++i) {
                const double y = s.daten()[k].y[i][0];
                if (!std::isfinite(y) || !std::isfinite(s.daten()[k].w[i][0]))
                    melde("record value not finite", k, i);
                if (!(y >= M.unten[i] && y <= M.oben[i])) melde("box value outside its interval", k, i);
            }
            double summe = 0;
            for (int i = 0; i < M.n; ++i) {
                const double d = s.daten()[k].y[i][0] - 1.0 / (i + 2);
                summe += d * d;
            }
            zufall = zufall * 1103515245u + 12345u;
            q[k] = art == 0 ? summe : art == 1 ? static_cast<double>(zufall >> 8) : art == 2 ? -summe : 0.0;
        }
        for (int k = 0; k < M.lambda; ++k) rang[k] = k;
        for (int i = 1; i < M.lambda; ++i)  // insertion sort: stable, so ties keep index order
            for (int j = i; j > 0 && q[rang[j]] < q[rang[j - 1]]; --j) std::swap(rang[j], rang[j - 1]);
        berichte(rang.data(), M.lambda);
        pruefe_Werte();
    }
}

void rufe_Zeile(Eingabe &e, int welche) {
    const int zeile = lies_Bereich(e, -5, 40);
    const bool null = lies(e) & 1;
    const int n = welche == 3 ? 1 : (M.lauf ? M.n : 1);
    Ausgabe a(n);
    const bool annehmen = M.lauf && !null && zeile >= 0 && zeile < bediente_Zeilen();
    const std::vector<unsigned char> vorher = bild();
    double *ziel = null ? nullptr : a.daten();
    const int r = welche == 3 ? zeile_Q(ziel, zeile) : Zeilenzugriff[welche](ziel, zeile);
    if (r != (annehmen ? 1 : 0)) melde("row accessor result", welche, zeile);
    if (r == 0) {
        a.pruefe_unberuehrt();
        if (bild() != vorher) melde("refused row access changed the state", welche);
        return;
    }
    a.pruefe_geschrieben();
    if (welche == 0) pruefe_Box(a.daten(), zeile);
}

void rufe_get_Nachkommen(Eingabe &e) {
    const bool null = lies(e) & 1;
    const int lambda = M.lauf ? M.lambda : 1;
    Satzfeld s(lambda);
    const bool annehmen = M.lauf && !null;
    const std::vector<unsigned char> vorher = bild();
    const int r = alle_Saetze(null ? nullptr : s.daten());
    if (r != (annehmen ? 1 : 0)) melde("get_Nachkommen result", r);
    if (r == 0) {
        s.pruefe_unberuehrt();
        if (bild() != vorher) melde("refused get_Nachkommen changed the state");
        return;
    }
    s.pruefe_Schutz();
    const Nachkommen *neu = s.daten();
    for (int k = 0; k < M.lambda; ++k) {
        if (neu[k].y == nullptr || neu[k].w == nullptr || neu[k].std == nullptr)
            melde("record without matrices", k);
        if (neu[k].Q != std::exp(20.0)) melde("record quality slot is not e^20", k);
        if (!M.records.empty() && (neu[k].w != M.records[k].w || neu[k].std != M.records[k].std))
            melde("w or std moved during the run", k);
        for (int i = 0; i < M.n; ++i) {
            const double y = neu[k].y[i][0];
            if (!(std::isfinite(y) && std::isfinite(neu[k].w[i][0]) && std::isfinite(neu[k].std[i][0])))
                melde("record value not finite", k, i);
            if (!(y >= M.unten[i] && y <= M.oben[i])) melde("box value outside its interval", k, i);
        }
    }
    // The records show what the row accessors serve, to the bit.
    for (int k = 0; k < bediente_Zeilen(); ++k) {
        for (int welche = 0; welche < 3; ++welche) {
            Ausgabe a(M.n);
            Zeilenzugriff[welche](a.daten(), k);
            Matrix m = welche == 0 ? neu[k].y : welche == 1 ? neu[k].w : neu[k].std;
            for (int i = 0; i < M.n; ++i)
                if (std::memcmp(&m[i][0], &a.daten()[i], sizeof(double)) != 0)
                    melde("record differs from row", k, welche);
        }
    }
    M.records.assign(neu, neu + M.lambda);
}

// A host's own point for a row: refused unless the target is an object
// with a run, the row is one of its lambda and every value is finite and
// in its closed box (and then only for a point the run cannot carry,
// which changes nothing); taken, it is handed back as given.
void rufe_set_Nachkommen_y(Eingabe &e) {
    const int zeile = lies_Bereich(e, -3, 40);
    const bool null = lies(e) & 1;
    const int n = M.lauf ? M.n : 1;
    std::vector<double> x(n), eigen(n, 0.0);
    const bool eigene = M.lauf && zeile >= 0 && zeile < bediente_Zeilen() && zeile_y(eigen.data(), zeile) == 1;
    bool innen = true;
    for (int i = 0; i < n; ++i) {
        const std::uint8_t art = lies(e), arg = lies(e);
        const double lo = M.lauf ? M.unten[i] : 0.0, hi = M.lauf ? M.oben[i] : 1.0;
        switch (art % 5) {
            case 0: x[i] = lo; break;
            case 1: x[i] = hi; break;
            case 2: x[i] = eigene ? eigen[i] : lo; break;
            case 3: x[i] = wert_aus(arg, e); break;
            default: x[i] = lo + arg / 255.0 * (hi - lo); break;
        }
        innen = innen && x[i] >= lo && x[i] <= hi;
    }
    const bool moeglich = objekt() != nullptr && M.lauf && !null && zeile >= 0 && zeile < M.lambda && innen;
    const std::vector<unsigned char> vorher = bild();
    const int r = set_Nachkommen_y_r(objekt(), null ? nullptr : x.data(), zeile);
    if (r != 0 && !moeglich) melde("set_Nachkommen_y_r took what it must refuse", zeile);
    if (r == 0) {
        if (bild() != vorher) melde("refused set_Nachkommen_y_r changed the state", zeile);
        return;
    }
    if (zeile < bediente_Zeilen()) {
        Ausgabe a(M.n);
        if (zeile_y(a.daten(), zeile) != 1) melde("served row refused", zeile);
        for (int i = 0; i < M.n; ++i)  // -0 for a row's own 0 keeps the row as it is
            if (!(a.daten()[i] == x[i])) melde("a host's point was not handed back as given", zeile, i);
    }
    pruefe_Werte();
}

void rufe_freeDll() {
    const int g = lies_Generation();
    const double s = lies_Schrittweite();
    beende();
    M.lauf = false;
    M.records.clear();
    const double danach = lies_Schrittweite();
    if (lies_Generation() != g || std::memcmp(&s, &danach, sizeof s) != 0)
        melde("freeDll changed the generation count or the step size");
}

void rufe_print_Matrix(Eingabe &e) {
    const int rows = lies_Bereich(e, -5, 40);
    const int cols = lies_Bereich(e, -5, 40);
    const int art = lies(e) % 3;
    if (art == 0) {
        print_Matrix(nullptr, rows, cols);
    } else if (art == 1 && !M.records.empty()) {
        // A vector of the library's own, within its N x 1 shape.
        print_Matrix(M.records[0].y, rows < M.n ? rows : M.n, cols < 1 ? cols : 1);
    } else {
        // Exactly rows x cols, so that any element beyond is seen.
        const int r = rows > 0 && cols >= 0 ? rows : 0;
        double **m = new double *[r];
        for (int i = 0; i < r; ++i) {
            m[i] = new double[cols];
            for (int j = 0; j < cols; ++j) m[i][j] = i - 0.5 * j;
        }
        print_Matrix(m, rows, cols);
        for (int i = 0; i < r; ++i) delete[] m[i];
        delete[] m;
    }
}

void wechsle_Ziel(int neu) {
    if (neu == Ziel) return;
    Modelle[Ziel] = M;
    Bilder[Ziel] = bild();
    Ziel = neu;
    M = Modelle[Ziel];
}

// The object's run through save_Lauf into a fresh object, which takes its
// place: the same values, and the same bytes saved again.
void rufe_Sicherung() {
    KavrexLauf *alt = objekt();
    if (alt == nullptr) return;  // the default run has no object to save
    const int groesse = save_Lauf(alt, nullptr, 0);
    if (!M.lauf) {
        if (groesse != 0) melde("save_Lauf measured a state without a run");
        return;
    }
    if (groesse <= 0) melde("save_Lauf refused an active run");
    std::vector<unsigned char> b(static_cast<std::size_t>(groesse));
    if (save_Lauf(alt, b.data(), groesse) != groesse) melde("save_Lauf wrote less than it measured");
    M.records.clear();  // the loaded run has matrices of its own
    const std::vector<unsigned char> vorher = bild();
    KavrexLauf *neu = new_Lauf();
    if (neu == nullptr) melde("new_Lauf");
    if (load_Lauf(neu, b.data(), groesse) != 1) melde("load_Lauf refused a saved state", groesse);
    if (load_Lauf(neu, b.data(), groesse) != 0) melde("load_Lauf into an active run accepted");
    free_Lauf(alt);
    Objekte[Ziel] = neu;
    if (bild() != vorher) melde("a loaded run shows other values");
    std::vector<unsigned char> wieder(b.size());
    if (save_Lauf(neu, wieder.data(), groesse) != groesse || wieder != b) melde("a loaded run saves other bytes");
}

const int Anzahl_Aufrufe = 11;

void rufe_auf(Eingabe &e) {
    const std::uint8_t wahl = lies(e);
    if (wahl == 249) {
        rufe_set_Nachkommen_y(e);
        pruefe_Zustand();
        return;
    }
    if (wahl >= 250) {
        if (wahl < 253)
            wechsle_Ziel(wahl - 250);
        else
            rufe_Sicherung();
        pruefe_Zustand();
        return;
    }
    switch (wahl % Anzahl_Aufrufe) {
        case 0: rufe_set_AnzahlMaximaleNachkommen(e); break;
        case 1: rufe_set_Startwerte(e); break;
        case 2: rufe_set_BesteNachkommen(e); break;
        case 3: rufe_Wirt(e); break;
        case 4: rufe_Zeile(e, 0); break;
        case 5: rufe_Zeile(e, 1); break;
        case 6: rufe_Zeile(e, 2); break;
        case 7: rufe_Zeile(e, 3); break;
        case 8: rufe_get_Nachkommen(e); break;
        case 9: rufe_freeDll(); break;
        default: rufe_print_Matrix(e); break;
    }
    pruefe_Zustand();
}

}  // namespace

extern "C" std::time_t time(std::time_t *t) {
    if (t != nullptr) *t = Uhrzeit;
    return Uhrzeit;
}

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    // print_Matrix writes to standard output; libFuzzer reports on standard error.
    if (std::freopen("/dev/null", "w", stdout) == nullptr) melde("cannot silence standard output");
    for (int t = 1; t < Anzahl_Ziele; ++t)
        if ((Objekte[t] = new_Lauf()) == nullptr) melde("new_Lauf");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *daten, std::size_t groesse) {
    // Every input starts without a run and with the default count; the
    // generation count and step size of an earlier input stay readable.
    for (int t = Anzahl_Ziele - 1; t >= 0; --t) {
        Ziel = t;
        beende();
        rufe_Anzahl(0);
        M = Modell();
        M.generation = lies_Generation();
        M.saatwert = lies_Saat();
        Modelle[t] = M;
        Bilder[t] = bild();
    }
    pruefe_Zustand();
    Eingabe e = {daten, groesse};
    while (e.rest > 0) rufe_auf(e);
    for (int t = 0; t < Anzahl_Ziele; ++t) {
        wechsle_Ziel(t);
        rufe_freeDll();
    }
    return 0;
}
