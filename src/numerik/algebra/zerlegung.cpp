#include "zerlegung.h"

#include <algorithm>
#include <cstddef>
#include <cmath>

#include "vektorisierung.h"
#include "zufallsvorrat.h"
#include "numerik/genau/wurzel.h"

namespace {
// This decimal constant, not the machine epsilon: the tolerance it gives is
// part of where the iteration stops.
const double Eps = 2.22e-16;
// Beyond these largest magnitudes a matrix is decomposed at a scale.
const double Groesste_ungeteilte = 0x1p500;
const double Kleinste_ungeteilte = 0x1p-500;

// |x|: the double with its sign bit cleared, as std::fabs gives it.  32-bit
// GCC computes std::fabs in the x87 unit, through memory, which in the QL
// recurrence costs more than a division; clearing the bit in a vector
// register gives the same double.
inline double betrag(double x) {
#if defined(__i386__) && defined(__SSE2__)
    typedef double Paar __attribute__((vector_size(16)));
    typedef long long Bits __attribute__((vector_size(16)));
    const Bits ohne_Vorzeichen = {0x7FFFFFFFFFFFFFFFLL, 0x7FFFFFFFFFFFFFFFLL};
    const Paar p = {x, x};
    return reinterpret_cast<Paar>(reinterpret_cast<Bits>(p) & ohne_Vorzeichen)[0];
#else
    return std::fabs(x);
#endif
}

}  // namespace

double pythag(double x, double y) {
    // Both quotients are started at once, and the one over the larger
    // magnitude is picked by a select: in the QL recurrence that is shorter
    // than waiting for the comparison, and a mispredicted branch costs more
    // still.  The other quotient may be infinite or not a number; it is
    // never used.
    const double ax = betrag(x);
    const double ay = betrag(y);
    const double q_x = y / x;
    const double q_y = x / y;
    const bool x_groesser = ay < ax;
    if (!x_groesser && y == 0) return 0;
    const double q = x_groesser ? q_x : q_y;
    const double groesser = x_groesser ? ax : ay;
    return groesser * form_Wurzel(1 + q * q);
}

double sign(double x, double y) {
    // A select rather than a branch: the sign of y is as likely one way as
    // the other, and a mispredicted branch here stalls a chain of divisions.
    const double positiv = betrag(x);
    const double negativ = -positiv;
    return y < 0 ? negativ : positiv;
}

// The reduction reads the symmetric matrix of the leading i x i block row
// by row.  Keeping its upper triangle a mirror of the lower one lets every
// matrix-vector product run along rows: each element of the result still
// sums its terms one after the other in the same order, only the elements
// are computed side by side.  The update of the block keeps the mirror
// exact, because ((-u_j) e_k - e_j u_k) and ((-u_k) e_j - e_k u_j) are the
// same sum of the same two products.

// On 32-bit targets GCC reasons that the four-row loops would overflow the
// address space after some 2^29 / n iterations and says so; an n x n block
// of that size cannot be allocated there, so the remark does not apply.
#if defined(__GNUC__) && !defined(__clang__) && defined(__i386__)
#  pragma GCC diagnostic ignored "-Waggressive-loop-optimizations"
#endif

namespace {

// Rows the fused loops below take at a time, so that each element of a
// product is loaded and stored once for that many terms.  Four keep more
// pointers and factors live than 32-bit x86 has registers for: there two.
#if defined(__i386__)
constexpr int Zeilen_je_Block = 2;
#else
constexpr int Zeilen_je_Block = 4;
#endif
constexpr bool Vier = Zeilen_je_Block == 4;

inline double *get_Zeile(double *a, int n, int i) { return a + static_cast<std::ptrdiff_t>(i) * n; }

// g[j] += row_k[j] * x[k] for k = 0, 1, ..., i-1 in turn, for all j < i: each
// g[j] receives its terms in the order of k.  Four rows at a time, so that
// g[j] is loaded and stored once for four terms.
inline void add_Zeilen(double *g, const double *a, int n, int i, const double *x) {
    for (int j = 0; j < i; ++j) g[j] = 0;
    int k = 0;
    for (; k + 4 <= i; k += 4) {
        const double *a0 = a + static_cast<std::ptrdiff_t>(k) * n;
        const double *a1 = a0 + n;
        const double *a2 = a1 + n;
        const double *a3 = a2 + n;
        const double x0 = x[k], x1 = x[k + 1], x2 = x[k + 2], x3 = x[k + 3];
        for (int j = 0; j < i; ++j) g[j] = (((g[j] + a0[j] * x0) + a1[j] * x1) + a2[j] * x2) + a3[j] * x3;
    }
    for (; k < i; ++k) {
        const double *ak = a + static_cast<std::ptrdiff_t>(k) * n;
        const double xk = x[k];
        for (int j = 0; j < i; ++j) g[j] = g[j] + ak[j] * xk;
    }
}

// Prepares row i for its Householder step: scales it, sets h and e[i] and
// turns the row into the vector u.  Returns false where no step is made
// (i = 1, or a zero row), in which case e[i] is the coupling as it stands.
bool prepare_Zeile(double *a, int n, int i, double *e, double &h) {
    double *u = get_Zeile(a, n, i);
    h = 0;
    double scale = 0;
    if (i > 1) {
        for (int k = 0; k < i; ++k) scale = scale + betrag(u[k]);
    }
    if (!(i > 1 && scale != 0)) {
        e[i] = u[i - 1];
        return false;
    }
    for (int k = 0; k < i; ++k) {
        u[k] = u[k] / scale;
        h = h + u[k] * u[k];
    }
    const double f = u[i - 1];
    const double g = -sign(form_Wurzel(h), f);
    e[i] = scale * g;
    h = h - f * g;
    u[i - 1] = f - g;
    return true;
}

// Row r of the block (length i) after the rank-two update of a step.
inline void update_Zeile(double *r, int i, double fj, double gj, const double *e, const double *u) {
    for (int k = 0; k < i; ++k) r[k] = ((-fj) * e[k] - gj * u[k]) + r[k];
}

// 32-bit x86 has eight vector registers: too few to keep the factors and
// the product of several rows in them, so the rows would have to pass each
// element of the product through memory.  There the fused loops run down
// the columns instead: a strip of columns of the product stays in registers
// while every row adds its terms, in the order of k as before, and each
// element of the block is loaded and stored once.  B doubles make a
// register of the kernel set; a strip is two registers, so that two chains
// of sums are in flight.
// With SSE2 alone a strip is four doubles, too few for the factors each row
// brings: the two-row blocks stay the faster way there.
#if defined(__i386__)
template <int B>
constexpr bool Spaltenweise = B >= 4;
#else
template <int B>
constexpr bool Spaltenweise = false;
#endif

template <int B>
struct Streifen {
    typedef double Register
        __attribute__((vector_size(B * sizeof(double)), aligned(sizeof(double)), may_alias));
};

template <int B>
inline typename Streifen<B>::Register *in_Register(double *p) {
    return reinterpret_cast<typename Streifen<B>::Register *>(p);
}
template <int B>
inline const typename Streifen<B>::Register *in_Register(const double *p) {
    return reinterpret_cast<const typename Streifen<B>::Register *>(p);
}

// Where the block outgrows the cache (from Zeilen_Spaltenbloecke rows on),
// the strips take Zeilen_je_Kachel rows each before the next strip takes
// the same rows, which stay in cache meanwhile; each column still takes
// the rows' terms in the order of k.  Below, the strips run down the block
// whole.
constexpr int Zeilen_je_Kachel = 32;
inline int measure_Kachel(int zeilen) { return zeilen < Zeilen_Spaltenbloecke ? zeilen : Zeilen_je_Kachel; }

// One strip of finish_Schritt's fused loop down the columns, A registers
// (one or two) from column j: rows k0 <= k < k1 take the rank-two update
// (factors u[k], ew[k]) and add their terms to g with the factors un[k].
template <int B, int A>
inline void update_Streifen_Schritt(double *a, int n, int k0, int k1, int j, const double *u, const double *ew,
                                    const double *un, double *g) {
    typedef typename Streifen<B>::Register R;
    const R e0 = in_Register<B>(ew + j)[0], u0 = in_Register<B>(u + j)[0];
    const R e1 = A == 2 ? in_Register<B>(ew + j)[1] : e0, u1 = A == 2 ? in_Register<B>(u + j)[1] : u0;
    R s0 = in_Register<B>(g + j)[0], s1 = A == 2 ? in_Register<B>(g + j)[1] : s0;
    double *r = get_Zeile(a, n, k0) + j;
    for (int k = k0; k < k1; ++k, r += n) {
        const double f = -u[k], gk = ew[k], x = un[k];
        R *z = in_Register<B>(r);
        const R n0 = (f * e0 - gk * u0) + z[0];
        z[0] = n0;
        s0 = s0 + n0 * x;
        if constexpr (A == 2) {
            const R n1 = (f * e1 - gk * u1) + z[1];
            z[1] = n1;
            s1 = s1 + n1 * x;
        }
    }
    in_Register<B>(g + j)[0] = s0;
    if constexpr (A == 2) in_Register<B>(g + j)[1] = s1;
}

// finish_Schritt's fused loop down the columns, g started at 0: strips of
// two registers, then one of one, then of pairs of doubles, then the last
// column alone and column m (which takes the update only), all down the
// columns, so that no row is entered for a few elements.
template <int B>
void update_Spalten_Schritt(double *a, int n, int m, const double *u, const double *ew, const double *un,
                            double *g) {
    const int kachel = measure_Kachel(m);
    for (int k0 = 0; k0 < m; k0 += kachel) {
        const int k1 = std::min(m, k0 + kachel);
        int j = 0;
        for (; j + 2 * B <= m; j += 2 * B) update_Streifen_Schritt<B, 2>(a, n, k0, k1, j, u, ew, un, g);
        for (; j + B <= m; j += B) update_Streifen_Schritt<B, 1>(a, n, k0, k1, j, u, ew, un, g);
        if constexpr (B > 2) {
            for (; j + 4 <= m; j += 4) update_Streifen_Schritt<2, 2>(a, n, k0, k1, j, u, ew, un, g);
            for (; j + 2 <= m; j += 2) update_Streifen_Schritt<2, 1>(a, n, k0, k1, j, u, ew, un, g);
        }
        for (; j <= m; ++j) {
            const double ej = ew[j], uj = u[j];
            const bool produkt = j < m;
            double s = produkt ? g[j] : 0.0;
            double *r = get_Zeile(a, n, k0) + j;
            for (int k = k0; k < k1; ++k, r += n) {
                const double nk = ((-u[k]) * ej - ew[k] * uj) + *r;
                *r = nk;
                s = s + nk * un[k];
            }
            if (produkt) g[j] = s;
        }
    }
}

// One strip of update_Block's fused loop down the columns: rows k0 <= k < k1
// lose c_k times g (c_k their element in column i) and add their terms to
// gn with the factors x[k].
template <int B, int A>
inline void update_Streifen_Block(double *a, int n, int i, int k0, int k1, int j, const double *g, const double *x,
                                  double *gn) {
    typedef typename Streifen<B>::Register R;
    const R g0 = in_Register<B>(g + j)[0], g1 = A == 2 ? in_Register<B>(g + j)[1] : g0;
    R s0 = in_Register<B>(gn + j)[0], s1 = A == 2 ? in_Register<B>(gn + j)[1] : s0;
    double *r = get_Zeile(a, n, k0) + j;
    for (int k = k0; k < k1; ++k, r += n) {
        const double c = r[i - j], xk = x[k];
        R *z = in_Register<B>(r);
        const R n0 = z[0] - g0 * c;
        z[0] = n0;
        s0 = s0 + n0 * xk;
        if constexpr (A == 2) {
            const R n1 = z[1] - g1 * c;
            z[1] = n1;
            s1 = s1 + n1 * xk;
        }
    }
    in_Register<B>(gn + j)[0] = s0;
    if constexpr (A == 2) in_Register<B>(gn + j)[1] = s1;
}

// update_Block's fused loop down the columns, strips as above; gn[i] takes
// 0 times each factor, as column i is 0 once the stage is done.
template <int B>
void update_Spalten_Block(double *a, int n, int i, const double *g, const double *x, double *gn) {
    const int kachel = measure_Kachel(i);
    for (int k0 = 0; k0 < i; k0 += kachel) {
        const int k1 = std::min(i, k0 + kachel);
        int j = 0;
        for (; j + 2 * B <= i; j += 2 * B) update_Streifen_Block<B, 2>(a, n, i, k0, k1, j, g, x, gn);
        for (; j + B <= i; j += B) update_Streifen_Block<B, 1>(a, n, i, k0, k1, j, g, x, gn);
        if constexpr (B > 2) {
            for (; j + 4 <= i; j += 4) update_Streifen_Block<2, 2>(a, n, i, k0, k1, j, g, x, gn);
            for (; j + 2 <= i; j += 2) update_Streifen_Block<2, 1>(a, n, i, k0, k1, j, g, x, gn);
        }
        for (; j < i; ++j) {
            const double gj = g[j];
            double s = gn[j];
            double *r = get_Zeile(a, n, k0) + j;
            for (int k = k0; k < k1; ++k, r += n) {
                const double nk = *r - gj * r[i - j];
                *r = nk;
                s = s + nk * x[k];
            }
            gn[j] = s;
        }
    }
    double s = gn[i];
    for (int k = 0; k < i; ++k) s = s + 0.0 * x[k];
    gn[i] = s;
}

// The rest of the Householder step on row i, whose matrix-vector product
// is in g: the rank-two update of the block, fused with the preparation and
// the matrix-vector product of row i-1, which need the updated rows, so that
// the block is read once for both.  ew: working storage of n doubles.
template <int B>
bool finish_Schritt(double *a, int n, int i, double h, double *e, double *__restrict g, double *__restrict ew,
                    double &h_naechst) {
    double *u = get_Zeile(a, n, i);
    double f = 0;
    for (int j = 0; j < i; ++j) {
        get_Zeile(a, n, j)[i] = u[j] / h;
        e[j] = g[j] / h;
        f = f + e[j] * u[j];
    }
    const double hh = f / (h + h);
    for (int j = 0; j < i; ++j) ew[j] = e[j] - hh * u[j];

    const int m = i - 1;
    update_Zeile(get_Zeile(a, n, m), i, u[m], ew[m], ew, u);
    const bool naechster = prepare_Zeile(a, n, m, e, h_naechst);
    const double *un = get_Zeile(a, n, m);
    if (naechster)
        for (int j = 0; j < m; ++j) g[j] = 0;
    if (Spaltenweise<B> && naechster) {
        update_Spalten_Schritt<B>(a, n, m, u, ew, un, g);
        return true;
    }
    int k = 0;
    // Several rows at a time: each updated element goes straight into the
    // next product, and g[j] takes the rows' terms in the order of k.
    for (; k + Zeilen_je_Block <= m; k += Zeilen_je_Block) {
        double *__restrict r0 = get_Zeile(a, n, k);
        double *__restrict r1 = r0 + n;
        double *__restrict r2 = r1 + n;
        double *__restrict r3 = r2 + n;
        const double f0 = u[k], f1 = u[k + 1], g0 = ew[k], g1 = ew[k + 1];
        const double f2 = Vier ? u[k + 2] : 0, f3 = Vier ? u[k + 3] : 0;
        const double g2 = Vier ? ew[k + 2] : 0, g3 = Vier ? ew[k + 3] : 0;
        if (naechster) {
            const double x0 = un[k], x1 = un[k + 1];
            const double x2 = Vier ? un[k + 2] : 0, x3 = Vier ? un[k + 3] : 0;
            for (int j = 0; j < m; ++j) {
                const double ej = ew[j], uj = u[j];
                const double n0 = ((-f0) * ej - g0 * uj) + r0[j];
                const double n1 = ((-f1) * ej - g1 * uj) + r1[j];
                r0[j] = n0;
                r1[j] = n1;
                double s = (g[j] + n0 * x0) + n1 * x1;
                if constexpr (Vier) {
                    const double n2 = ((-f2) * ej - g2 * uj) + r2[j];
                    const double n3 = ((-f3) * ej - g3 * uj) + r3[j];
                    r2[j] = n2;
                    r3[j] = n3;
                    s = (s + n2 * x2) + n3 * x3;
                }
                g[j] = s;
            }
        } else {
            for (int j = 0; j < m; ++j) {
                const double ej = ew[j], uj = u[j];
                r0[j] = ((-f0) * ej - g0 * uj) + r0[j];
                r1[j] = ((-f1) * ej - g1 * uj) + r1[j];
                if constexpr (Vier) {
                    r2[j] = ((-f2) * ej - g2 * uj) + r2[j];
                    r3[j] = ((-f3) * ej - g3 * uj) + r3[j];
                }
            }
        }
        r0[m] = ((-f0) * ew[m] - g0 * u[m]) + r0[m];
        r1[m] = ((-f1) * ew[m] - g1 * u[m]) + r1[m];
        if constexpr (Vier) {
            r2[m] = ((-f2) * ew[m] - g2 * u[m]) + r2[m];
            r3[m] = ((-f3) * ew[m] - g3 * u[m]) + r3[m];
        }
    }
    for (; k < m; ++k) {
        double *r = get_Zeile(a, n, k);
        update_Zeile(r, i, u[k], ew[k], ew, u);
        if (naechster) {
            const double uk = un[k];
            for (int j = 0; j < m; ++j) g[j] = g[j] + r[j] * uk;
        }
    }
    return naechster;
}

// Stage i of building the transformation: the columns of the leading block
// lose their component along the Householder vector, g holding the
// products.  The updated rows go straight into the product of stage i+1
// (row x of it, into gn), so that the block is read once for both.
template <int B>
void update_Block(double *a, int n, int i, const double *__restrict g, const double *x,
                  double *__restrict gn) {
    if (Spaltenweise<B> && x != nullptr) {
        update_Spalten_Block<B>(a, n, i, g, x, gn);
        return;
    }
    int k = 0;
    for (; k + Zeilen_je_Block <= i; k += Zeilen_je_Block) {
        double *__restrict r0 = get_Zeile(a, n, k);
        double *__restrict r1 = r0 + n;
        double *__restrict r2 = r1 + n;
        double *__restrict r3 = r2 + n;
        const double c0 = r0[i], c1 = r1[i];
        const double c2 = Vier ? r2[i] : 0, c3 = Vier ? r3[i] : 0;
        if (x != nullptr) {
            const double x0 = x[k], x1 = x[k + 1];
            const double x2 = Vier ? x[k + 2] : 0, x3 = Vier ? x[k + 3] : 0;
            for (int j = 0; j < i; ++j) {
                const double gj = g[j];
                const double n0 = r0[j] - gj * c0;
                const double n1 = r1[j] - gj * c1;
                r0[j] = n0;
                r1[j] = n1;
                double s = (gn[j] + n0 * x0) + n1 * x1;
                if constexpr (Vier) {
                    const double n2 = r2[j] - gj * c2;
                    const double n3 = r3[j] - gj * c3;
                    r2[j] = n2;
                    r3[j] = n3;
                    s = (s + n2 * x2) + n3 * x3;
                }
                gn[j] = s;
            }
            // Column i of these rows is 0 once the stage is done.
            double s = (gn[i] + 0.0 * x0) + 0.0 * x1;
            if constexpr (Vier) s = (s + 0.0 * x2) + 0.0 * x3;
            gn[i] = s;
        } else {
            for (int j = 0; j < i; ++j) {
                const double gj = g[j];
                r0[j] = r0[j] - gj * c0;
                r1[j] = r1[j] - gj * c1;
                if constexpr (Vier) {
                    r2[j] = r2[j] - gj * c2;
                    r3[j] = r3[j] - gj * c3;
                }
            }
        }
    }
    for (; k < i; ++k) {
        double *__restrict r = get_Zeile(a, n, k);
        const double c = r[i];
        for (int j = 0; j < i; ++j) r[j] = r[j] - g[j] * c;
        if (x != nullptr) {
            const double xk = x[k];
            for (int j = 0; j < i; ++j) gn[j] = gn[j] + r[j] * xk;
            gn[i] = gn[i] + 0.0 * xk;
        }
    }
}

// Turns the stored Householder vectors into the transformation matrix.
// g: working storage of 2n doubles.
template <int B>
void accumulate_Transformation(double *a, int n, double *d, double *g) {
    double *gn = g + n;
    bool g_bereit = false;  // g already holds the product of stage i
    for (int i = 0; i < n; ++i) {
        double *ai = get_Zeile(a, n, i);
        const bool naechste = i + 1 < n && d[i + 1] != 0;
        const bool diese = d[i] != 0;
        const double *x = diese && naechste ? get_Zeile(a, n, i + 1) : nullptr;
        if (diese) {
            // g_j = sum over k of a(i, k) a(k, j), all j at once; then the
            // columns j of the block, all at once.
            if (!g_bereit) add_Zeilen(g, a, n, i, ai);
            if (x != nullptr)
                for (int j = 0; j <= i; ++j) gn[j] = 0;
            update_Block<B>(a, n, i, g, x, gn);
        }
        d[i] = ai[i];
        ai[i] = 1;
        for (int j = 0; j < i; ++j) {
            get_Zeile(a, n, j)[i] = 0;
            ai[j] = 0;
        }
        g_bereit = x != nullptr;
        if (g_bereit) {
            // The last term of stage i+1's product: row i, now (0, ..., 0, 1).
            const double xi = x[i];
            for (int j = 0; j <= i; ++j) gn[j] = gn[j] + ai[j] * xi;
            double *t = g;
            g = gn;
            gn = t;
        }
    }
}

template <int B>
void reduce_Matrix(double *a, int n, double *d, double *e, double *g) {
    for (int i = 1; i < n; ++i)
        for (int k = 0; k < i; ++k) get_Zeile(a, n, k)[i] = get_Zeile(a, n, i)[k];
    // e holds the off-diagonal being built; the updated e of a step is kept
    // in the second half of the working storage.
    double *ew = g + n;
    double h = 0;
    bool schritt = n > 1 && prepare_Zeile(a, n, n - 1, e, h);
    if (schritt) add_Zeilen(g, a, n, n - 1, get_Zeile(a, n, n - 1));
    for (int i = n - 1; i >= 1; --i) {
        double h_naechst = 0;
        bool naechster = false;
        if (schritt) {
            naechster = finish_Schritt<B>(a, n, i, h, e, g, ew, h_naechst);
        } else if (i > 1) {
            naechster = prepare_Zeile(a, n, i - 1, e, h_naechst);
            if (naechster) add_Zeilen(g, a, n, i - 1, get_Zeile(a, n, i - 1));
        }
        d[i] = h;
        h = h_naechst;
        schritt = naechster;
    }
    d[0] = 0;
    e[0] = 0;
    accumulate_Transformation<B>(a, n, d, g);
}

// Small matrices on AVX processors: the reduction once more for each size
// up to 12, where the compiler knows n and with it the length of every
// loop.  Below some dozen rows the loops' set-up and their mispredicted
// ends cost as much as their work; with n known they become straight code
// (some 13 KB of it per size, hence for the processors the speed is
// measured on only; AVX-512 has nothing to add at these sizes and takes
// them too).  The operations are the same ones in the same order.
#if defined(KAVREX_HAT_KERNWAHL)
template <int N>
inline void reduce_Festgroesse(double *a, double *d, double *e, double *g) {
    reduce_Matrix<4>(a, N, d, e, g);
}

KAVREX_AVXKERN
bool reduce_Kleinmatrix(double *a, int n, double *d, double *e, double *g) {
    switch (n) {
        case 3: reduce_Festgroesse<3>(a, d, e, g); return true;
        case 4: reduce_Festgroesse<4>(a, d, e, g); return true;
        case 5: reduce_Festgroesse<5>(a, d, e, g); return true;
        case 6: reduce_Festgroesse<6>(a, d, e, g); return true;
        case 7: reduce_Festgroesse<7>(a, d, e, g); return true;
        case 8: reduce_Festgroesse<8>(a, d, e, g); return true;
        case 9: reduce_Festgroesse<9>(a, d, e, g); return true;
        case 10: reduce_Festgroesse<10>(a, d, e, g); return true;
        case 11: reduce_Festgroesse<11>(a, d, e, g); return true;
        case 12: reduce_Festgroesse<12>(a, d, e, g); return true;
        default: return false;
    }
}
#endif

// Each set with the doubles of its registers.
KAVREX_BASISKERN void reduce_Matrix_Basis(double *a, int n, double *d, double *e, double *g) {
    reduce_Matrix<2>(a, n, d, e, g);
}
#if defined(KAVREX_HAT_KERNWAHL)
KAVREX_AVXKERN void reduce_Matrix_AVX(double *a, int n, double *d, double *e, double *g) {
    reduce_Matrix<4>(a, n, d, e, g);
}
KAVREX_AVX512KERN void reduce_Matrix_AVX512(double *a, int n, double *d, double *e, double *g) {
    reduce_Matrix<8>(a, n, d, e, g);
}
#endif

}  // namespace

void reduce_Tridiagonal(double *a, int n, double *d, double *e, double *g) {
#if defined(KAVREX_HAT_KERNWAHL)
    if (n <= 12 && get_Kernpfad() != Kernpfad_Basis && reduce_Kleinmatrix(a, n, d, e, g)) return;
#endif
    KAVREX_WAEHLE_KERN(reduce_Matrix, (a, n, d, e, g));
}

namespace {

// The rotation of the transformation's columns i and i+1, which are rows
// of zt: every element independent of the others.
inline void rotate_Zeilen(double *zi, double *zi1, int n, double c, double s) {
    for (int k = 0; k < n; ++k) {
        const double h = zi1[k];
        zi1[k] = s * zi[k] + c * h;
        zi[k] = c * zi[k] - s * h;
    }
}

// From some hundred rows on, zt no longer fits a core's cache, and rotating
// it a pair of rows at a time, sweep after sweep, waits on memory.  The sweeps'
// rotations are then gathered in a list and applied block of columns by
// block of columns: each block is copied into a panel that stays in cache,
// takes every gathered rotation in the order they were made, and is copied
// back.  Every element still gets the same rotations in the same order.
//
// The list: per sweep its lowest row m and its count of rotations, then
// (c, s) of each, the first on rows m-1 and m, each next one a row higher.
struct Drehliste {
    double *anfang;  // the first sweep's record
    double *frei;    // where the next record goes
    double *ende;
    double *tafel;   // the panel: n rows of Spaltenblock doubles
    double *zt;
    int n;
};

// One sweep on rows of the panel, B doubles to a register of the kernel
// set: element by element the operations of rotate_Zeilen.  The row below
// the current pair is carried from one rotation to the next in registers,
// as rotate_Zeilen leaves it in memory; that makes a chain of dependent
// products and sums from rotation to rotation, so a panel row is several
// registers wide, whose chains are independent.
template <int B>
inline void rotate_Tafel(double *tafel, int m, int anzahl, const double *cs) {
    typedef double Register
        __attribute__((vector_size(B * sizeof(double)), aligned(sizeof(double)), may_alias));
    constexpr int Je_Zeile = Spaltenblock / B;
    static_assert(Spaltenblock % B == 0, "a panel row is whole registers");
    Register *zeile = reinterpret_cast<Register *>(tafel) + static_cast<std::ptrdiff_t>(m) * Je_Zeile;
    Register x[Je_Zeile];
    for (int k = 0; k < Je_Zeile; ++k) x[k] = zeile[k];
    for (int j = 0; j < anzahl; ++j) {
        const double c = cs[2 * j], s = cs[2 * j + 1];
        Register *oben = zeile - Je_Zeile;
        for (int k = 0; k < Je_Zeile; ++k) {
            const Register y = oben[k];
            zeile[k] = s * y + c * x[k];
            x[k] = c * y - s * x[k];
        }
        zeile = oben;
    }
    for (int k = 0; k < Je_Zeile; ++k) zeile[k] = x[k];
}

// Applies the gathered rotations to zt and empties the list.  Columns
// beyond n in the last block are zeros in the panel and are not copied back.
template <int B>
inline void apply_Drehliste(Drehliste &liste) {
    const int n = liste.n;
    int oberste = n, unterste = -1;
    for (const double *r = liste.anfang; r < liste.frei; r += 2 + 2 * static_cast<std::ptrdiff_t>(r[1])) {
        const int m = static_cast<int>(r[0]);
        oberste = std::min(oberste, m - static_cast<int>(r[1]));
        unterste = std::max(unterste, m);
    }
    for (int k0 = 0; k0 < n && unterste >= 0; k0 += Spaltenblock) {
        const int w = std::min(Spaltenblock, n - k0);
        for (int i = oberste; i <= unterste; ++i) {
            const double *z = get_Zeile(liste.zt, n, i) + k0;
            double *t = liste.tafel + static_cast<std::ptrdiff_t>(i) * Spaltenblock;
            for (int k = 0; k < Spaltenblock; ++k) t[k] = k < w ? z[k] : 0.0;
        }
        for (const double *r = liste.anfang; r < liste.frei; r += 2 + 2 * static_cast<std::ptrdiff_t>(r[1]))
            rotate_Tafel<B>(liste.tafel, static_cast<int>(r[0]), static_cast<int>(r[1]), r + 2);
        for (int i = oberste; i <= unterste; ++i)
            std::copy(liste.tafel + static_cast<std::ptrdiff_t>(i) * Spaltenblock,
                      liste.tafel + static_cast<std::ptrdiff_t>(i) * Spaltenblock + w, get_Zeile(liste.zt, n, i) + k0);
    }
    liste.frei = liste.anfang;
}

// Each set with the width of its registers.
KAVREX_BASISKERN void apply_Drehliste_Basis(Drehliste &liste) { apply_Drehliste<2>(liste); }
#if defined(KAVREX_HAT_KERNWAHL)
KAVREX_AVXKERN void apply_Drehliste_AVX(Drehliste &liste) { apply_Drehliste<4>(liste); }
KAVREX_AVX512KERN void apply_Drehliste_AVX512(Drehliste &liste) { apply_Drehliste<8>(liste); }
#endif

void empty_Drehliste(Drehliste &liste) { KAVREX_WAEHLE_KERN(apply_Drehliste, (liste)); }

// Room in the list for a sweep of up to anzahl rotations; returns its record.
inline double *open_Durchgang(Drehliste &liste, int m, int anzahl) {
    if (liste.ende - liste.frei < 2 + 2 * static_cast<std::ptrdiff_t>(anzahl)) empty_Drehliste(liste);
    double *satz = liste.frei;
    satz[0] = m;
    satz[1] = 0;
    return satz;
}

// The scalar recurrence of a QL sweep: what one rotation step computes
// from the one before, and the rotation (c, s) it yields.
struct Drehkette {
    double c, c2, c3, s, s2, p;
};

// Returns false where the block splits between rows i and i+1.
inline bool next_Drehung(Drehkette &k, double *d, double *e, int i) {
    k.c3 = k.c2;
    k.c2 = k.c;
    k.s2 = k.s;
    const double g = k.c * e[i];
    const double h = k.c * k.p;
    const double r = pythag(k.p, e[i]);
    e[i + 1] = k.s * r;
    // r is at least max(|p|, |e[i]|), so only p = e[i] = 0 gives r = 0: the
    // coupling of rows i and i+1 has vanished in an earlier step, and the
    // shifted lower part is singular there.  Its rotation would be 0/0.
    // Row i+1 is then split off with the value the step leaves on it, c p
    // (its couplings on both sides are 0), and the sweep ends above it.
    if (r == 0) {
        d[i + 1] = h;
        return false;
    }
    k.s = e[i] / r;
    k.c = k.p / r;
    k.p = k.c * d[i] - k.s * g;
    d[i + 1] = h + k.s * (k.c * g + k.s * d[i]);
    return true;
}

// Deviates drawn per rotation: their integer chain stays well below the
// latency of one step of the recurrence.
const std::ptrdiff_t Zufall_je_Drehung = 2;

// One implicit-shift QL step on the block l..m.  The recurrence is a long
// chain of dependent divisions and roots, the rotation of zt a long run of
// independent work: the next step of the chain is started before the
// current rotation is applied, so that the processor overlaps the two, and
// deviates of the vorrat fill the time that is still left.  Returns the
// end of the block for the next step: m, or the row above a split.
// With a list, the rotations are gathered in it instead of applied.
template <bool Gesammelt>
int rotate_Block(double *d, double *e, int n, double *zt, int l, int m, double &f, Zufallsvorrat &vorrat,
                 Drehliste *liste) {
    const double g = d[l];
    double p = (d[l + 1] - g) / (2 * e[l]);
    double r = pythag(p, 1);
    {
        const double negativ = -r;
        r = p < 0 ? negativ : r;  // a select: the sign of p is not predictable
    }
    d[l] = e[l] / (p + r);
    d[l + 1] = e[l] * (p + r);
    const double dl1 = d[l + 1];
    const double h = g - d[l];
    for (int i = l + 2; i < n; ++i) d[i] = d[i] - h;
    f = f + h;

    const double el1 = e[l + 1];
    Drehkette k = {1, 1, 1, 0, 0, d[m]};
    if (!next_Drehung(k, d, e, m - 1)) return m - 1;
    double *satz = Gesammelt ? open_Durchgang(*liste, m, m - l) : nullptr;
    for (int i = m - 1; i >= l; --i) {
        const double c = k.c;
        const double s = k.s;
        const bool geteilt = i > l && !next_Drehung(k, d, e, i - 1);
        if constexpr (Gesammelt) {
            double *cs = satz + 2 + 2 * (m - 1 - i);
            cs[0] = c;
            cs[1] = s;
            satz[1] = m - i;
            liste->frei = cs + 2;
        } else {
            rotate_Zeilen(get_Zeile(zt, n, i), get_Zeile(zt, n, i + 1), n, c, s);
        }
        draw_Vorrat(vorrat, Zufall_je_Drehung);
        if (geteilt) return i - 1;
    }
    p = -k.s * k.s2 * k.c3 * el1 * e[l] / dl1;
    e[l] = k.s * p;
    d[l] = k.c * p;
    return m;
}

// Selection sort with exchange: equal eigenvalues need not keep their
// order, and the order that results is the one the sampling sees.
void sort_Eigenwerte(double *d, int n, double *zt) {
    for (int i = 0; i < n - 1; ++i) {
        int k = i;
        double p = d[i];
        // Selects, not branches: which eigenvalue is smaller is anybody's guess.
        for (int j = i + 1; j < n; ++j) {
            const bool kleiner = d[j] < p;
            k = kleiner ? j : k;
            p = kleiner ? d[j] : p;
        }
        if (k != i) {
            d[k] = d[i];
            d[i] = p;
            double *zi = get_Zeile(zt, n, i);
            double *zk = get_Zeile(zt, n, k);
            for (int j = 0; j < n; ++j) {
                const double t = zi[j];
                zi[j] = zk[j];
                zk[j] = t;
            }
        }
    }
}

// The QL iteration multiplies couplings of the size of the matrix with
// each other, and the reduction squares its rows.  Above 2^500 those
// products overflow; below 2^-500 they fall into the subnormal range, lose
// digits and at last vanish, so that the decomposition no longer belongs to
// the matrix.  Such a matrix is decomposed at a scale 2^-2k near 1
// instead: multiplying by a power of two that keeps the result normal is
// exact (a subnormal entry scaled up included), and every step of both
// stages is homogeneous in the matrix, so the eigenvectors are those of
// the matrix itself and the eigenvalues 4^k times the scaled ones.  Only
// the lower triangle is read, so only it is scaled.  Returns k.
int scale_Matrix(double *a, int n) {
    // Four running maxima, so that the comparisons do not wait on each
    // other: a maximum does not depend on the order.
    double m0 = 0, m1 = 0, m2 = 0, m3 = 0;
    for (int i = 0; i < n; ++i) {
        const double *r = get_Zeile(a, n, i);
        int j = 0;
        for (; j + 4 <= i + 1; j += 4) {
            m0 = std::max(m0, betrag(r[j]));
            m1 = std::max(m1, betrag(r[j + 1]));
            m2 = std::max(m2, betrag(r[j + 2]));
            m3 = std::max(m3, betrag(r[j + 3]));
        }
        for (; j <= i; ++j) m0 = std::max(m0, betrag(r[j]));
    }
    const double groesste = std::max(std::max(m0, m1), std::max(m2, m3));
    const bool zu_gross = groesste > Groesste_ungeteilte;
    const bool zu_klein = groesste > 0 && groesste < Kleinste_ungeteilte;
    if (!zu_gross && !zu_klein) return 0;
    const int k = std::ilogb(groesste) / 2;
    for (int i = 0; i < n; ++i) {
        double *r = get_Zeile(a, n, i);
        for (int j = 0; j <= i; ++j) r[j] = std::ldexp(r[j], -2 * k);
    }
    return k;
}

template <bool Gesammelt>
void iterate_QL(double *d, double *e, int n, double *zt, Zufallsvorrat &v, Drehliste *liste) {
    for (int i = 1; i < n; ++i) e[i - 1] = e[i];
    e[n - 1] = 0;
    double f = 0;
    double tst1 = 0;
    for (int l = 0; l < n; ++l) {
        if (betrag(e[l]) + betrag(d[l]) > tst1) tst1 = betrag(e[l]) + betrag(d[l]);
        const double tol = Eps * tst1;
        // For finite input e[n-1] qualifies until a rotation writes it; with
        // a NaN there no index may, and the block then ends at n-1.
        int m = l;
        while (m < n - 1 && !(betrag(e[m]) <= tol)) ++m;
        if (m > l) {
            // An infinite e[l] could otherwise stay above tol for ever.
            do {
                // A coupling so small against its diagonal gap that the shift
                // p, or p + r = 2p the step divides by, overflows is below
                // what the block can resolve: neglect it rather than let the
                // infinite shift turn the run into NaN.  (The tolerance is
                // no help there: it follows the diagonal so far, which may
                // be 0 while the gap further down is not.)
                const double shift = (d[l + 1] - d[l]) / (2 * e[l]);
                if (std::isinf(shift + shift)) {
                    e[l] = 0;
                    break;
                }
                m = rotate_Block<Gesammelt>(d, e, n, zt, l, m, f, v, liste);
            } while (m > l && betrag(e[l]) > tol && std::isfinite(e[l]));
        }
        d[l] = d[l] + f;
        e[l] = 0;
    }
    if constexpr (Gesammelt) empty_Drehliste(*liste);
    sort_Eigenwerte(d, n, zt);
}

// The row by row rotations and the gathered ones each in kernels of their
// own: in the row by row iteration the recurrence and the rotations
// overlap, and the code of the other way beside it costs there.
void iterate_Eigen(double *d, double *e, int n, double *zt, Zufallsvorrat &v) {
    iterate_QL<false>(d, e, n, zt, v, nullptr);
}
void iterate_Gesammelt(double *d, double *e, int n, double *zt, Zufallsvorrat &v, Drehliste *liste) {
    iterate_QL<true>(d, e, n, zt, v, liste);
}

KAVREX_KERNE(iterate_Eigen, (double *d, double *e, int n, double *zt, Zufallsvorrat &v), (d, e, n, zt, v))
KAVREX_KERNE(iterate_Gesammelt, (double *d, double *e, int n, double *zt, Zufallsvorrat &v, Drehliste *liste),
             (d, e, n, zt, v, liste))

void run_Eigen(double *d, double *e, int n, double *zt, Zufallsvorrat *vorrat, Drehliste *liste) {
    Zufallsvorrat leer = {nullptr, 0, 0, nullptr};
    Zufallsvorrat &v = vorrat != nullptr ? *vorrat : leer;
    if (liste != nullptr) {
        KAVREX_WAEHLE_KERN(iterate_Gesammelt, (d, e, n, zt, v, liste));
    } else {
        KAVREX_WAEHLE_KERN(iterate_Eigen, (d, e, n, zt, v));
    }
}

// zt = a^T in square tiles, so that neither side is read or written with a
// stride of whole rows once the matrix outgrows the cache.
void transpose_Matrix(const double *a, int n, double *zt) {
    const int Kachel = 32;
    for (int i0 = 0; i0 < n; i0 += Kachel) {
        const int i1 = std::min(n, i0 + Kachel);
        for (int j0 = 0; j0 < n; j0 += Kachel) {
            const int j1 = std::min(n, j0 + Kachel);
            for (int i = i0; i < i1; ++i)
                for (int j = j0; j < j1; ++j)
                    zt[static_cast<std::ptrdiff_t>(j) * n + i] = a[static_cast<std::ptrdiff_t>(i) * n + j];
        }
    }
}

}  // namespace

void solve_Eigen(double *d, double *e, int n, double *zt, Zufallsvorrat *vorrat) {
    run_Eigen(d, e, n, zt, vorrat, nullptr);
}

std::ptrdiff_t measure_Drehpuffer(int n) { return (static_cast<std::ptrdiff_t>(Spaltenblock) + 2) * n + 2; }

int decompose_Matrix_Spaltenbloecke(double *a, int n, double *d, double *e, double *g, double *zt, double *puffer,
                                    std::ptrdiff_t laenge, Zufallsvorrat *vorrat) {
    const int k = scale_Matrix(a, n);
    reduce_Tridiagonal(a, n, d, e, g);
    transpose_Matrix(a, n, zt);
    const std::ptrdiff_t tafel = static_cast<std::ptrdiff_t>(Spaltenblock) * n;
    Drehliste liste = {puffer + tafel, puffer + tafel, puffer + laenge, puffer, zt, n};
    run_Eigen(d, e, n, zt, vorrat, &liste);
    return k;
}

int decompose_Matrix(double *a, int n, double *d, double *e, double *g, double *zt, Zufallsvorrat *vorrat) {
    // a is free once transposed: it holds the list and the panel.
    if (n >= Zeilen_Spaltenbloecke)
        return decompose_Matrix_Spaltenbloecke(a, n, d, e, g, zt, a, static_cast<std::ptrdiff_t>(n) * n, vorrat);
    const int k = scale_Matrix(a, n);
    reduce_Tridiagonal(a, n, d, e, g);
    transpose_Matrix(a, n, zt);
    solve_Eigen(d, e, n, zt, vorrat);
    return k;
}
