/*
 * Tells whether a byte stream is well-formed in its encoding, taking it in chunks that may be cut
 * anywhere. UTF-8 runs through a small state machine, UTF-16 and UTF-32 are checked code unit by
 * code unit, and other encodings go through an ICU converter that stops at bad input. Whatever a
 * chunk leaves open is kept in members for the next Add, and Finish decides whether the input
 * ended inside a character. A failure found by Add sticks: later calls return false without
 * looking at more bytes.
 */
#include "Support/WellFormedTextChecker.h"

#include "Support/EncodingInfo.h"
#include "Support/ICUUtils.h"

#include <unicode/ucnv.h>
#include <unicode/ucnv_err.h>

namespace Varav
{
namespace Support
{

namespace
{

bool IsUtf16(EncodingType in_encoding)
{
    return (ENC_UTF16_LE == in_encoding) || (ENC_UTF16_BE == in_encoding);
}

bool IsUtf32(EncodingType in_encoding)
{
    return (ENC_UTF32_LE == in_encoding) || (ENC_UTF32_BE == in_encoding);
}

} // namespace

WellFormedTextChecker::WellFormedTextChecker(EncodingType in_encoding) : m_encoding(in_encoding)
{
    if (IsUtf16(in_encoding) || IsUtf32(in_encoding))
    {
        m_unitSize = static_cast<size_t>(EncodingInfo::GetNumBytesInCodeUnit(in_encoding));
        return;
    }
    if (ENC_UTF8 == in_encoding)
    {
        return;
    }
    m_converter = ICUUtils::OpenConverter(in_encoding);
    // ICU's default replaces what it cannot read; stopping there is what tells it apart.
    UErrorCode status = U_ZERO_ERROR;
    ucnv_setToUCallBack(m_converter, UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    if (U_FAILURE(status))
    {
        // The destructor does not run for an object whose constructor throws, so the converter has
        // to be closed here.
        ucnv_close(m_converter);
        ICUUtils::ThrowError("ICUConvErrNotRecog");
    }
}

WellFormedTextChecker::~WellFormedTextChecker()
{
    if (nullptr != m_converter)
    {
        ucnv_close(m_converter);
    }
}

// One-shot form for a text that is complete. Finish is needed as well, since Add accepts a text
// that stops in the middle of a character.
bool WellFormedTextChecker::IsWellFormed(EncodingType in_encoding, const unsigned char* in_bytes,
                                         size_t in_length)
{
    WellFormedTextChecker checker(in_encoding);
    return checker.Add(in_bytes, in_length) && checker.Finish();
}

bool WellFormedTextChecker::Add(const unsigned char* in_bytes, size_t in_length)
{
    if (m_isFailed || (0 == in_length))
    {
        return !m_isFailed;
    }
    if (nullptr != m_converter)
    {
        // The false flag says that more may follow, so a sequence cut at the end of the chunk
        // stays in the converter and is no error yet.
        m_isFailed = !AddThroughIcu(in_bytes, in_length, false);
    }
    else if (ENC_UTF8 == m_encoding)
    {
        m_isFailed = !AddUtf8(in_bytes, in_length);
    }
    else
    {
        m_isFailed = !AddUnits(in_bytes, in_length);
    }
    return !m_isFailed;
}

bool WellFormedTextChecker::Finish()
{
    if (m_isFailed)
    {
        return false;
    }
    if (nullptr != m_converter)
    {
        // The end of the input: a sequence begun and not ended is refused.
        m_isFailed = !AddThroughIcu(nullptr, 0, true);
        ucnv_resetToUnicode(m_converter);
        return !m_isFailed;
    }
    // Nothing may be left open: no missing UTF-8 bytes, no part of a code unit, no high surrogate.
    // UTF-8 input ending in E2 82 still has m_needed at 1 and is refused.
    return (0 == m_needed) && (0 == m_partialLength) && !m_isHighSurrogatePending;
}

bool WellFormedTextChecker::AddUtf8(const unsigned char* in_bytes, size_t in_length)
{
    for (size_t i = 0; i < in_length; ++i)
    {
        const unsigned char byte = in_bytes[i];
        if (0 != m_needed)
        {
            if ((byte < m_lowest) || (byte > m_highest))
            {
                return false;
            }
            --m_needed;
            // Only the first continuation byte has a narrowed range; the ones after it may be
            // anything from 80 to BF.
            m_lowest = 0x80;
            m_highest = 0xBF;
            continue;
        }
        // The lead byte: how many continuation bytes follow, and the range of the first one
        // that leaves out overlong forms, surrogates and values past U+10FFFF.
        if (byte < 0x80)
        {
            continue;
        }
        if ((byte >= 0xC2) && (byte <= 0xDF))
        {
            // Sets no range of its own: it relies on 80 to BF, which each accepted continuation
            // byte puts back.
            m_needed = 1;
        }
        else if ((byte >= 0xE0) && (byte <= 0xEF))
        {
            m_needed = 2;
            // E0 followed by 80 to 9F would spell a value below U+0800, which fits in two bytes.
            // ED A0 80 would be the surrogate D800, hence the upper limit 9F after ED.
            m_lowest = (0xE0 == byte) ? 0xA0 : 0x80;
            m_highest = (0xED == byte) ? 0x9F : 0xBF;
        }
        else if ((byte >= 0xF0) && (byte <= 0xF4))
        {
            m_needed = 3;
            m_lowest = (0xF0 == byte) ? 0x90 : 0x80;
            // F4 90 80 80 would be 0x110000, just past the last code point.
            m_highest = (0xF4 == byte) ? 0x8F : 0xBF;
        }
        else
        {
            // Left over are 80 to C1 and F5 to FF: a continuation byte without a lead, or a lead
            // that no well-formed sequence has.
            return false;
        }
    }
    return true;
}

bool WellFormedTextChecker::AddUnit(const unsigned char* in_unit)
{
    uint32_t unit = 0;
    const bool isLittleEndian = (ENC_UTF16_LE == m_encoding) || (ENC_UTF32_LE == m_encoding);
    for (size_t i = 0; i < m_unitSize; ++i)
    {
        // Goes from the most significant byte to the least: the little-endian bytes 3D D8 are read
        // as D8, then 3D, and give 0xD83D.
        const size_t at = isLittleEndian ? (m_unitSize - 1 - i) : i;
        unit = (unit << 8) | in_unit[at];
    }
    const bool isHigh = (unit >= 0xD800) && (unit <= 0xDBFF);
    const bool isLow = (unit >= 0xDC00) && (unit <= 0xDFFF);
    if (4 == m_unitSize)
    {
        return !isHigh && !isLow && (unit <= 0x10FFFF);
    }
    if (m_isHighSurrogatePending != isLow)
    {
        // A low surrogate without its high one, or a high one not followed by its low one.
        return false;
    }
    // For the pair D83D DE00 the first unit sets the flag, and the second passes the test above
    // and clears it.
    m_isHighSurrogatePending = isHigh;
    return true;
}

bool WellFormedTextChecker::AddUnits(const unsigned char* in_bytes, size_t in_length)
{
    size_t i = 0;
    // First completes the unit that the last chunk cut. With UTF-16 chunks of 5 and 3 bytes, the
    // first leaves one byte over; the second completes that unit with its first byte and then
    // holds one whole unit.
    while ((0 != m_partialLength) && (i < in_length))
    {
        m_partial[m_partialLength++] = in_bytes[i++];
        if (m_unitSize == m_partialLength)
        {
            m_partialLength = 0;
            if (!AddUnit(m_partial))
            {
                return false;
            }
        }
    }
    for (; i + m_unitSize <= in_length; i += m_unitSize)
    {
        if (!AddUnit(in_bytes + i))
        {
            return false;
        }
    }
    for (; i < in_length; ++i)
    {
        m_partial[m_partialLength++] = in_bytes[i];
    }
    return true;
}

bool WellFormedTextChecker::AddThroughIcu(const unsigned char* in_bytes, size_t in_length, bool in_isEnd)
{
    const char* source = (nullptr == in_bytes) ? "" : reinterpret_cast<const char*>(in_bytes);
    const char* const end = source + in_length;
    UChar scratch[512];
    for (;;)
    {
        // The converted text is of no interest, only the status is, so each round overwrites the
        // scratch buffer from its start.
        UChar* target = scratch;
        UErrorCode status = U_ZERO_ERROR;
        ucnv_toUnicode(m_converter, &target, scratch + (sizeof(scratch) / sizeof(scratch[0])), &source, end,
                       nullptr, in_isEnd, &status);
        // Only the scratch buffer is full. ICU has moved source forward, so the next round goes on
        // from there.
        if (U_BUFFER_OVERFLOW_ERROR == status)
        {
            continue;
        }
        return U_SUCCESS(status);
    }
}

} // namespace Support
} // namespace Varav
