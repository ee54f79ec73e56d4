// Symmetric matrices whose entries lie some 1e300 apart: spreads of 1e150
// beside spreads of 1 give covariances like these.  The first two are
// covariances of runs as they were decomposed for generation 3; their QL
// iteration met a rotation of p = e[i] = 0 (a coupling gone to -0 two
// steps before), which turned every eigenvalue and vector into NaN.
#ifndef KAVREX_TESTS_WEITE_MATRIZEN_H
#define KAVREX_TESTS_WEITE_MATRIZEN_H

#include <vector>

struct Weite_Matrix {
    const char *name;
    int n;
    std::vector<double> a;  // row-major, symmetric
};

// The full matrix from its lower triangle, given row by row.
inline std::vector<double> spiegle_Dreieck(int n, const std::vector<double> &dreieck) {
    std::vector<double> a(n * n);
    int k = 0;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j <= i; ++j) a[i * n + j] = a[j * n + i] = dreieck[k++];
    return a;
}

// The lower triangles row by row.
// clang-format off
inline std::vector<Weite_Matrix> weite_Matrizen() {
    return {
        // N = 6, spreads (1e150, 1, 1, 1, 1e150, 1), seed 42.
        {"run of six, two spreads of 1e150", 6,
         spiegle_Dreieck(6, {
             0x1.7fd338c1494a1p+996,
             -0x1.14c956e3a6c98p+494, 0x1.fe8c833d8591bp-1,
             0x1.612c2f7b2b65fp+493, -0x1.0f827b7ca464ap-5, 0x1.eec6dfdc610a3p-1,
             -0x1.cdb108a9704ap+492, 0x1.62efa8cba9b17p-6, -0x1.c4e3bf4c36e67p-7, 0x1.e893747ea6376p-1,
             0x1.dafed40b29d05p+989, -0x1.6d29f18a00d52p+491, 0x1.d1f09cb12873ep+490, -0x1.308dea1373032p+490, 0x1.69ef4d84136eap+996,
             0x1.48fe62e6f2c81p+488, -0x1.f9d7dbe7a54bap-11, 0x1.42b8bb5bca679p-11, -0x1.a5e247b8765aep-12, 0x1.b20a6c3559372p+485, 0x1.e3f5b4e8c19fbp-1})},
        // N = 7 with fixed and subnormal-spread parameters (zero rows).
        {"run of seven, zero rows beside spreads of 1e150", 7,
         spiegle_Dreieck(7, {
             0x0p+0,
             0x0p+0, 0x1.7080616581b34p+996,
             0x0p+0, 0x1.49d8c3a0eac49p+491, 0x1.f33854cbc6bc2p-1,
             0x0p+0, 0x1.54fc1824e0ed4p+489, 0x1.057e67c1e26cdp-8, 0x1.ebd7dff831362p-1,
             0x0p+0, 0x0p+0, 0x0p+0, 0x0p+0, 0x0p+0,
             0x0p+0, 0x1.dc04f5bedb00bp+987, 0x1.6d0c83e47c4bp+490, 0x1.796025abd21b2p+488, 0x0p+0, 0x1.6f55f839ec72ap+996,
             0x0p+0, -0x1.df57d8633d3e3p+489, -0x1.6f990a660a40ep-8, -0x1.7c02b4dfb90bcp-10, 0x0p+0, -0x1.093ffeea53069p+489, 0x1.ec5bd0aaf2da4p-1})},
        // Uncoupled: the diagonal comes back sorted, as it is.
        {"1e300 beside 1 on the diagonal", 5,
         spiegle_Dreieck(5, {1e300, 0, 1, 0, 0, 1e300, 0, 0, 0, 2, 0, 0, 0, 0, 3})},
        // Couplings of the geometric mean between them, and between the
        // huge ones: nearly singular, like a covariance after a step.
        {"couplings of 1e150 between 1e300 and 1", 5,
         spiegle_Dreieck(5,
                         {1e300, 1e150, 1, 0, 0.5, 1, 9e299, 1e150, 0, 1e300, -1e150, 0.25, 0.5, -1e150, 2})},
    };
}
// clang-format on

#endif
