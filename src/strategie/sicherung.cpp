#include "sicherung.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstring>

#include "abbildung.h"
#include "lauf.h"
#include "numerik/algebra/produkte.h"
#include "numerik/daten/speicher.h"
#include "numerik/daten/pruefsumme.h"
#include "zustand.h"

namespace {

// "KAVRLAUF": the first bytes of every saved run.
const unsigned char Kennung[8] = {'K', 'A', 'V', 'R', 'L', 'A', 'U', 'F'};
// Version 2 writes the seed for the next start as 0 when none is set, so
// that equal runs save equal bytes, and marks the offspring the host gave;
// version 1 states still load.
const std::uint32_t Formatversion = 2;
const std::uint32_t Formatversion_alt = 1;

// Magic, version, total length, N, lambda.
const std::uint64_t Kopfbytes = 8 + 4 * 4;
// Offspring setting, generation, generator, seed, seed pending and pending
// seed, the way of computing; the step size.
const std::uint64_t Festbytes = 7 * 4 + 8;
const std::uint64_t Pruefbytes = 4;
// The N-vectors in the order they are written.
const int Vektoren_je_N = 13;
// Per offspring: y and w in angle space, the deviates, the box values; and
// from version 2 on, after all of them, a u32 each: 1 for a row the host
// gave (set_Nachkommen_y_r), 0 for one the generation drew.
const int Vektoren_je_Kind = 4;
const std::uint64_t Markenbytes = 4;

using S = Strategiezustand;
Vektor S::*const Gesicherte_Vektoren[Vektoren_je_N] = {
    &S::Startwert, &S::Untergrenze, &S::Obergrenze, &S::Reservewerte, &S::Startstreuung,
    &S::Mittel_y,  &S::Mittel_y_alt, &S::Mittel_w,  &S::Mittel_std,   &S::Pfad_c,
    &S::Pfad_sigma, &S::BesteNachkommen, &S::Eigenwurzeln,
};

std::uint64_t measure_Bytes(std::uint64_t n, std::uint64_t lambda, std::uint32_t version) {
    const std::uint64_t marken = version == Formatversion_alt ? 0 : Markenbytes * lambda;
    return Kopfbytes + Festbytes + 8 * (Vektoren_je_N * n + 2 * n * n + Vektoren_je_Kind * lambda * n) + marken +
           Pruefbytes;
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

// The limits of a loaded state: with values inside them the next calls
// neither overflow nor hand out a value that is not finite.  Each step adds
// products of path entries to covariance entries and sums pairs of those;
// the step's products of eigenvectors with deviates and roots stay finite;
// angles, their steps and their sums stay below the largest double; the
// next path of the covariance takes the parent's step divided by the step
// size (at most twice it, after the rounding of the new mean), so a step
// may be at most 1e153 step sizes, like the path itself.  A run
// started from spreads up to 1e150, the largest a start accepts, stays far
// inside.  The eigenvectors are bounded, not held orthonormal: where a root
// is 0 the decomposition leaves its vector off the unit length, and that
// vector takes no part in the next generation.  The header's checkpoint
// section gives the same table.
enum class Feld {
    Nachkommen, Generation, Saat_gesetzt, Schrittweite, Kovarianz, Eigenvektoren, Pfad_c, Pfad_sigma,
    Eigenwurzeln, Mittel_y, Mittel_y_alt, Mittel_w, Winkel, Abweichungen,
};

struct Grenze {
    Feld feld;
    double kleinste, groesste;
};

const double Groesster_Pfad = 1e153;

const Grenze Grenzen[] = {
    {Feld::Nachkommen, 1, Groesste_Nachkommenzahl},
    {Feld::Generation, 1, INT_MAX},
    {Feld::Saat_gesetzt, 0, 1},
    {Feld::Schrittweite, DBL_MIN, 0.1},
    {Feld::Kovarianz, -1e304, 1e304},
    {Feld::Eigenvektoren, -1e50, 1e50},
    {Feld::Pfad_c, -Groesster_Pfad, Groesster_Pfad},
    {Feld::Pfad_sigma, -Groesster_Pfad, Groesster_Pfad},
    {Feld::Eigenwurzeln, -1e153, 1e153},  // and not below 0 past the first generation
    {Feld::Mittel_y, -1e300, 1e300},
    {Feld::Mittel_y_alt, -1e300, 1e300},
    {Feld::Mittel_w, -1e300, 1e300},
    {Feld::Winkel, -1e300, 1e300},
    {Feld::Abweichungen, -1e50, 1e50},
};

// A loaded state as the limits see it: z, and the generation's angles and
// steps as saved.
struct Gelesen {
    const S &z;
    const double *y, *w;
    double skalar;  // the value of a single field, as a double
};

struct Werte {
    const double *p;
    std::uint64_t anzahl;
};

Werte get_Werte(Gelesen &g, Feld f) {
    const std::uint64_t n = static_cast<std::uint64_t>(g.z.AnzahlParameter);
    const std::uint64_t kinder = static_cast<std::uint64_t>(g.z.AnzahlNachkommen) * n;
    const S &z = g.z;
    switch (f) {
        case Feld::Nachkommen: g.skalar = z.AnzahlNachkommen; break;
        case Feld::Generation: g.skalar = z.GenerationNummer; break;
        case Feld::Saat_gesetzt: g.skalar = z.Saatwert_vorgegeben; break;
        case Feld::Schrittweite: g.skalar = z.Schrittweite; break;
        case Feld::Kovarianz: return {z.Kovarianz, n * n};
        case Feld::Eigenvektoren: return {z.Eigenvektoren, n * n};
        case Feld::Pfad_c: return {z.Pfad_c, n};
        case Feld::Pfad_sigma: return {z.Pfad_sigma, n};
        case Feld::Eigenwurzeln: return {z.Eigenwurzeln, n};
        case Feld::Mittel_y: return {z.Mittel_y, n};
        case Feld::Mittel_y_alt: return {z.Mittel_y_alt, n};
        case Feld::Mittel_w: return {z.Mittel_w, n};
        case Feld::Winkel: return {g.y, kinder};
        case Feld::Abweichungen: return {z.Abweichungen, kinder};
    }
    return {&g.skalar, 1};
}

bool check_Grenzen(Gelesen g) {
    for (const Grenze &grenze : Grenzen) {
        const Werte werte = get_Werte(g, grenze.feld);
        for (std::uint64_t i = 0; i < werte.anzahl; ++i)
            if (!(werte.p[i] >= grenze.kleinste && werte.p[i] <= grenze.groesste)) return false;
    }
    // Past the first generation D holds roots, never below 0.
    if (g.z.GenerationNummer > 1)
        for (int i = 0; i < g.z.AnzahlParameter; ++i)
            if (g.z.Eigenwurzeln[i] < 0) return false;
    // The steps, in step sizes.
    const double groesster_Schritt = Groesster_Pfad * g.z.Schrittweite;
    const std::uint64_t kinder = static_cast<std::uint64_t>(g.z.AnzahlNachkommen) * g.z.AnzahlParameter;
    for (std::uint64_t i = 0; i < kinder; ++i)
        if (!(std::fabs(g.w[i]) <= groesster_Schritt)) return false;
    return true;
}

// Row k, one the host gave, with its saved angles y and steps w: the
// angles are the mean plus the steps, and the deviates are the ones the
// steps give, to the bit; the records take the saved values.
bool check_Eingesetzt(S &z, int k, const double *y, const double *w) {
    const int n = z.AnzahlParameter;
    Nachkommen &kind = z.Nachkommen_intern[k];
    double *std_ = z.Summe_std;  // working storage of the adaptation
    form_Abweichungen_Schritt(z.Eigenvektoren, z.Eigenwurzeln, z.Schrittweite, w, n, std_);
    for (int i = 0; i < n; ++i) {
        const double yi = z.Mittel_y[i] + w[i];
        if (std::memcmp(&yi, &y[i], sizeof yi) != 0 || std::memcmp(&std_[i], &kind.std[0][i], sizeof yi) != 0)
            return false;
        kind.y[0][i] = y[i];
        kind.w[0][i] = w[i];
    }
    return true;
}

// The current generation is what its mean, step size, B, D and deviates
// give: its steps and angles are computed anew, as the generation computed
// them, and must be the saved ones to the bit.  A row the host gave is the
// other way round: its step is the saved one, its angle the mean plus that
// step and its deviates the ones that give it, each to the bit.  Its box
// values are the ones the host was handed and has evaluated, and they stay
// as saved.  In the portable way those of the drawn rows are also this
// library's cosine of the angles on every target, to the bit; in the
// platform's way the saving platform's cosine made them, which for large
// angles has little in common with this one's, so only their boxes are
// checked (check_Inhalt).
bool check_Generation(S &z, const double *y, const double *w) {
    const int n = z.AnzahlParameter;
    const int lambda = z.AnzahlNachkommen;
    form_Produkt_BD(z.Eigenvektoren, z.Eigenwurzeln, n, z.Produkt_BD);
    form_Schritte(n, lambda, z.Produkt_BD, z.Schrittweite, z.Mittel_y, z.Nachkommen_intern);
    const bool portabel = z.Weise == Rechenweise_Portabel;
    for (int k = 0; k < lambda; ++k) {
        const double *box = get_Zeile(z, z.Box_y, k);
        const std::ptrdiff_t zeile = static_cast<std::ptrdiff_t>(k) * n;
        if (z.Eingesetzt[k] != 0) {
            if (!check_Eingesetzt(z, k, y + zeile, w + zeile)) return false;
            continue;
        }
        for (int i = 0; i < n; ++i) {
            const double yi = z.Nachkommen_intern[k].y[0][i], wi = z.Nachkommen_intern[k].w[0][i];
            if (std::memcmp(&yi, &y[zeile + i], sizeof yi) != 0 || std::memcmp(&wi, &w[zeile + i], sizeof wi) != 0)
                return false;
            if (portabel) {
                const double bi = map_Box(z.Weise, yi, z.Untergrenze[i], z.Obergrenze[i]);
                if (std::memcmp(&bi, &box[i], sizeof bi) != 0) return false;
            }
        }
    }
    return true;
}

// What a run can hold, beyond its limits: the start's own checks, a
// covariance as symmetric as the adaptation leaves it, selection entries
// that are indices, box values inside their boxes.
bool check_Inhalt(const S &z) {
    const int n = z.AnzahlParameter;
    const Startwerte w = {z.Startwert, z.Untergrenze, z.Obergrenze, z.Reservewerte, z.Startstreuung, nullptr, n};
    if (!check_Startwerte(w)) return false;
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
bool read_Inhalt(S &z, Leser &l, double *y, double *w, std::uint32_t version) {
    const int n = z.AnzahlParameter;
    const int lambda = z.AnzahlNachkommen;
    z.AnzahlMaximaleNachkommen = als_int(get_u32(l));
    z.GenerationNummer = als_int(get_u32(l));
    z.Zufall = get_u32(l);
    z.Saatwert = get_u32(l);
    z.Saatwert_vorgegeben = als_int(get_u32(l));
    z.Saatwert_Vorgabe = get_u32(l);
    // Version 1 kept a stale seed there, which no run uses.
    bool gut = z.Saatwert_vorgegeben != 0 || z.Saatwert_Vorgabe == 0 || version == Formatversion_alt;
    if (z.Saatwert_vorgegeben == 0) z.Saatwert_Vorgabe = 0;
    const std::uint32_t weise = get_u32(l);
    z.Weise = weise == Rechenweise_Portabel ? Rechenweise_Portabel : Rechenweise_Plattform;
    z.Schrittweite = get_f64(l);
    gut = (weise == Rechenweise_Plattform || weise == Rechenweise_Portabel) && gut;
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
    if (version != Formatversion_alt)
        for (int k = 0; k < lambda; ++k) {
            const std::uint32_t marke = get_u32(l);
            gut = marke <= 1 && gut;
            z.Eingesetzt[k] = static_cast<unsigned char>(marke);
        }
    return gut && check_Grenzen({z, y, w, 0.0}) && check_Inhalt(z) && check_Generation(z, y, w);
}

}  // namespace

std::uint64_t measure_Sicherung(const Strategiezustand &z) {
    if (z.Lauf_aktiv != 1) return 0;
    return measure_Bytes(static_cast<std::uint64_t>(z.AnzahlParameter), static_cast<std::uint64_t>(z.AnzahlNachkommen),
                         Formatversion);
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
    put_u32(s, z.Saatwert_vorgegeben != 0 ? z.Saatwert_Vorgabe : 0);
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
    for (int k = 0; k < lambda; ++k) put_u32(s, z.Eingesetzt[k]);
    put_u32(s, form_Pruefsumme(bytes, static_cast<std::size_t>(laenge - Pruefbytes)));
}

bool read_Sicherung(Strategiezustand &z, const unsigned char *bytes, std::size_t count) {
    if (z.Lauf_aktiv != 0 || bytes == nullptr || count < Kopfbytes + Festbytes + Pruefbytes) return false;
    if (std::memcmp(bytes, Kennung, sizeof Kennung) != 0) return false;
    Leser l{bytes + sizeof Kennung};
    const std::uint32_t version = get_u32(l);
    if (version != Formatversion && version != Formatversion_alt) return false;
    const std::uint32_t laenge = get_u32(l);
    const std::uint32_t n = get_u32(l);
    const std::uint32_t lambda = get_u32(l);
    // Sizes first, in 64 bits: only then is the body known to lie inside.
    if (laenge != count || n < 1 || lambda < 1 || static_cast<std::uint64_t>(n) * n > laenge ||
        lambda > static_cast<std::uint32_t>(Groesste_Nachkommenzahl) || measure_Bytes(n, lambda, version) != laenge)
        return false;
    Leser ende{bytes + count - static_cast<std::size_t>(Pruefbytes)};
    if (get_u32(ende) != form_Pruefsumme(bytes, count - static_cast<std::size_t>(Pruefbytes))) return false;

    Strategiezustand neu = {};
    const std::size_t kinder = static_cast<std::size_t>(n) * lambda;
    double *y = static_cast<double *>(alloc_Speicher(kinder, sizeof(double)));
    double *w = static_cast<double *>(alloc_Speicher(kinder, sizeof(double)));
    const bool gelesen = y != nullptr && w != nullptr &&
                         alloc_Laufspeicher(neu, static_cast<int>(n), static_cast<int>(lambda)) &&
                         read_Inhalt(neu, l, y, w, version);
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
