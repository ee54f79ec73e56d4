// The CRC-32 of a saved run: the standard check value, and the eight-byte
// steps against a bitwise CRC at every length and alignment around them.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "hilfen/sicherungsdaten.h"
#include "numerik/daten/pruefsumme.h"

TEST(Pruefsumme, GivesTheStandardCheckValue) {
    const unsigned char text[] = "123456789";
    EXPECT_EQ(form_Pruefsumme(text, 9), 0xCBF43926u);
    EXPECT_EQ(form_Pruefsumme(text, 0), 0u);
}

TEST(Pruefsumme, AgreesWithTheBitwiseCrcAtEveryLengthAndOffset) {
    std::mt19937 zufall(2026);
    std::vector<unsigned char> b(300);
    for (unsigned char &c : b) c = static_cast<unsigned char>(zufall());
    for (std::size_t anfang = 0; anfang < 8; ++anfang)
        for (std::size_t laenge = 0; anfang + laenge <= b.size(); ++laenge)
            ASSERT_EQ(form_Pruefsumme(b.data() + anfang, laenge), crc32_bitweise(b.data() + anfang, laenge))
                << "offset " << anfang << ", length " << laenge;
}
