// Counts the characters of a parameter's text as its bytes arrive, in pieces free to end inside
// a character or a code unit: a declared length counts characters, which in a Unicode encoding
// take a varying number of bytes. Text in any other encoding counts its bytes.
#ifndef VARAV_ODBC_TEXTCHARACTERCOUNTER_H
#define VARAV_ODBC_TEXTCHARACTERCOUNTER_H

#include "Support/EncodingType.h"

#include <cstddef>
#include <cstdint>

namespace Varav
{
namespace ODBC
{

class TextCharacterCounter
{
public:
    explicit TextCharacterCounter(Support::EncodingType in_encoding);

    // The most bytes in_characters characters may take in the encoding.
    static uint64_t GetMaxBytes(Support::EncodingType in_encoding, uint64_t in_characters);

    // Counts the characters that the bytes complete or begin.
    void Add(const unsigned char* in_bytes, size_t in_length);

    uint64_t GetCount() const { return m_count; }

private:
    // Counts one whole code unit of UTF-16 or UTF-32.
    void AddUnit(const unsigned char* in_unit);

    Support::EncodingType m_encoding;
    size_t m_unitSize;
    uint64_t m_count = 0;
    // The first bytes of a code unit whose last bytes are still to come.
    unsigned char m_partial[4] = {0, 0, 0, 0};
    size_t m_partialLength = 0;
};

} // namespace ODBC
} // namespace Varav

#endif
