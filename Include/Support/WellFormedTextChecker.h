// Tells whether text is well formed in its encoding as its bytes arrive, in pieces free to end
// inside a character or a code unit: an application's text is refused rather than stored changed.
// UTF-8 takes the shortest form of scalar values only (no stray continuation bytes, overlong
// forms, surrogates or values past U+10FFFF); UTF-16 pairs every surrogate; UTF-32 holds scalar
// values; every other encoding is read by ICU, which stops at an illegal or unassigned sequence.
#ifndef VARAV_SUPPORT_WELLFORMEDTEXTCHECKER_H
#define VARAV_SUPPORT_WELLFORMEDTEXTCHECKER_H

#include "Support/EncodingType.h"

#include <cstddef>
#include <cstdint>

struct UConverter;

namespace Varav
{
namespace Support
{

class WellFormedTextChecker
{
public:
    explicit WellFormedTextChecker(EncodingType in_encoding);
    ~WellFormedTextChecker();

    // Reads the bytes after those before: false once they cannot be the start of well-formed
    // text (and for every call after).
    bool Add(const unsigned char* in_bytes, size_t in_length);

    // True when the bytes read so far are well-formed text, ending on a whole character.
    bool Finish();

    // Whole text at once.
    static bool IsWellFormed(EncodingType in_encoding, const unsigned char* in_bytes, size_t in_length);

    WellFormedTextChecker(const WellFormedTextChecker&) = delete;
    WellFormedTextChecker& operator=(const WellFormedTextChecker&) = delete;

private:
    bool AddUtf8(const unsigned char* in_bytes, size_t in_length);
    bool AddUnits(const unsigned char* in_bytes, size_t in_length);
    // One whole UTF-16 or UTF-32 code unit.
    bool AddUnit(const unsigned char* in_unit);
    bool AddThroughIcu(const unsigned char* in_bytes, size_t in_length, bool in_isEnd);

    EncodingType m_encoding;
    bool m_isFailed = false;
    // UTF-8: the continuation bytes the character still needs, and the range of the next one.
    uint8_t m_needed = 0;
    uint8_t m_lowest = 0x80;
    uint8_t m_highest = 0xBF;
    // UTF-16 and UTF-32: the bytes of a unit begun, and a high surrogate that waits for its pair.
    size_t m_unitSize = 1;
    unsigned char m_partial[4] = {0, 0, 0, 0};
    size_t m_partialLength = 0;
    bool m_isHighSurrogatePending = false;
    // Every other encoding.
    UConverter* m_converter = nullptr;
};

} // namespace Support
} // namespace Varav

#endif
