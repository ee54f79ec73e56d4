// Changing a saved run's bytes as a damaged file or a hostile host would:
// fields written little-endian, and the CRC-32 made to match again, with a
// bitwise CRC of the tests' own.
#ifndef KAVREX_TESTS_SICHERUNGSDATEN_H
#define KAVREX_TESTS_SICHERUNGSDATEN_H

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

inline void setze_u32(std::vector<unsigned char> &b, std::size_t stelle, std::uint32_t x) {
    for (int i = 0; i < 4; ++i) b[stelle + i] = static_cast<unsigned char>(x >> (8 * i));
}

inline void setze_f64(std::vector<unsigned char> &b, std::size_t stelle, double x) {
    std::uint64_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    for (int i = 0; i < 8; ++i) b[stelle + i] = static_cast<unsigned char>(bits >> (8 * i));
}

inline std::uint32_t crc32_bitweise(const unsigned char *p, std::size_t n) {
    std::uint32_t c = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < n; ++i) {
        c ^= p[i];
        for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
    }
    return ~c;
}

// The last four bytes: the CRC-32 of all before them.
inline void setze_Pruefsumme(std::vector<unsigned char> &b) {
    setze_u32(b, b.size() - 4, crc32_bitweise(b.data(), b.size() - 4));
}

#endif
