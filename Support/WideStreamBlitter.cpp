#include "Support/WideStreamBlitter.h"

#include "Support/ICUUtils.h"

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
    }
    if (0 < count)
    {
        std::memcpy(m_targetPos, m_sourcePos, static_cast<size_t>(count));
    }
    m_sourcePos += count;
    m_targetPos += count;
    m_bytesWritten += static_cast<int>(count);
}

int64_t WideStreamBlitter::BackOffToCharacter(int64_t in_maxBytes) const
{
    // A terminated chunk is read as text on its own, so it must not end inside a character.
    int64_t count = in_maxBytes - (in_maxBytes % m_unitSize);
    const unsigned char* source = m_sourcePos;
    switch (m_sourceEncoding)
    {
    case ENC_UTF8:
        while ((0 < count) && (0x80 == (source[count] & 0xC0)))
        {
            --count;
        }
        break;
    case ENC_UTF16_LE:
        if ((2 <= count) && (0xD8 == (source[count - 1] & 0xFC)))
        {
            count -= 2;
        }
        break;
    case ENC_UTF16_BE:
        if ((2 <= count) && (0xD8 == (source[count - 2] & 0xFC)))
        {
            count -= 2;
        }
        break;
    default:
        break;
    }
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
