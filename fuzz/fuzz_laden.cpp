// libFuzzer target of load_Lauf.  The first byte chooses the input's kind:
//   0 mod 4: the rest is handed to load_Lauf as it is (arbitrary bytes);
//   2 mod 4: the rest likewise, with its last four bytes made the CRC-32 of
//         those before them, so that a saved state changed anywhere (the
//         drawn runs' states of the seeds, say) reaches the content checks;
//   odd:  the rest describes a run (N, lambda, seed, generations), which is
//         saved, then changed at the places the following byte pairs name
//         (position, value to xor), and loaded with its CRC-32 made to
//         match, so that the content checks are reached.
// Besides the sanitizers it checks what the header promises: a refused load
// leaves the object without a run; an accepted one saves back the bytes it
// was given and runs on for a few generations handing out only finite
// values, box values inside their boxes and a step size in its range.
// A fault aborts with a message, which libFuzzer keeps as a crash input.
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "kavrex.h"

namespace {

[[noreturn]] void melde(const char *was, long a = 0) {
    std::fprintf(stderr, "kavrex fuzz_laden: %s (%ld)\n", was, a);
    std::abort();
}

using Bytes = std::vector<unsigned char>;

std::uint32_t crc32(const unsigned char *p, std::size_t n) {
    std::uint32_t c = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < n; ++i) {
        c ^= p[i];
        for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
    }
    return ~c;
}

// The last four bytes made the CRC-32 of those before them.
void mende_Pruefsumme(Bytes &b) {
    if (b.size() < 4) return;
    const std::uint32_t c = crc32(b.data(), b.size() - 4);
    for (int i = 0; i < 4; ++i) b[b.size() - 4 + i] = static_cast<unsigned char>(c >> (8 * i));
}

Bytes speichere(const KavrexLauf *lauf) {
    const int groesse = save_Lauf(lauf, nullptr, 0);
    if (groesse <= 0) melde("an active run cannot be measured");
    Bytes b(static_cast<std::size_t>(groesse));
    if (save_Lauf(lauf, b.data(), groesse) != groesse) melde("an active run cannot be saved");
    return b;
}

// A valid state to change: a small run of the input's shape.
Bytes erzeuge(const std::uint8_t *p, std::size_t n, std::size_t &gelesen) {
    auto byte = [&](std::size_t i) -> unsigned { return i < n ? p[i] : 0u; };
    const int dim = 1 + static_cast<int>(byte(0) % 6);
    const int lambda = 1 + static_cast<int>(byte(1) % 12);
    const unsigned int seed = byte(2) | byte(3) << 8;
    const int generationen = static_cast<int>(byte(4) % 40);
    gelesen = 5;
    std::vector<double> x(dim), lo(dim), hi(dim), s(dim);
    for (int i = 0; i < dim; ++i) {
        lo[i] = -1.0 - i;
        hi[i] = i % 3 == 2 ? lo[i] : 2.0 + i;  // some parameters fixed
        x[i] = 0.25 * i;
        s[i] = i % 2 == 0 ? 1.0 : 1e100;
    }
    KavrexLauf *lauf = new_Lauf();
    if (lauf == nullptr) melde("new_Lauf");
    set_AnzahlMaximaleNachkommen_r(lauf, lambda);
    set_Saatwert_r(lauf, seed);
    if (set_Startwerte_r(lauf, x.data(), lo.data(), hi.data(), nullptr, s.data(), nullptr, dim) != 1)
        melde("start refused");
    std::vector<int> rang(static_cast<std::size_t>(lambda));
    for (int g = 0; g < generationen; ++g) {
        for (int k = 0; k < lambda; ++k) rang[k] = (k + g) % lambda;
        if (set_BesteNachkommen_r(lauf, rang.data(), lambda) != 1) melde("report refused", g);
    }
    Bytes b = speichere(lauf);
    free_Lauf(lauf);
    return b;
}

// The bytes a loaded state saves back: the same, but for a state of format
// version 1, which saves as version 2 without a stale seed for the next
// start and with a mark of 0 (drawn) for each offspring before the CRC.
Bytes als_Version_2(Bytes b) {
    if (b[8] != 1) return b;
    b[8] = 2;
    if ((b[40] | b[41] | b[42] | b[43]) == 0) std::memset(&b[44], 0, 4);
    const std::uint32_t lambda = b[20] | b[21] << 8 | b[22] << 16 | static_cast<std::uint32_t>(b[23]) << 24;
    b.insert(b.end() - 4, 4 * static_cast<std::size_t>(lambda), 0);
    const std::uint32_t laenge = static_cast<std::uint32_t>(b.size());
    for (int i = 0; i < 4; ++i) b[12 + i] = static_cast<unsigned char>(laenge >> (8 * i));
    mende_Pruefsumme(b);
    return b;
}

// What a loaded run must do: save back the same bytes, then run on with
// finite values inside its boxes.
void pruefe_Geladen(KavrexLauf *lauf, const Bytes &eingabe) {
    if (speichere(lauf) != als_Version_2(eingabe)) melde("a loaded run saves other bytes");
    Bytes b = eingabe;
    const std::size_t dim = b[16] | b[17] << 8 | b[18] << 16 | static_cast<std::size_t>(b[19]) << 24;
    const int n = static_cast<int>(dim);
    const int lambda = static_cast<int>(b[20] | b[21] << 8 | b[22] << 16 | static_cast<unsigned>(b[23]) << 24);
    std::vector<Nachkommen> s(static_cast<std::size_t>(lambda));
    std::vector<int> rang(static_cast<std::size_t>(lambda));
    // The bounds, as the state holds them (after the fixed fields).
    auto wert = [&](std::size_t stelle) {
        std::uint64_t bits = 0;
        for (int i = 0; i < 8; ++i) bits |= static_cast<std::uint64_t>(b[stelle + i]) << (8 * i);
        double x;
        std::memcpy(&x, &bits, sizeof x);
        return x;
    };
    for (int g = 0; g < 6; ++g) {
        if (get_Nachkommen_r(lauf, s.data()) != 1) melde("records refused", g);
        const double sigma = get_Schrittweite_r(lauf);
        if (!(sigma >= DBL_MIN && sigma <= 0.1)) melde("step size out of range", g);
        for (int k = 0; k < lambda; ++k) {
            for (int i = 0; i < n; ++i) {
                const double lo = wert(60 + 8 * (dim + i)), hi = wert(60 + 8 * (2 * dim + i));
                const double y = s[k].y[i][0];
                if (!std::isfinite(y) || !std::isfinite(s[k].w[i][0]) || !std::isfinite(s[k].std[i][0]))
                    melde("a value is not finite", g);
                if (y < std::fmin(lo, hi) || y > std::fmax(lo, hi)) melde("a box value left its box", g);
            }
            rang[k] = (k * 7 + g) % lambda;
        }
        if (set_BesteNachkommen_r(lauf, rang.data(), lambda) != 1) melde("report refused", g);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *daten, std::size_t groesse) {
    if (groesse == 0 || groesse > (1u << 20)) return 0;
    Bytes eingabe;
    if (daten[0] % 2 == 0) {
        eingabe.assign(daten + 1, daten + groesse);
        if (daten[0] % 4 == 2) mende_Pruefsumme(eingabe);
    } else {
        std::size_t gelesen = 0;
        eingabe = erzeuge(daten + 1, groesse - 1, gelesen);
        for (std::size_t i = 1 + gelesen; i + 2 < groesse; i += 3) {
            const std::size_t stelle = (daten[i] | daten[i + 1] << 8) % eingabe.size();
            eingabe[stelle] ^= daten[i + 2];
        }
        mende_Pruefsumme(eingabe);
    }
    KavrexLauf *lauf = new_Lauf();
    if (lauf == nullptr) return 0;
    // Exactly the bytes given, in a block of their own: a read past them
    // is caught by the sanitizer.
    unsigned char *block = static_cast<unsigned char *>(std::malloc(eingabe.empty() ? 1 : eingabe.size()));
    if (!eingabe.empty()) std::memcpy(block, eingabe.data(), eingabe.size());
    const int geladen = load_Lauf(lauf, eingabe.empty() ? nullptr : block, static_cast<int>(eingabe.size()));
    std::free(block);
    if (geladen == 1) {
        pruefe_Geladen(lauf, eingabe);
    } else if (geladen != 0 || save_Lauf(lauf, nullptr, 0) != 0 || get_GenerationNummer_r(lauf) != 0) {
        melde("a refused load changed the object");
    }
    free_Lauf(lauf);
    return 0;
}
