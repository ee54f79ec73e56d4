// Straightforward form, kept as the reference the fast library code is
// compared against bit for bit.  Do not optimise.
#include "referenz/referenz.h"
#include "numerik/genau/wurzel.h"

#include <algorithm>
#include <cmath>

namespace referenz {

namespace {
// This decimal constant, not the machine epsilon: the tolerance it gives is
// part of where the iteration stops.
const double Eps = 2.22e-16;
}  // namespace

double pythag(double x, double y) {
    const double ax = std::fabs(x);
    const double ay = std::fabs(y);
    if (ay < ax) {
        const double q = y / x;
        return ax * form_Wurzel(1 + q * q);
    }
    if (y == 0) return 0;
    const double q = x / y;
    return ay * form_Wurzel(1 + q * q);
}

double sign(double x, double y) { return y < 0 ? -std::fabs(x) : std::fabs(x); }

namespace {

// One Householder step on row i (i > 1, scale != 0): annihilates a(i, 0..i-2).
void spiegle_Zeile(Matrix a, int i, double scale, Vektor e, double &h) {
    for (int k = 0; k < i; ++k) {
        a[i][k] = a[i][k] / scale;
        h = h + a[i][k] * a[i][k];
    }
    double f = a[i][i - 1];
    double g = -sign(form_Wurzel(h), f);
    e[i] = scale * g;
    h = h - f * g;
    a[i][i - 1] = f - g;
    f = 0;
    for (int j = 0; j < i; ++j) {
        a[j][i] = a[i][j] / h;
        g = 0;
        for (int k = 0; k <= j; ++k) g = g + a[j][k] * a[i][k];
        for (int k = j + 1; k < i; ++k) g = g + a[k][j] * a[i][k];
        e[j] = g / h;
        f = f + e[j] * a[i][j];
    }
    const double hh = f / (h + h);
    for (int j = 0; j < i; ++j) {
        f = a[i][j];
        g = e[j] - hh * f;
        e[j] = g;
        for (int k = 0; k <= j; ++k) a[j][k] = ((-f) * e[k] - g * a[i][k]) + a[j][k];
    }
}

// Turns the stored Householder vectors into the transformation matrix.
void sammle_Transformation(Matrix a, int n, Vektor d) {
    for (int i = 0; i < n; ++i) {
        if (d[i] != 0) {
            for (int j = 0; j < i; ++j) {
                double g = 0;
                for (int k = 0; k < i; ++k) g = g + a[i][k] * a[k][j];
                for (int k = 0; k < i; ++k) a[k][j] = a[k][j] - g * a[k][i];
            }
        }
        d[i] = a[i][i];
        a[i][i] = 1;
        for (int j = 0; j < i; ++j) {
            a[j][i] = 0;
            a[i][j] = 0;
        }
    }
}

}  // namespace

void reduce_Tridiagonal(Matrix a, int n, Vektor d, Vektor e) {
    for (int i = n - 1; i >= 1; --i) {
        double h = 0;
        double scale = 0;
        if (i > 1) {
            for (int k = 0; k < i; ++k) scale = scale + std::fabs(a[i][k]);
        }
        if (i > 1 && scale != 0) {
            spiegle_Zeile(a, i, scale, e, h);
        } else {
            e[i] = a[i][i - 1];
        }
        d[i] = h;
    }
    d[0] = 0;
    e[0] = 0;
    sammle_Transformation(a, n, d);
}

namespace {

// One implicit-shift QL step on the block l..m.  Returns the end of the
// block for the next step: m, or i where the block splits below row i.
int drehe_QL(Vektor d, Vektor e, int n, Matrix z, int l, int m, double &f) {
    double g = d[l];
    double p = (d[l + 1] - g) / (2 * e[l]);
    double r = pythag(p, 1);
    if (p < 0) r = -r;
    d[l] = e[l] / (p + r);
    d[l + 1] = e[l] * (p + r);
    const double dl1 = d[l + 1];
    double h = g - d[l];
    for (int i = l + 2; i < n; ++i) d[i] = d[i] - h;
    f = f + h;

    p = d[m];
    double c = 1, c2 = 1, c3 = 1;
    const double el1 = e[l + 1];
    double s = 0, s2 = 0;
    for (int i = m - 1; i >= l; --i) {
        c3 = c2;
        c2 = c;
        s2 = s;
        g = c * e[i];
        h = c * p;
        r = pythag(p, e[i]);
        e[i + 1] = s * r;
        // p = e[i] = 0: the rotation would be 0/0.  Row i+1 is split off
        // with the value c p the step leaves on it.
        if (r == 0) {
            d[i + 1] = h;
            return i;
        }
        s = e[i] / r;
        c = p / r;
        p = c * d[i] - s * g;
        d[i + 1] = h + s * (c * g + s * d[i]);
        for (int k = 0; k < n; ++k) {
            h = z[k][i + 1];
            z[k][i + 1] = s * z[k][i] + c * h;
            z[k][i] = c * z[k][i] - s * h;
        }
    }
    p = -s * s2 * c3 * el1 * e[l] / dl1;
    e[l] = s * p;
    d[l] = c * p;
    return m;
}

// Selection sort with exchange: equal eigenvalues need not keep their
// order, and the column order that results is the one the sampling sees.
void sortiere_Eigenwerte(Vektor d, int n, Matrix z) {
    for (int i = 0; i < n - 1; ++i) {
        int k = i;
        double p = d[i];
        for (int j = i + 1; j < n; ++j) {
            if (d[j] < p) {
                k = j;
                p = d[j];
            }
        }
        if (k != i) {
            d[k] = d[i];
            d[i] = p;
            for (int j = 0; j < n; ++j) {
                const double t = z[j][i];
                z[j][i] = z[j][k];
                z[j][k] = t;
            }
        }
    }
}

}  // namespace

void solve_Eigen(Vektor d, Vektor e, int n, Matrix z) {
    for (int i = 1; i < n; ++i) e[i - 1] = e[i];
    e[n - 1] = 0;
    double f = 0;
    double tst1 = 0;
    for (int l = 0; l < n; ++l) {
        if (std::fabs(e[l]) + std::fabs(d[l]) > tst1) tst1 = std::fabs(e[l]) + std::fabs(d[l]);
        const double tol = Eps * tst1;
        // For finite input e[n-1] qualifies until a rotation writes it; with
        // a NaN there no index may, and the block then ends at n-1.
        int m = l;
        while (m < n - 1 && !(std::fabs(e[m]) <= tol)) ++m;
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
                m = drehe_QL(d, e, n, z, l, m, f);
            } while (m > l && std::fabs(e[l]) > tol && std::isfinite(e[l]));
        }
        d[l] = d[l] + f;
        e[l] = 0;
    }
    sortiere_Eigenwerte(d, n, z);
}

int zerlege_Symmetrisch(Matrix a, int n, Vektor d, Vektor e) {
    // Outside [2^-500, 2^500] the products of both stages leave the normal
    // range: decompose 2^-2k a instead.  Both stages read the lower triangle.
    double groesste = 0;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j <= i; ++j) groesste = std::max(groesste, std::fabs(a[i][j]));
    int k = 0;
    if (groesste > 0x1p500 || (groesste > 0 && groesste < 0x1p-500)) {
        k = std::ilogb(groesste) / 2;
        for (int i = 0; i < n; ++i)
            for (int j = 0; j <= i; ++j) a[i][j] = std::ldexp(a[i][j], -2 * k);
    }
    reduce_Tridiagonal(a, n, d, e);
    solve_Eigen(d, e, n, a);
    return k;
}

}  // namespace referenz
