/*
 * Counts the characters in encoded text that arrives in pieces of any length, and bounds the bytes
 * a number of characters can take. Add splits its input into code units and passes UTF-16 and
 * UTF-32 units to AddUnit, while one-byte encodings are counted in place. A unit cut off at the
 * end of one call is kept and completed by the next, so pieces must be added in text order.
 */
#include "ODBC/TextCharacterCounter.h"

#include "Support/EncodingInfo.h"

namespace Varav
{
namespace ODBC
{

namespace
{

bool IsUnicode(Support::EncodingType in_encoding)
{
    return (Support::ENC_UTF8 == in_encoding) || (Support::ENC_UTF16_LE == in_encoding) ||
           (Support::ENC_UTF16_BE == in_encoding) || (Support::ENC_UTF32_LE == in_encoding) ||
           (Support::ENC_UTF32_BE == in_encoding);
}

} // namespace

// The unit size is 1 for UTF-8 and for every encoding outside Unicode, so Add treats both
// bytewise.
TextCharacterCounter::TextCharacterCounter(Support::EncodingType in_encoding)
    : m_encoding(in_encoding),
      m_unitSize(IsUnicode(in_encoding) && (Support::ENC_UTF8 != in_encoding)
                     ? static_cast<size_t>(Support::EncodingInfo::GetNumBytesInCodeUnit(in_encoding))
                     : 1)
{
}

// The worst case: ten UTF-16 characters may need two units of two bytes each, so the result is 40.
uint64_t TextCharacterCounter::GetMaxBytes(Support::EncodingType in_encoding, uint64_t in_characters)
{
    const int units =
        IsUnicode(in_encoding) ? Support::EncodingInfo::GetMaxCodeUnitsInCodePoint(in_encoding) : 1;
    const int unitSize = Support::EncodingInfo::GetNumBytesInCodeUnit(in_encoding);
    return in_characters * static_cast<uint64_t>(units) * static_cast<uint64_t>(unitSize);
}

void TextCharacterCounter::AddUnit(const unsigned char* in_unit)
{
    if (4 == m_unitSize)
    {
        ++m_count;
        return;
    }
    // Building the unit from single bytes makes the result independent of the host's byte order
    // and of alignment. The little-endian bytes 3D D8 00 DE give 0xD83D, which counts one, and
    // 0xDE00, which counts none.
    const uint16_t unit = (Support::ENC_UTF16_LE == m_encoding)
                              ? static_cast<uint16_t>(in_unit[0] | (in_unit[1] << 8))
                              : static_cast<uint16_t>((in_unit[0] << 8) | in_unit[1]);
    // A low surrogate ends the character its high surrogate began.
    m_count += ((unit >= 0xDC00) && (unit <= 0xDFFF)) ? 0 : 1;
}

void TextCharacterCounter::Add(const unsigned char* in_bytes, size_t in_length)
{
    if (1 == m_unitSize)
    {
        if (Support::ENC_UTF8 != m_encoding)
        {
            m_count += in_length;
            return;
        }
        // Each byte is judged alone, so a character split between calls needs no carrying over: E2
        // 82 AC adds one, wherever it is cut.
        for (size_t i = 0; i < in_length; ++i)
        {
            // Every byte but a continuation byte starts a character.
            m_count += (0x80 != (in_bytes[i] & 0xC0)) ? 1 : 0;
        }
        return;
    }
    size_t i = 0;
    // Finish the unit left over from the previous call before reading whole ones. With two-byte
    // units and two pieces of three bytes, the first call counts one unit and keeps a byte; the
    // second completes that unit here and then reads one more.
    while ((0 != m_partialLength) && (i < in_length))
    {
        m_partial[m_partialLength++] = in_bytes[i++];
        if (m_unitSize == m_partialLength)
        {
            AddUnit(m_partial);
            m_partialLength = 0;
        }
    }
    for (; i + m_unitSize <= in_length; i += m_unitSize)
    {
        AddUnit(in_bytes + i);
    }
    // Fewer than m_unitSize bytes remain, so the kept part never becomes a full unit here.
    for (; i < in_length; ++i)
    {
        m_partial[m_partialLength++] = in_bytes[i];
    }
}

} // namespace ODBC
} // namespace Varav
