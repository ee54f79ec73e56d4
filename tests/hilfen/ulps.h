// Distance of two doubles in units in the last place.  Results that pass
// through sin, cos, log or acos may differ in their last bits between the
// C run-times of the targets; everything else is compared exactly.
#ifndef KAVREX_TESTS_ULPS_H
#define KAVREX_TESTS_ULPS_H

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <vector>

// Position of x on a line where neighbouring doubles are one apart and
// -0.0 and +0.0 coincide.
inline std::int64_t ulps_Stelle(double x) {
    std::int64_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    return bits < 0 ? std::numeric_limits<std::int64_t>::min() - bits : bits;
}

inline std::uint64_t ulps_Abstand(double a, double b) {
    if (std::isnan(a) || std::isnan(b)) return std::numeric_limits<std::uint64_t>::max();
    const std::int64_t x = ulps_Stelle(a), y = ulps_Stelle(b);
    return x > y ? static_cast<std::uint64_t>(x) - static_cast<std::uint64_t>(y)
                 : static_cast<std::uint64_t>(y) - static_cast<std::uint64_t>(x);
}

inline testing::AssertionResult innerhalb_ulps(double ist, double soll, std::uint64_t hoechstens) {
    const std::uint64_t abstand = ulps_Abstand(ist, soll);
    if (abstand <= hoechstens) return testing::AssertionSuccess();
    char text[160];
    std::snprintf(text, sizeof text, "%.17g is %llu ulps from %.17g (at most %llu allowed)", ist,
                  static_cast<unsigned long long>(abstand), soll,
                  static_cast<unsigned long long>(hoechstens));
    return testing::AssertionFailure() << text;
}

inline testing::AssertionResult bitgleich(double ist, double soll) {
    if (std::memcmp(&ist, &soll, sizeof ist) == 0) return testing::AssertionSuccess();
    char text[120];
    std::snprintf(text, sizeof text, "%.17g (%a) is not bit for bit %.17g (%a)", ist, ist, soll, soll);
    return testing::AssertionFailure() << text;
}

inline testing::AssertionResult bitgleich(const std::vector<double> &ist, const std::vector<double> &soll) {
    if (ist.size() != soll.size())
        return testing::AssertionFailure() << ist.size() << " values instead of " << soll.size();
    for (std::size_t i = 0; i < ist.size(); ++i) {
        const testing::AssertionResult r = bitgleich(ist[i], soll[i]);
        if (!r) return testing::AssertionFailure() << "value " << i << ": " << r.message();
    }
    return testing::AssertionSuccess();
}

#endif
