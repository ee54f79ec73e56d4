// The library's kernels against the straightforward form they replace: the
// same doubles, the sign of a zero aside, on every target and with every
// kernel set the processor can run.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "hilfen/kernpfade.h"
#include "hilfen/weite_matrizen.h"
#include "numerik/algebra/zerlegung.h"
#include "referenz/referenz.h"
#include "strategie/abbildung.h"
#include "strategie/anpassung.h"
#include "strategie/einsetzung.h"
#include "strategie/lauf.h"
#include "hilfen/testzustand.h"
#include "strategie/zustand.h"

namespace {

bool gleich(double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); }

// A symmetric matrix of one of several kinds, row-major.
std::vector<double> symmetrische_Matrix(int n, int art, std::mt19937 &zufall) {
    std::uniform_real_distribution<double> wert(-1.0, 1.0);
    std::vector<double> a(n * n, 0.0);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j <= i; ++j) {
            double x = wert(zufall);
            switch (art) {
                case 1: x = i == j ? std::floor(4 * x) : 0.0; break;      // diagonal, repeated values
                case 2: x = (i % 3 == 0 || j % 3 == 0) ? 0.0 : x; break;  // zero rows and columns
                case 3: x = (i + 1.0) * (j + 1.0) * x * 1e-3; break;      // badly scaled
                default: break;
            }
            a[i * n + j] = a[j * n + i] = x;
        }
    return a;
}

TEST(Bitgleichheit, PythagAgreesOnEverySpecialPair) {
    const double inf = INFINITY, nan = NAN;
    const double werte[] = {0.0, -0.0, 1.0, -1.0, 3.0, -4.0, 1e-310, 1e300, -1e300, inf, -inf, nan};
    for (double x : werte)
        for (double y : werte) {
            const double a = pythag(x, y), b = referenz::pythag(x, y);
            EXPECT_TRUE(gleich(a, b) && std::signbit(a) == std::signbit(b))
                << x << ", " << y << ": " << a << " " << b;
        }
}

// The kernel set of the parameter for the test, the one chosen before it
// again afterwards.
class Kernpfadgleichheit : public testing::TestWithParam<Kernpfad> {
  protected:
    void SetUp() override {
        if (!force_Kernpfad(GetParam())) GTEST_SKIP() << fehlt_Kernpfad(GetParam());
    }
    void TearDown() override { force_Kernpfad(gewaehlt); }
    const Kernpfad gewaehlt = get_Kernpfad();
};

INSTANTIATE_TEST_SUITE_P(Kernpfade, Kernpfadgleichheit,
                         testing::Values(Kernpfad_Basis, Kernpfad_AVX, Kernpfad_AVX512),
                         [](const testing::TestParamInfo<Kernpfad> &p) { return name_Kernpfad(p.param); });

// Every size up to 13 on its own: the small ones have code of their own.
// Each kind also at a scale from each side of [2^-500, 2^500] and its edges,
// the subnormal range included.
// Differences between the library's decomposition of a and the reference's.
// With a length, the QL rotations are gathered in a buffer of that many
// doubles and applied in column blocks.
int vergleiche_Zerlegungen(int n, const std::vector<double> &a, std::ptrdiff_t puffer_laenge = 0) {
    std::vector<double> arbeit = a, zt(n * n), d(n), e(n), g(2 * n), puffer(puffer_laenge);
    const int skala =
        puffer_laenge == 0
            ? decompose_Matrix(arbeit.data(), n, d.data(), e.data(), g.data(), zt.data())
            : decompose_Matrix_Spaltenbloecke(arbeit.data(), n, d.data(), e.data(), g.data(), zt.data(),
                                              puffer.data(), puffer_laenge);
    Matrix r = referenz::alloc_Matrix(n, n);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) r[i][j] = a[i * n + j];
    std::vector<double> rd(n), re(n);
    int abweichungen = skala != referenz::zerlege_Symmetrisch(r, n, rd.data(), re.data());
    for (int k = 0; k < n; ++k) {
        abweichungen += !gleich(d[k], rd[k]);
        for (int i = 0; i < n; ++i) abweichungen += !gleich(zt[k * n + i], r[i][k]);
    }
    referenz::free_Matrix(r, n);
    return abweichungen;
}

TEST_P(Kernpfadgleichheit, DecompositionGivesTheSameEigenvaluesAndVectors) {
    std::mt19937 zufall(7);
    const int exponenten[] = {0, -1070, -700, -501, -500, 500, 501, 1000};
    int fall = 0;
    // 437: beyond 400 rows the rotations are gathered, and on 32-bit x86 the
    // reduction's strips take the rows 32 at a time, the last tile partial.
    for (int n : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 16, 17, 31, 50, 64, 100, 127, 200, 437}) {
        for (int art = 0; art < 4; ++art) {
            std::vector<double> a = symmetrische_Matrix(n, art, zufall);
            const int exponent = exponenten[fall++ % 8];
            for (double &x : a) x = std::ldexp(x, exponent);
            EXPECT_EQ(vergleiche_Zerlegungen(n, a), 0)
                << "n=" << n << " kind=" << art << " at 2^" << exponent;
        }
    }
}

// Where the QL iteration splits a block at a rotation of two zeros, both
// split it at the same place, also with the rotations gathered.
TEST_P(Kernpfadgleichheit, EntriesFarApartSplitTheSameWay) {
    for (const Weite_Matrix &m : weite_Matrizen()) {
        EXPECT_EQ(vergleiche_Zerlegungen(m.n, m.a), 0) << m.name;
        EXPECT_EQ(vergleiche_Zerlegungen(m.n, m.a, measure_Drehpuffer(m.n)), 0) << m.name << ", gathered";
    }
}

// The gathered rotations at sizes around the column block's edges, with the
// smallest buffer (a pass over zt for every few sweeps) and one that holds
// most of the iteration.
TEST_P(Kernpfadgleichheit, GatheredRotationsGiveTheSameBits) {
    std::mt19937 zufall(11);
    for (int n : {1, 2, Spaltenblock - 1, Spaltenblock, Spaltenblock + 1, 2 * Spaltenblock + 3}) {
        for (int art = 0; art < 4; ++art) {
            const std::vector<double> a = symmetrische_Matrix(n, art, zufall);
            for (std::ptrdiff_t laenge : {measure_Drehpuffer(n), measure_Drehpuffer(n) + 2 * n * n})
                EXPECT_EQ(vergleiche_Zerlegungen(n, a, laenge), 0) << "n=" << n << " kind=" << art
                                                                   << " buffer=" << laenge;
        }
    }
}

// Everything a host or a later step can see, of the library's run and of
// the reference run side by side.
int vergleiche_Laeufe(int n) {
    const Strategiezustand &s = Zustand;
    const referenz::Strategiezustand &r = referenz::Zustand;
    int abweichungen = !gleich(s.Schrittweite, r.Schrittweite) + (s.GenerationNummer != r.GenerationNummer) +
                       (s.Zufall != r.Zufall);
    for (int i = 0; i < n; ++i) {
        abweichungen += !gleich(s.Mittel_y[i], r.Mittel_y[i][0]) + !gleich(s.Pfad_c[i], r.Pfad_c[i][0]) +
                        !gleich(s.Pfad_sigma[i], r.Pfad_sigma[i][0]) +
                        !gleich(s.Eigenwurzeln[i], r.Eigenwurzeln[i][i]);
        for (int j = 0; j < n; ++j)
            abweichungen += !gleich(s.Kovarianz[i * n + j], r.Kovarianz[i][j]) +
                            !gleich(s.Eigenvektoren[j * n + i], r.Eigenvektoren[i][j]);
    }
    for (int k = 0; k < s.AnzahlNachkommen; ++k) {
        const Nachkommen &a = s.Nachkommen_intern[k];
        const Nachkommen &b = r.Nachkommen_intern[k];
        abweichungen += !gleich(a.Q, b.Q);
        for (int i = 0; i < n; ++i)
            abweichungen +=
                !gleich(a.y[i][0], b.y[i][0]) + !gleich(a.w[i][0], b.w[i][0]) +
                !gleich(a.std[i][0], b.std[i][0]) +
                !gleich(s.Box_y[k * n + i], referenz::map_Box(b.y[i][0], r.Untergrenze[i], r.Obergrenze[i]));
    }
    return abweichungen;
}

TEST_P(Kernpfadgleichheit, RunsGiveTheSameGenerationsAndStates) {
    // Beside ordinary runs: one that converges until its covariance decays
    // into the subnormal range, two that start below 2^-500, and one large
    // enough that its decomposition gathers the rotations.
    struct Fall {
        int n, lambda, generationen;
        double streuung;
    } faelle[] = {{1, 0, 40, 1},   {2, 0, 200, 1},       {3, 15, 150, 1},    {5, 4, 150, 1},
                  {10, 0, 200, 1}, {30, 0, 60, 1},       {100, 0, 12, 1},    {200, 12, 4, 1},
                  {2, 0, 4000, 1}, {10, 0, 200, 1e-100}, {3, 0, 200, 1e-160},
                  {Zeilen_Spaltenbloecke, 0, 3, 1}};
    for (const Fall &f : faelle) {
        const int n = f.n;
        std::vector<double> x(n), lo(n), hi(n), s(n);
        for (int i = 0; i < n; ++i) {
            lo[i] = -1.0 - i;
            hi[i] = 2.0 + 0.5 * i;
            x[i] = 0.3 * i - 0.7;
            x[i] = std::fmin(std::fmax(x[i], lo[i]), hi[i]);
            s[i] = (1.0 + (i % 4)) * f.streuung;
        }
        const Startwerte w = {x.data(), lo.data(), hi.data(), nullptr, s.data(), nullptr, n};
        Zustand.AnzahlMaximaleNachkommen = f.lambda;
        referenz::Zustand.AnzahlMaximaleNachkommen = f.lambda;
        ASSERT_EQ(start_Lauf(Zustand, w, 1000u + n), 1);
        ASSERT_EQ(referenz::start_Lauf(w, 1000u + n), 1);
        int abweichungen = vergleiche_Laeufe(n);
        const int lambda = Zustand.AnzahlNachkommen;
        std::vector<int> rang(lambda);
        for (int g = 0; g < f.generationen && abweichungen == 0; ++g) {
            // A rotated ellipsoid in box space ranks the offspring.
            std::vector<double> q(lambda);
            for (int k = 0; k < lambda; ++k) {
                double summe = 0;
                for (int i = 0; i < n; ++i) {
                    const double xi = map_Box(Zustand.Nachkommen_intern[k].y[i][0], lo[i], hi[i]);
                    summe += xi - 0.25;
                    q[k] += (1 + i) * summe * summe;
                }
            }
            for (int k = 0; k < lambda; ++k) rang[k] = k;
            std::sort(rang.begin(), rang.end(), [&](int a, int b) { return q[a] < q[b]; });
            ASSERT_EQ(report_Rangfolge(Zustand, rang.data(), lambda), 1);
            ASSERT_EQ(referenz::report_Rangfolge(rang.data(), lambda), 1);
            abweichungen += vergleiche_Laeufe(n);
            if (abweichungen) ADD_FAILURE() << "n=" << n << " first differs in generation " << g + 2;
        }
        end_Lauf(Zustand);
        referenz::end_Lauf();
        EXPECT_EQ(abweichungen, 0) << "n=" << n;
    }
    Zustand.AnzahlMaximaleNachkommen = 0;
    referenz::Zustand.AnzahlMaximaleNachkommen = 0;
}

// A run into which the host puts points of its own (every third
// generation, far ones ranked first among them): the straightforward form
// knows no such rows, so each kernel set is held to the baseline's run.
std::vector<double> lauf_mit_Einsetzungen(int n) {
    std::vector<double> x(n, 0.5), lo(n, -2.0), hi(n, 3.0), s(n, 2.0), bild;
    const Startwerte w = {x.data(), lo.data(), hi.data(), nullptr, s.data(), nullptr, n};
    EXPECT_EQ(start_Lauf(Zustand, w, 77u), 1);
    const int lambda = Zustand.AnzahlNachkommen;
    std::vector<int> rang(lambda);
    for (int g = 0; g < 60; ++g) {
        if (g % 3 == 0) {
            std::vector<double> punkt(n);
            for (int i = 0; i < n; ++i) punkt[i] = g % 2 ? 2.9 - 0.1 * i : -1.0 + 0.2 * i;
            EXPECT_TRUE(insert_Nachkommen(Zustand, punkt.data(), g % lambda));
        }
        for (int k = 0; k < lambda; ++k) rang[k] = (k + g) % lambda;
        EXPECT_EQ(report_Rangfolge(Zustand, rang.data(), lambda), 1);
        for (int k = 0; k < lambda; ++k)
            for (int i = 0; i < n; ++i) bild.push_back(Zustand.Nachkommen_intern[k].w[i][0]);
        bild.push_back(Zustand.Schrittweite);
    }
    end_Lauf(Zustand);
    return bild;
}

TEST_P(Kernpfadgleichheit, RunsWithTheHostsRowsAreTheBaselinesRuns) {
    for (int n : {1, 3, 10, 17}) {
        const std::vector<double> hier = lauf_mit_Einsetzungen(n);
        force_Kernpfad(Kernpfad_Basis);
        const std::vector<double> basis = lauf_mit_Einsetzungen(n);
        force_Kernpfad(GetParam());
        ASSERT_EQ(hier.size(), basis.size());
        int abweichungen = 0;
        for (std::size_t i = 0; i < hier.size(); ++i) abweichungen += !gleich(hier[i], basis[i]);
        EXPECT_EQ(abweichungen, 0) << "n=" << n;
    }
}

}  // namespace
