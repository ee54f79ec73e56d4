// The exports' floating-point guard, in a build that counts what it does:
// in every host environment the library computes in the default one, the
// host gets exactly its own back, and only what differs is loaded.  The
// box mapping's cosine takes its faster path inside the guard whatever
// the host's environment.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "gleitkomma.h"
#include "hilfen/host_umgebung.h"
#include "numerik/plattform/kosinus.h"
#include "numerik/plattform/umgebung.h"

namespace {

// What the library's arithmetic may raise between entry and exit.
enum Arbeit { Nichts, Sse_ungenau, Sse_und_x87_ungenau, X87_Unterlauf };

void arbeite(Arbeit arbeit) {
    volatile double drittel = 1.0;
    if (arbeit == Sse_ungenau || arbeit == Sse_und_x87_ungenau) drittel = drittel / 3.0;
    if (arbeit == Sse_und_x87_ungenau) {
        double x = 1.0;
        __asm__ volatile("fldl %0\n\tfldpi\n\tfdivrp\n\tfstpl %0" : "+m"(x));  // pi rounded to double
    }
    if (arbeit == X87_Unterlauf) {
        volatile long double klein = 1e-300L;
        volatile double x = static_cast<double>(klein * klein);  // stored from the x87 unit: underflow
        (void)x;
    }
}

TEST(Gleitkomma, TheGuardLoadsOnlyWhatDiffersAndHandsBackExactlyTheHostsEnvironment) {
    for (const Hostumgebung &h : Hostumgebungen)
        for (Arbeit arbeit : {Nichts, Sse_ungenau, Sse_und_x87_ungenau, X87_Unterlauf}) {
            SCOPED_TRACE(testing::Message() << h.name << ", work " << arbeit);
            setze_Hostumgebung(h);
            const Umgebungsbild vorher = lies_Umgebung();
            const Umgebungszaehler z0 = read_Umgebungszaehler();
            Gleitkommaumgebung host;
            enter_Standardumgebung(&host);
            const bool standard = is_Standardumgebung();
            const unsigned int sse_Flaggen = read_Mxcsr() & Mxcsr_Flaggen;
            arbeite(arbeit);
            const unsigned short x87_Flaggen = read_x87_Statuswort() & X87_Flaggen;
            const unsigned int mxcsr_innen = read_Mxcsr();
            leave_Standardumgebung(&host);
            const Umgebungsbild nachher = lies_Umgebung();
            const Umgebungszaehler z1 = read_Umgebungszaehler();
            setze_Standardumgebung();

            EXPECT_TRUE(standard);
            EXPECT_EQ(sse_Flaggen, h.mxcsr & Mxcsr_Flaggen);  // the host's are kept inside
            EXPECT_TRUE(nachher == vorher) << beschreibe(vorher) << " became " << beschreibe(nachher);
            EXPECT_EQ(z1.aufrufe - z0.aufrufe, 1);
            EXPECT_EQ(z1.x87_geladen - z0.x87_geladen, h.x87_steuerwort != 0x037F ? 1 : 0);
            EXPECT_EQ(z1.mxcsr_geladen - z0.mxcsr_geladen, (h.mxcsr & ~0x3Fu) != 0x1F80 ? 1 : 0);
            EXPECT_EQ(z1.mxcsr_zurueck - z0.mxcsr_zurueck, mxcsr_innen != h.mxcsr ? 1 : 0);
            // The x87 environment is stored and loaded only where the host
            // had flags of its own and the work raised others.
            const bool neue_x87_Flaggen = x87_Flaggen != h.x87_flaggen;
            EXPECT_EQ(z1.x87_geloescht - z0.x87_geloescht, neue_x87_Flaggen && h.x87_flaggen == 0 ? 1 : 0);
            EXPECT_EQ(z1.x87_umgebung - z0.x87_umgebung, neue_x87_Flaggen && h.x87_flaggen != 0 ? 1 : 0);
        }
}

// An SSE host with its inexact flag raised, the common case: with the
// library's arithmetic raising nothing new, nothing at all is loaded.
TEST(Gleitkomma, AnSseHostWithInexactRaisedCostsNoLoad) {
    const Hostumgebung h = {"SSE inexact", 0x037F, 0x00, 0x1FA0};
    setze_Hostumgebung(h);
    const Umgebungszaehler z0 = read_Umgebungszaehler();
    for (int i = 0; i < 100; ++i) {
        Gleitkommaumgebung host;
        enter_Standardumgebung(&host);
        arbeite(Sse_ungenau);
        leave_Standardumgebung(&host);
    }
    const Umgebungszaehler z1 = read_Umgebungszaehler();
    setze_Standardumgebung();
    EXPECT_EQ(z1.aufrufe - z0.aufrufe, 100);
    EXPECT_EQ(z1.x87_geladen + z1.mxcsr_geladen + z1.mxcsr_zurueck + z1.x87_geloescht + z1.x87_umgebung,
              z0.x87_geladen + z0.mxcsr_geladen + z0.mxcsr_zurueck + z0.x87_geloescht + z0.x87_umgebung);
}

// Inside the guard the cosine falls back to the run-time's cos for as
// many values in every host environment as in the default one (on Windows
// a few per cent; where the run-time's cos is the only path, all).
TEST(Gleitkomma, TheCosineTakesItsFastPathInsideTheGuardInEveryHostEnvironment) {
    std::vector<double> t(4000);
    for (std::size_t i = 0; i < t.size(); ++i) t[i] = -3.1 + 3.0 * static_cast<double>(i) / 4000;
    auto ausgewichen = [&](const Hostumgebung &h) {
        setze_Hostumgebung(h);
        const Kosinuszaehler k0 = read_Kosinuszaehler();
        Gleitkommaumgebung host;
        enter_Standardumgebung(&host);
        std::vector<double> c(t.size());
        form_Kosinus(t.data(), c.data(), static_cast<std::ptrdiff_t>(t.size()));
        leave_Standardumgebung(&host);
        setze_Standardumgebung();
        for (std::size_t i = 0; i < t.size(); ++i) EXPECT_EQ(c[i], std::cos(t[i])) << t[i];
        return read_Kosinuszaehler().ausgewichen - k0.ausgewichen;
    };
    const long long normal = ausgewichen(Hostumgebungen[0]);
#if defined(_WIN32)
    EXPECT_LT(normal, static_cast<long long>(t.size()) / 10);
#else
    EXPECT_EQ(normal, static_cast<long long>(t.size()));
#endif
    for (const Hostumgebung &h : Hostumgebungen) EXPECT_EQ(ausgewichen(h), normal) << h.name;
}

}  // namespace
