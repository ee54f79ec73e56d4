#include "pruefsumme.h"

namespace {

// Eight tables: table j gives the CRC of a byte followed by j zero bytes,
// so that eight bytes are taken in one step ("slicing by eight").  The
// result is that of the byte-at-a-time loop, only about five times faster;
// a saved run of some megabytes spends most of its time here otherwise.
struct Tafeln {
    std::uint32_t wert[8][256];
};

// Made by the compiler: constant, so no thread ever sees them half filled.
constexpr Tafeln form_Tafeln() {
    Tafeln t{};
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t c = i;
        for (int b = 0; b < 8; ++b) c = (c & 1u) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        t.wert[0][i] = c;
    }
    for (int j = 1; j < 8; ++j)
        for (std::uint32_t i = 0; i < 256; ++i)
            t.wert[j][i] = (t.wert[j - 1][i] >> 8) ^ t.wert[0][t.wert[j - 1][i] & 0xFFu];
    return t;
}

constexpr Tafeln Crc = form_Tafeln();

std::uint32_t take_Byte(std::uint32_t c, unsigned char b) { return Crc.wert[0][(c ^ b) & 0xFFu] ^ (c >> 8); }

}  // namespace

std::uint32_t form_Pruefsumme(const unsigned char *bytes, std::size_t count) {
    std::uint32_t c = 0xFFFFFFFFu;
    std::size_t i = 0;
    for (; i + 8 <= count; i += 8) {
        const std::uint32_t a = c ^ (static_cast<std::uint32_t>(bytes[i]) | static_cast<std::uint32_t>(bytes[i + 1]) << 8 |
                                     static_cast<std::uint32_t>(bytes[i + 2]) << 16 |
                                     static_cast<std::uint32_t>(bytes[i + 3]) << 24);
        c = Crc.wert[7][a & 0xFFu] ^ Crc.wert[6][(a >> 8) & 0xFFu] ^ Crc.wert[5][(a >> 16) & 0xFFu] ^
            Crc.wert[4][a >> 24] ^ Crc.wert[3][bytes[i + 4]] ^ Crc.wert[2][bytes[i + 5]] ^
            Crc.wert[1][bytes[i + 6]] ^ Crc.wert[0][bytes[i + 7]];
    }
    for (; i < count; ++i) c = take_Byte(c, bytes[i]);
    return c ^ 0xFFFFFFFFu;
}
