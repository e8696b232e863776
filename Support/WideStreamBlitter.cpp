#include "Support/WideStreamBlitter.h"

#include "Support/ICUUtils.h"
#include "Support/SupportException.h"

#include <cstring>

namespace Varav
{
namespace Support
{

WideStreamBlitter::WideStreamBlitter(EncodingType in_sourceEncoding, EncodingType in_targetEncoding,
                                     bool in_isNulTerminated)
    : AbstractWideStreamConverter(in_sourceEncoding, in_targetEncoding, in_isNulTerminated)
{
}

void WideStreamBlitter::CopyUpTo(int64_t in_maxBytes)
{
    const int64_t remaining = GetSourceEnd() - m_sourcePos;
    if (remaining < 0)
    {
        ICUUtils::ThrowError("InvalidBuffPos");
    }
    int64_t count = remaining;
    if (remaining > in_maxBytes)
    {
        count = m_isNulTerminated ? BackOffToCharacter(in_maxBytes) : in_maxBytes;
        m_isTargetFull = true;
        m_isDataLeft = true;
    }
    else
    {
        m_isSourceUsedUp = true;
        m_isTargetFull = (remaining == in_maxBytes);
        m_isDataLeft = false;
        m_tailBytes = (m_tailBytes > remaining) ? m_tailBytes - remaining : 0;
    }
    if (0 < count)
    {
        std::memcpy(m_targetPos, m_sourcePos, static_cast<size_t>(count));
    }
    m_sourcePos += count;
    m_targetPos += count;
    m_bytesWritten += static_cast<int>(count);
}

namespace
{

bool IsContinuation(unsigned char in_byte)
{
    return 0x80 == (in_byte & 0xC0);
}

// Bytes of the UTF-8 character that in_lead opens; 0 when it opens none.
int64_t Utf8SequenceLength(unsigned char in_lead)
{
    if (0xC2 <= in_lead && in_lead <= 0xDF)
    {
        return 2;
    }
    if (0xE0 <= in_lead && in_lead <= 0xEF)
    {
        return 3;
    }
    if (0xF0 <= in_lead && in_lead <= 0xF4)
    {
        return 4;
    }
    return 0;
}

// The cut at in_count moved back to the start of the character it falls in. Each chunk starts
// on a character, so a cut inside anything but one whole character means the source is not
// UTF-8: that is refused, since backing off past it would copy nothing, call after call.
int64_t BackOffUtf8(const unsigned char* in_source, int64_t in_count)
{
    if (!IsContinuation(in_source[in_count]))
    {
        return in_count;
    }
    int64_t lead = in_count - 1;
    while ((0 <= lead) && (in_count - lead <= 3) && IsContinuation(in_source[lead]))
    {
        --lead;
    }
    if ((0 > lead) || IsContinuation(in_source[lead]) ||
        (lead + Utf8SequenceLength(in_source[lead]) <= in_count))
    {
        throw SupportException(SupportError(SI_ERR_INVALID_CHAR_VAL_FOR_CAST));
    }
    return lead;
}

} // namespace

void WideStreamBlitter::ReInitialize()
{
    AbstractWideStreamConverter::ReInitialize();
    m_tailBytes = 0;
}

int64_t WideStreamBlitter::BackOffToCharacter(int64_t in_maxBytes)
{
    // A terminated UTF-8 chunk is read as text on its own, so it does not end inside a character
    // unless not even one fits: then it takes the code units that fit, and the next chunk
    // the rest of the character. A chunk of wider units is read a code unit at a time and takes
    // every unit that fits, a UTF-16 pair cut between two chunks.
    const int64_t units = in_maxBytes - (in_maxBytes % m_unitSize);
    if (ENC_UTF8 != m_sourceEncoding)
    {
        return units;
    }
    const unsigned char* source = m_sourcePos;
    if (m_tailBytes >= units)
    {
        m_tailBytes -= units;
        return units;
    }
    const int64_t count = m_tailBytes + BackOffUtf8(source + m_tailBytes, units - m_tailBytes);
    if (0 == count)
    {
        m_tailBytes = Utf8SequenceLength(source[0]) - units;
        return units;
    }
    m_tailBytes = 0;
    return count;
}

void WideStreamBlitter::DoConvert()
{
    const int64_t room = GetTargetEnd() - m_targetPos;
    if (room < 0)
    {
        ICUUtils::ThrowError("InvalidBuffPos");
    }
    CopyUpTo(room);
}

void WideStreamBlitter::DoConvertWithNul()
{
    const int64_t room = GetTargetEnd() - m_targetPos;
    if (room < 0)
    {
        ICUUtils::ThrowError("InvalidBuffPos");
    }
    if (room < m_unitSize)
    {
        // No room even for the terminator: nothing is written.
        m_isTargetFull = true;
        m_isDataLeft = true;
        return;
    }
    CopyUpTo(room - m_unitSize);
    std::memset(m_targetPos, 0, m_unitSize);
}

} // namespace Support
} // namespace Varav
