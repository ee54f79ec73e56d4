// CRC-32 (the polynomial of zlib, PNG and Ethernet, reflected 0xEDB88320),
// for the integrity of a saved run.
#ifndef KAVREX_NUMERIK_PRUEFSUMME_H
#define KAVREX_NUMERIK_PRUEFSUMME_H

#include <cstddef>
#include <cstdint>

// The CRC-32 of bytes[0..count-1]; form_Pruefsumme("123456789", 9) is
// 0xCBF43926.
std::uint32_t form_Pruefsumme(const unsigned char *bytes, std::size_t count);

#endif
