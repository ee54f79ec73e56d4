#include "pruefsumme.h"

namespace {

struct Tafel {
    std::uint32_t wert[256];
};

// Made by the compiler: a constant, so no thread ever sees it half filled.
constexpr Tafel form_Tafel() {
    Tafel t{};
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t c = i;
        for (int b = 0; b < 8; ++b) c = (c & 1u) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        t.wert[i] = c;
    }
    return t;
}

constexpr Tafel Crc_Tafel = form_Tafel();

}  // namespace

std::uint32_t form_Pruefsumme(const unsigned char *bytes, std::size_t count) {
    std::uint32_t c = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < count; ++i) c = Crc_Tafel.wert[(c ^ bytes[i]) & 0xFFu] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}
