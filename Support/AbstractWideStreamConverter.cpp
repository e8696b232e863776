/*
 * Holds the state of a conversion between two encodings that may be spread over several target
 * buffers. SetSource starts a value, SetTarget supplies a buffer, and Convert runs the derived
 * class's DoConvert or DoConvertWithNul, which work on the shared positions and flags. While
 * HasTargetDataLeft is true, the caller can set another target and call Convert again.
 */
#include "Support/AbstractWideStreamConverter.h"

#include "Support/EncodingInfo.h"
#include "Support/ErrorException.h"
#include "Support/ICUUtils.h"
#include "Support/SupportError.h"
#include "Support/WideStringConverter.h"
#include "Support/varav_wstring.h"

#include <sql.h>

namespace Varav
{
namespace Support
{

namespace
{

[[noreturn]] void ThrowInvalidLength()
{
    throw ErrorException(DIAG_INVALID_STR_OR_BUFFER_LEN, SUPPORT_COMPONENT_ID,
                         varav_wstring("InvalidStrOrBuffLen"), -1, -1);
}

} // namespace

// Starts with the source marked as used up, so Convert does no work until SetSource has been
// called.
AbstractWideStreamConverter::AbstractWideStreamConverter(EncodingType in_sourceEncoding,
                                                         EncodingType in_targetEncoding,
                                                         bool in_isNulTerminated)
    : m_sourceEncoding(in_sourceEncoding), m_targetEncoding(in_targetEncoding),
      m_isNulTerminated(in_isNulTerminated), m_isSourceUsedUp(true), m_isTargetFull(false),
      m_isDataLeft(false), m_sourceStart(nullptr), m_sourcePos(nullptr), m_sourceLength(0),
      m_targetStart(nullptr), m_targetPos(nullptr), m_targetLength(0), m_bytesWritten(0), m_unitSize(0),
      m_codePointSize(0)
{
    ICUUtils::CheckEncoding(in_sourceEncoding);
    ICUUtils::CheckEncoding(in_targetEncoding);
    m_unitSize = static_cast<uint8_t>(EncodingInfo::GetNumBytesInCodeUnit(in_targetEncoding));
    // The most bytes one code point can take in the target: for UTF-16, 2 bytes per unit times 2
    // units gives 4.
    m_codePointSize =
        static_cast<uint8_t>(m_unitSize * EncodingInfo::GetMaxCodeUnitsInCodePoint(in_targetEncoding));
}

// SQL_NTS asks for the length to be measured up to the terminator, with null counting as empty;
// other negative lengths are refused. The bytes are not copied, so they must stay in place until
// the conversion is done.
void AbstractWideStreamConverter::SetSource(const unsigned char* in_source, int in_length)
{
    if (SQL_NTS == in_length)
    {
        in_length = (nullptr == in_source)
                        ? 0
                        : WideStringConverter::MeasureNulTerminated(in_source, m_sourceEncoding);
    }
    else if (in_length < 0)
    {
        ThrowInvalidLength();
    }
    m_sourceStart = in_source;
    m_sourcePos = in_source;
    m_sourceLength = in_length;
    m_isSourceUsedUp = false;
    OnSourceSet();
}

// Resets the target side alone. The source position stays, which lets a long value continue in the
// next buffer.
void AbstractWideStreamConverter::SetTarget(unsigned char* out_target, int in_length)
{
    if (in_length < 0)
    {
        ThrowInvalidLength();
    }
    m_targetStart = out_target;
    m_targetPos = out_target;
    m_targetLength = in_length;
    m_bytesWritten = 0;
    m_isTargetFull = false;
}

bool AbstractWideStreamConverter::CanConvert(EncodingType in_sourceEncoding, EncodingType in_targetEncoding)
{
    return (in_sourceEncoding == m_sourceEncoding) && (in_targetEncoding == m_targetEncoding);
}

// A full target returns its byte count. If the source runs out first, the result is -1 unless
// in_isReturnWritten asks for the count, so -1 means the buffer has room for another source.
int AbstractWideStreamConverter::Convert(bool in_isReturnWritten)
{
    if (m_isTargetFull)
    {
        return m_bytesWritten;
    }
    if (!m_isSourceUsedUp || m_isDataLeft)
    {
        if (m_isNulTerminated)
        {
            DoConvertWithNul();
        }
        else
        {
            DoConvert();
        }
        if (m_isTargetFull)
        {
            return m_bytesWritten;
        }
    }
    return in_isReturnWritten ? m_bytesWritten : -1;
}

bool AbstractWideStreamConverter::HasTargetDataLeft()
{
    return !m_isSourceUsedUp || m_isDataLeft;
}

void AbstractWideStreamConverter::ReInitialize()
{
    m_isDataLeft = false;
    // A source that was not used up is dropped with the rest of the old value.
    m_isSourceUsedUp = true;
}

} // namespace Support
} // namespace Varav
