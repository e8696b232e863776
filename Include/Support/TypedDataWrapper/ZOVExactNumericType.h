// The driver's exact decimal number: a two's complement integer of up to 16 words of 16 bits
// times a power of ten. The whole object is the register that the exact-numeric arithmetic
// (numarith.h) reads and writes field by field, so the fields stay public and in this order.
#ifndef VARAV_SUPPORT_TYPEDDATAWRAPPER_ZOVEXACTNUMERICTYPE_H
#define VARAV_SUPPORT_TYPEDDATAWRAPPER_ZOVEXACTNUMERICTYPE_H

#include <cstdint>

namespace Varav
{
namespace Support
{

class ZOVExactNumericType
{
public:
    // Number of 16-bit words the register can use.
    static const uint16_t MAX_WORDS = 16;

    // A valid zero: exponent 0, two words 0.
    ZOVExactNumericType();

    // Copies all four fields, every word included.
    ZOVExactNumericType(const ZOVExactNumericType& other);

    ZOVExactNumericType& operator=(const ZOVExactNumericType& other);

    // 0 while the value is valid; anything else marks it invalid.
    uint16_t m_status;

    // The value is the register integer times 10 to this power.
    int16_t m_exponent;

    // Words in use, 2 to 16; the top one is a pure sign word (0x0000 or 0xFFFF).
    uint16_t m_wordCount;

    // Two's complement integer, least significant word first.
    uint16_t m_words[MAX_WORDS];
};

} // namespace Support
} // namespace Varav

#endif
