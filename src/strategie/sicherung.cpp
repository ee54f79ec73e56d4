#include "sicherung.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstring>
#include <initializer_list>

#include "abbildung.h"
#include "lauf.h"
#include "numerik/algebra/produkte.h"
#include "numerik/daten/speicher.h"
#include "numerik/daten/pruefsumme.h"
#include "zustand.h"

namespace {

// "KAVRLAUF": the first bytes of every saved run.
const unsigned char Kennung[8] = {'K', 'A', 'V', 'R', 'L', 'A', 'U', 'F'};
const std::uint32_t Formatversion = 1;

// Magic, version, total length, N, lambda.
const std::uint64_t Kopfbytes = 8 + 4 * 4;
// Offspring setting, generation, generator, seed, seed pending and pending
// seed, the way of computing; the step size.
const std::uint64_t Festbytes = 7 * 4 + 8;
const std::uint64_t Pruefbytes = 4;
// The N-vectors in the order they are written.
const int Vektoren_je_N = 13;
// Per offspring: y and w in angle space, the deviates, the box values.
const int Vektoren_je_Kind = 4;

using S = Strategiezustand;
Vektor S::*const Gesicherte_Vektoren[Vektoren_je_N] = {
    &S::Startwert, &S::Untergrenze, &S::Obergrenze, &S::Reservewerte, &S::Startstreuung,
    &S::Mittel_y,  &S::Mittel_y_alt, &S::Mittel_w,  &S::Mittel_std,   &S::Pfad_c,
    &S::Pfad_sigma, &S::BesteNachkommen, &S::Eigenwurzeln,
};

std::uint64_t measure_Bytes(std::uint64_t n, std::uint64_t lambda) {
    return Kopfbytes + Festbytes + 8 * (Vektoren_je_N * n + 2 * n * n + Vektoren_je_Kind * lambda * n) + Pruefbytes;
}

// Little-endian, byte by byte: the same bytes from every target.
struct Schreiber {
    unsigned char *p;
};

void put_u32(Schreiber &s, std::uint32_t x) {
    for (int b = 0; b < 4; ++b) *s.p++ = static_cast<unsigned char>(x >> (8 * b));
}

void put_f64(Schreiber &s, double x) {
    std::uint64_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    for (int b = 0; b < 8; ++b) *s.p++ = static_cast<unsigned char>(bits >> (8 * b));
}

// Where doubles already lie in memory as the format has them, blocks are
// copied whole: the same bytes, several times faster.
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
const bool Wie_im_Speicher = true;
#else
const bool Wie_im_Speicher = false;
#endif

void put_Werte(Schreiber &s, const double *werte, std::uint64_t count) {
    if (Wie_im_Speicher) {
        std::memcpy(s.p, werte, static_cast<std::size_t>(count) * sizeof(double));
        s.p += static_cast<std::size_t>(count) * sizeof(double);
        return;
    }
    for (std::uint64_t i = 0; i < count; ++i) put_f64(s, werte[i]);
}

// The reader checks no single read: the length given was matched with the
// header's N and lambda before the body is read, so every read lies inside.
struct Leser {
    const unsigned char *p;
};

std::uint32_t get_u32(Leser &l) {
    std::uint32_t x = 0;
    for (int b = 0; b < 4; ++b) x |= static_cast<std::uint32_t>(*l.p++) << (8 * b);
    return x;
}

double get_f64(Leser &l) {
    std::uint64_t bits = 0;
    for (int b = 0; b < 8; ++b) bits |= static_cast<std::uint64_t>(*l.p++) << (8 * b);
    double x;
    std::memcpy(&x, &bits, sizeof x);
    return x;
}

std::int32_t als_int(std::uint32_t x) {
    std::int32_t i;
    std::memcpy(&i, &x, sizeof i);
    return i;
}

std::uint32_t als_u32(std::int32_t i) {
    std::uint32_t x;
    std::memcpy(&x, &i, sizeof x);
    return x;
}

// Reads count doubles; false if one is not finite where the run keeps
// finite values only.
bool get_Werte(Leser &l, double *werte, std::uint64_t count, bool endlich) {
    if (Wie_im_Speicher) {
        std::memcpy(werte, l.p, static_cast<std::size_t>(count) * sizeof(double));
        l.p += static_cast<std::size_t>(count) * sizeof(double);
    } else {
        for (std::uint64_t i = 0; i < count; ++i) werte[i] = get_f64(l);
    }
    bool gut = true;
    if (endlich)
        for (std::uint64_t i = 0; i < count; ++i) gut = std::isfinite(werte[i]) && gut;
    return gut;
}

double *get_Zeile(const S &z, double *block, int k) {
    return block + static_cast<std::ptrdiff_t>(k) * z.AnzahlParameter;
}

// The largest magnitudes a loaded run may hold: each step of a run adds
// products of path entries to covariance entries and sums pairs of those,
// and no such product or sum may overflow.  A run started from spreads up
// to 1e150, the largest a start accepts, stays far below them.
const double Groesste_Kovarianz = 1e304;
const double Groesster_Pfad = 1e153;     // its products stay below 1e306
const double Groesste_Wurzel = 1e153;    // a root of an eigenvalue
const double Groesster_Winkel = 1e300;   // angles and steps: their sums stay finite
const double Groesster_Eigenvektor = 1 + 0x1p-30;  // the entries of orthonormal vectors

bool check_Betrag(const double *werte, std::uint64_t count, double grenze) {
    for (std::uint64_t i = 0; i < count; ++i)
        if (!(std::fabs(werte[i]) <= grenze)) return false;
    return true;
}

// The magnitudes: with them the next step of the run stays finite.
bool check_Groessen(const S &z) {
    const std::uint64_t n = static_cast<std::uint64_t>(z.AnzahlParameter);
    const std::uint64_t kinder = static_cast<std::uint64_t>(z.AnzahlNachkommen) * n;
    if (!check_Betrag(z.Kovarianz, n * n, Groesste_Kovarianz) ||
        !check_Betrag(z.Eigenvektoren, n * n, Groesster_Eigenvektor) ||
        !check_Betrag(z.Pfad_c, n, Groesster_Pfad) || !check_Betrag(z.Eigenwurzeln, n, Groesste_Wurzel))
        return false;
    for (Vektor v : {z.Mittel_y, z.Mittel_y_alt, z.Mittel_w})
        if (!check_Betrag(v, n, Groesster_Winkel)) return false;
    // Past the first generation D holds roots, never below 0.
    if (z.GenerationNummer > 1)
        for (std::uint64_t i = 0; i < n; ++i)
            if (z.Eigenwurzeln[i] < 0) return false;
    return check_Betrag(z.Abweichungen, kinder, Groesster_Winkel);
}

// The current generation is what its mean, step size, B, D and deviates
// give: its steps and angles are computed anew, as the generation computed
// them, and must be the saved ones to the bit; the box values, computed with
// this platform's cosine, must agree within a few units of the box's last
// place (the saving platform's may differ that little).
bool check_Generation(S &z, const double *y, const double *w) {
    const int n = z.AnzahlParameter;
    const int lambda = z.AnzahlNachkommen;
    form_Produkt_BD(z.Eigenvektoren, z.Eigenwurzeln, n, z.Produkt_BD);
    form_Schritte(n, lambda, z.Produkt_BD, z.Schrittweite, z.Mittel_y, z.Nachkommen_intern);
    for (int k = 0; k < lambda; ++k) {
        const double *box = get_Zeile(z, z.Box_y, k);
        const std::ptrdiff_t zeile = static_cast<std::ptrdiff_t>(k) * n;
        for (int i = 0; i < n; ++i) {
            const double yi = z.Nachkommen_intern[k].y[0][i], wi = z.Nachkommen_intern[k].w[0][i];
            if (std::memcmp(&yi, &y[zeile + i], sizeof yi) != 0 || std::memcmp(&wi, &w[zeile + i], sizeof wi) != 0)
                return false;
            const double lo = z.Untergrenze[i], hi = z.Obergrenze[i];
            const double spiel = 8 * DBL_EPSILON * std::fmax(std::fabs(lo), std::fabs(hi));
            if (!(std::fabs(box[i] - map_Box(z.Weise, yi, lo, hi)) <= spiel)) return false;
        }
    }
    return true;
}

// What a run can hold, beyond finiteness: the start's own checks, a
// covariance as symmetric as the adaptation leaves it, selection entries
// that are indices, box values inside their boxes.
bool check_Inhalt(const S &z) {
    const int n = z.AnzahlParameter;
    const Startwerte w = {z.Startwert, z.Untergrenze, z.Obergrenze, z.Reservewerte, z.Startstreuung, nullptr, n};
    if (!check_Startwerte(w)) return false;
    if (z.GenerationNummer < 1 || z.Saatwert_vorgegeben < 0 || z.Saatwert_vorgegeben > 1) return false;
    if (!(z.Schrittweite >= DBL_MIN && z.Schrittweite <= 0.1)) return false;
    for (int i = 0; i < n; ++i) {
        const double k = z.BesteNachkommen[i];
        if (k != std::floor(k) || k < INT_MIN || k > INT_MAX) return false;
        for (int j = 0; j < i; ++j) {
            const std::ptrdiff_t ij = static_cast<std::ptrdiff_t>(i) * n + j;
            const std::ptrdiff_t ji = static_cast<std::ptrdiff_t>(j) * n + i;
            if (z.Kovarianz[ij] != z.Kovarianz[ji]) return false;
        }
    }
    for (int k = 0; k < z.AnzahlNachkommen; ++k) {
        const double *box = get_Zeile(z, z.Box_y, k);
        for (int i = 0; i < n; ++i) {
            const double lo = std::fmin(z.Untergrenze[i], z.Obergrenze[i]);
            const double hi = std::fmax(z.Untergrenze[i], z.Obergrenze[i]);
            if (!(box[i] >= lo && box[i] <= hi)) return false;
        }
    }
    return true;
}

// Reads the body into z, whose storage for N and lambda is allocated; y and
// w hold lambda x N doubles each.
bool read_Inhalt(S &z, Leser &l, double *y, double *w) {
    const int n = z.AnzahlParameter;
    const int lambda = z.AnzahlNachkommen;
    z.AnzahlMaximaleNachkommen = als_int(get_u32(l));
    z.GenerationNummer = als_int(get_u32(l));
    z.Zufall = get_u32(l);
    z.Saatwert = get_u32(l);
    z.Saatwert_vorgegeben = als_int(get_u32(l));
    z.Saatwert_Vorgabe = get_u32(l);
    const std::uint32_t weise = get_u32(l);
    z.Weise = weise == Rechenweise_Portabel ? Rechenweise_Portabel : Rechenweise_Plattform;
    z.Schrittweite = get_f64(l);
    bool gut = weise == Rechenweise_Plattform || weise == Rechenweise_Portabel;
    for (Vektor S::*v : Gesicherte_Vektoren) gut = get_Werte(l, z.*v, n, v != &S::Reservewerte) && gut;
    const std::uint64_t quadrat = static_cast<std::uint64_t>(n) * n;
    gut = get_Werte(l, z.Kovarianz, quadrat, true) && gut;
    gut = get_Werte(l, z.Eigenvektoren, quadrat, true) && gut;
    // The generation's angles and steps go to y and w first: the records
    // get them computed anew.
    for (int k = 0; k < lambda; ++k) {
        gut = get_Werte(l, get_Zeile(z, y, k), n, true) && gut;
        gut = get_Werte(l, get_Zeile(z, w, k), n, true) && gut;
        gut = get_Werte(l, get_Zeile(z, z.Abweichungen, k), n, true) && gut;
        gut = get_Werte(l, get_Zeile(z, z.Box_y, k), n, true) && gut;
    }
    return gut && check_Inhalt(z) && check_Groessen(z) && check_Generation(z, y, w);
}

}  // namespace

std::uint64_t measure_Sicherung(const Strategiezustand &z) {
    if (z.Lauf_aktiv != 1) return 0;
    return measure_Bytes(static_cast<std::uint64_t>(z.AnzahlParameter), static_cast<std::uint64_t>(z.AnzahlNachkommen));
}

void write_Sicherung(const Strategiezustand &z, unsigned char *bytes) {
    const int n = z.AnzahlParameter;
    const int lambda = z.AnzahlNachkommen;
    const std::uint64_t laenge = measure_Sicherung(z);
    Schreiber s{bytes};
    std::memcpy(s.p, Kennung, sizeof Kennung);
    s.p += sizeof Kennung;
    put_u32(s, Formatversion);
    put_u32(s, static_cast<std::uint32_t>(laenge));
    put_u32(s, static_cast<std::uint32_t>(n));
    put_u32(s, static_cast<std::uint32_t>(lambda));
    put_u32(s, als_u32(z.AnzahlMaximaleNachkommen));
    put_u32(s, als_u32(z.GenerationNummer));
    put_u32(s, z.Zufall);
    put_u32(s, z.Saatwert);
    put_u32(s, als_u32(z.Saatwert_vorgegeben));
    put_u32(s, z.Saatwert_Vorgabe);
    put_u32(s, static_cast<std::uint32_t>(z.Weise));
    put_f64(s, z.Schrittweite);
    for (Vektor S::*v : Gesicherte_Vektoren) put_Werte(s, z.*v, static_cast<std::uint64_t>(n));
    const std::uint64_t quadrat = static_cast<std::uint64_t>(n) * n;
    put_Werte(s, z.Kovarianz, quadrat);
    put_Werte(s, z.Eigenvektoren, quadrat);
    for (int k = 0; k < lambda; ++k) {
        put_Werte(s, z.Nachkommen_intern[k].y[0], static_cast<std::uint64_t>(n));
        put_Werte(s, z.Nachkommen_intern[k].w[0], static_cast<std::uint64_t>(n));
        put_Werte(s, get_Zeile(z, z.Abweichungen, k), static_cast<std::uint64_t>(n));
        put_Werte(s, get_Zeile(z, z.Box_y, k), static_cast<std::uint64_t>(n));
    }
    put_u32(s, form_Pruefsumme(bytes, static_cast<std::size_t>(laenge - Pruefbytes)));
}

bool read_Sicherung(Strategiezustand &z, const unsigned char *bytes, std::size_t count) {
    if (z.Lauf_aktiv != 0 || bytes == nullptr || count < Kopfbytes + Festbytes + Pruefbytes) return false;
    if (std::memcmp(bytes, Kennung, sizeof Kennung) != 0) return false;
    Leser l{bytes + sizeof Kennung};
    if (get_u32(l) != Formatversion) return false;
    const std::uint32_t laenge = get_u32(l);
    const std::uint32_t n = get_u32(l);
    const std::uint32_t lambda = get_u32(l);
    // Sizes first, in 64 bits: only then is the body known to lie inside.
    if (laenge != count || n < 1 || lambda < 1 || static_cast<std::uint64_t>(n) * n > laenge ||
        lambda > laenge || measure_Bytes(n, lambda) != laenge)
        return false;
    Leser ende{bytes + count - static_cast<std::size_t>(Pruefbytes)};
    if (get_u32(ende) != form_Pruefsumme(bytes, count - static_cast<std::size_t>(Pruefbytes))) return false;

    Strategiezustand neu = {};
    const std::size_t kinder = static_cast<std::size_t>(n) * lambda;
    double *y = static_cast<double *>(alloc_Speicher(kinder, sizeof(double)));
    double *w = static_cast<double *>(alloc_Speicher(kinder, sizeof(double)));
    const bool gelesen = y != nullptr && w != nullptr &&
                         alloc_Laufspeicher(neu, static_cast<int>(n), static_cast<int>(lambda)) &&
                         read_Inhalt(neu, l, y, w);
    free_Speicher(y);
    free_Speicher(w);
    if (!gelesen) {
        free_Laufspeicher(neu);
        return false;
    }
    // The constants, and the deviate tables of the run's way: a process that
    // only loads runs has never started one, and its tables are filled here.
    init_Konstanten(neu);
    neu.Lauf_aktiv = 1;
    z = neu;
    return true;
}
