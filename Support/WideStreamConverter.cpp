#include "Support/WideStreamConverter.h"

#include "Support/ICUUtils.h"

#include <algorithm>
#include <cstring>

namespace Varav
{
namespace Support
{

WideStreamConverter::WideStreamConverter(EncodingType in_sourceEncoding, EncodingType in_targetEncoding,
                                         bool in_isNulTerminated)
    : AbstractWideStreamConverter(in_sourceEncoding, in_targetEncoding, in_isNulTerminated),
      m_sourceConverter(nullptr), m_targetConverter(nullptr), m_intermediatePos(m_intermediate),
      m_intermediateEnd(m_intermediate), m_heldCount(0), m_maxCodePointBytes(0)
{
    m_sourceConverter = ICUUtils::OpenConverter(in_sourceEncoding);
    try
    {
        m_targetConverter = ICUUtils::OpenConverter(in_targetEncoding);
    }
    catch (...)
    {
        ucnv_close(m_sourceConverter);
        throw;
    }
    // A supplementary character is two UTF-16 units, each of which may cost ICU's maximum.
    m_maxCodePointBytes = std::min<int>(
        MAX_HELD_BYTES, std::max<int>(m_codePointSize, 2 * ucnv_getMaxCharSize(m_targetConverter)));
    std::memset(m_heldBytes, 0, sizeof(m_heldBytes));
}

WideStreamConverter::~WideStreamConverter()
{
    ucnv_close(m_sourceConverter);
    ucnv_close(m_targetConverter);
}

void WideStreamConverter::OnSourceSet()
{
    FillIntermediate();
}

void WideStreamConverter::FillIntermediate()
{
    UChar* target = m_intermediate;
    const char* source = reinterpret_cast<const char*>(m_sourcePos);
    UErrorCode status = U_ZERO_ERROR;
    // The end-of-input flag stays off: a sequence cut at the end of this chunk is completed by
    // the next one.
    ucnv_toUnicode(m_sourceConverter, &target, m_intermediate + (INTERMEDIATE_UNITS - 1), &source,
                   reinterpret_cast<const char*>(GetSourceEnd()), nullptr, false, &status);
    m_sourcePos = reinterpret_cast<const unsigned char*>(source);
    m_intermediatePos = m_intermediate;
    m_intermediateEnd = target;
    m_isDataLeft = true;
    if (U_ZERO_ERROR == status)
    {
        m_isSourceUsedUp = true;
    }
    else if (U_BUFFER_OVERFLOW_ERROR != status)
    {
        ICUUtils::ThrowError("ICUConvErrNotRecog");
    }
}

bool WideStreamConverter::ConvertToLimit(unsigned char* in_limit)
{
    for (;;)
    {
        char* target = reinterpret_cast<char*>(m_targetPos);
        UErrorCode status = U_ZERO_ERROR;
        ucnv_fromUnicode(m_targetConverter, &target, reinterpret_cast<char*>(in_limit), &m_intermediatePos,
                         m_intermediateEnd, nullptr, false, &status);
        m_bytesWritten += static_cast<int>(reinterpret_cast<unsigned char*>(target) - m_targetPos);
        m_targetPos = reinterpret_cast<unsigned char*>(target);
        if (U_BUFFER_OVERFLOW_ERROR == status)
        {
            return true;
        }
        if (U_ZERO_ERROR != status)
        {
            ICUUtils::ThrowError("ICUConvErrNotRecog");
        }
        if (m_intermediatePos < m_intermediateEnd)
        {
            return true;
        }
        if (m_isSourceUsedUp)
        {
            return false;
        }
        FillIntermediate();
    }
}

void WideStreamConverter::FillUpTo(unsigned char* in_limit)
{
    if (ConvertToLimit(in_limit))
    {
        m_isDataLeft = true;
        m_isTargetFull = true;
    }
    else
    {
        m_isDataLeft = false;
        m_isTargetFull = (m_targetPos == in_limit);
    }
}

void WideStreamConverter::DoConvert()
{
    FillUpTo(GetTargetEnd());
}

void WideStreamConverter::DoConvertWithNul()
{
    if (m_targetLength < m_unitSize)
    {
        m_isTargetFull = true;
        m_isDataLeft = true;
        return;
    }
    if (1 < m_unitSize)
    {
        // A wide target is read a code unit at a time (an application takes a cut piece as its
        // whole buffer less the terminator): it is filled up to its last unit, and a character
        // of two UTF-16 units that does not fit is cut between them, its second unit opening
        // the next target.
        FillUpTo(m_targetStart + (m_targetLength / m_unitSize - 1) * m_unitSize);
    }
    else if (WriteHeldBytes())
    {
        const int64_t margin = m_maxCodePointBytes + m_unitSize;
        bool finish = true;
        if (GetTargetEnd() - m_targetPos > margin)
        {
            finish = ConvertToLimit(GetTargetEnd() - margin);
        }
        if (finish)
        {
            FinishTarget();
        }
        else
        {
            m_isTargetFull = false;
            m_isDataLeft = false;
        }
    }
    // Even a target that took nothing this time ends with a terminator, so that the
    // application never reads an unterminated buffer.
    std::memset(m_targetPos, 0, m_unitSize);
}

bool WideStreamConverter::WriteHeldBytes()
{
    if (0 == m_heldCount)
    {
        return true;
    }
    unsigned char* const limit = GetTargetEnd() - m_unitSize;
    if (limit - m_targetPos < m_heldCount)
    {
        WriteUnitsOfHeld();
        m_isTargetFull = true;
        m_isDataLeft = true;
        return false;
    }
    unsigned char* const entry = m_targetPos;
    std::memcpy(m_targetPos, m_heldBytes, m_heldCount);
    m_targetPos += m_heldCount;
    m_bytesWritten += m_heldCount;
    std::memset(m_heldBytes, 0, sizeof(m_heldBytes));
    m_heldCount = 0;

    // The rest of the code point that the converter still holds.
    char* target = reinterpret_cast<char*>(m_targetPos);
    const UChar* source = m_intermediatePos;
    UErrorCode status = U_ZERO_ERROR;
    ucnv_fromUnicode(m_targetConverter, &target, reinterpret_cast<char*>(limit), &source, source, nullptr,
                     false, &status);
    m_bytesWritten += static_cast<int>(reinterpret_cast<unsigned char*>(target) - m_targetPos);
    m_targetPos = reinterpret_cast<unsigned char*>(target);
    if (U_ZERO_ERROR == status)
    {
        return true;
    }
    if (U_BUFFER_OVERFLOW_ERROR != status)
    {
        ICUUtils::ThrowError("ICUConvErrNotRecog");
    }
    TakeBack(entry);
    WriteUnitsOfHeld();
    m_isTargetFull = true;
    m_isDataLeft = true;
    return false;
}

void WideStreamConverter::TakeBack(unsigned char* in_entry)
{
    const int64_t count = m_targetPos - in_entry;
    if (count > m_maxCodePointBytes)
    {
        ICUUtils::ThrowError("InvalidNumCodePtInBuffer");
    }
    std::memcpy(m_heldBytes, in_entry, static_cast<size_t>(count));
    m_heldCount = static_cast<uint8_t>(count);
    std::memset(in_entry, 0, static_cast<size_t>(count));
    m_bytesWritten -= static_cast<int>(count);
    m_targetPos = in_entry;
}

void WideStreamConverter::WriteUnitsOfHeld()
{
    if (m_targetPos != m_targetStart)
    {
        return;
    }
    const int64_t room = (GetTargetEnd() - m_unitSize) - m_targetPos;
    const int64_t count = std::min<int64_t>(m_heldCount, room - (room % m_unitSize));
    if (count <= 0)
    {
        return;
    }
    const size_t rest = static_cast<size_t>(m_heldCount - count);
    std::memcpy(m_targetPos, m_heldBytes, static_cast<size_t>(count));
    std::memmove(m_heldBytes, m_heldBytes + count, rest);
    std::memset(m_heldBytes + rest, 0, static_cast<size_t>(count));
    m_heldCount = static_cast<uint8_t>(rest);
    m_targetPos += count;
    m_bytesWritten += static_cast<int>(count);
}

void WideStreamConverter::FinishTarget()
{
    // Whole code points, one UTF-16 unit per call, up to the room left for the terminator.
    char* const limit = reinterpret_cast<char*>(GetTargetEnd() - m_unitSize);
    bool isFirst = true;
    for (;;)
    {
        unsigned char* const entry = m_targetPos;
        char* target = reinterpret_cast<char*>(m_targetPos);
        const UChar* next = m_intermediatePos;
        if (!isFirst && (next < m_intermediateEnd))
        {
            ++next;
        }
        isFirst = false;
        UErrorCode status = U_ZERO_ERROR;
        ucnv_fromUnicode(m_targetConverter, &target, limit, &m_intermediatePos, next, nullptr, false,
                         &status);
        m_bytesWritten += static_cast<int>(reinterpret_cast<unsigned char*>(target) - m_targetPos);
        m_targetPos = reinterpret_cast<unsigned char*>(target);
        if (U_BUFFER_OVERFLOW_ERROR == status)
        {
            TakeBack(entry);
            WriteUnitsOfHeld();
            m_isTargetFull = true;
            m_isDataLeft = true;
            return;
        }
        if (U_ZERO_ERROR != status)
        {
            ICUUtils::ThrowError("ICUConvErrNotRecog");
        }
        if (m_intermediatePos < m_intermediateEnd)
        {
            continue;
        }
        if (!m_isSourceUsedUp)
        {
            FillIntermediate();
            continue;
        }
        m_isDataLeft = false;
        m_isTargetFull = (reinterpret_cast<char*>(m_targetPos) == limit);
        return;
    }
}

void WideStreamConverter::ReInitialize()
{
    AbstractWideStreamConverter::ReInitialize();
    m_heldCount = 0;
    std::memset(m_heldBytes, 0, sizeof(m_heldBytes));
    // Both converters may still hold bytes of a character of the old value (a sequence cut at
    // the end of its last chunk, a leading surrogate); none of it belongs to the next value.
    ucnv_reset(m_sourceConverter);
    ucnv_reset(m_targetConverter);
    m_intermediatePos = m_intermediate;
    m_intermediateEnd = m_intermediate;
}

} // namespace Support
} // namespace Varav
