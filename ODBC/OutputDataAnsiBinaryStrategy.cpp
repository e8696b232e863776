#include "ODBC/OutputDataAnsiBinaryStrategy.h"

#include "ODBC/AppBuffer.h"
#include "ODBC/ODBCInternalException.h"
#include "ODBC/OutputDataMultipartConverter.h"
#include "ODBC/OutputDataSourceAdaptor.h"
#include "Support/EncodingInfo.h"
#include "Support/TypedDataWrapper/ConversionResult.h"
#include "Support/TypedDataWrapper/ConversionUtilities.h"
#include "Support/TypedDataWrapper/SqlCData.h"
#include "Support/TypedDataWrapper/SqlConverterFactory.h"
#include "Support/TypedDataWrapper/SqlData.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"
#include "Support/varav_wstring.h"

#include <sqlext.h>

#include <algorithm>
#include <cstring>

namespace Varav
{
namespace ODBC
{

OutputDataAnsiBinaryStrategy::OutputDataAnsiBinaryStrategy(OutputDataMultipartConverter& in_converter,
                                                           OutputDataSourceAdaptor& in_adaptor,
                                                           int16_t in_cType, bool in_isBound)
    : OutputDataMultipartStrategy(in_converter, in_adaptor, in_cType, true, in_isBound)
{
}

OutputDataAnsiBinaryStrategy::~OutputDataAnsiBinaryStrategy() {}

bool OutputDataAnsiBinaryStrategy::Convert(SQLLEN* out_length, SQLLEN* out_indicator)
{
    const int32_t bufferLength = GetBufferLength();
    uint8_t* const buffer = m_target->GetBuffer();
    const bool isTextTarget = (SQL_C_CHAR == m_cType) || (SQL_C_WCHAR == m_cType);
    const bool isHex = isTextTarget && m_adaptor.GetMetadata()->IsBinaryType();
    // The target bytes of one hexadecimal digit, and of each source byte.
    int32_t unit = 1;
    if (isHex && (SQL_C_WCHAR == m_cType))
    {
        unit = Support::EncodingInfo::GetNumBytesInCodeUnit(Support::varav_wstring::s_driverManagerEncoding);
    }
    const int32_t divisor = isHex ? (2 * unit) : 1;
    // Room for one digit beside the terminator.
    const bool hasDigitRoom = isHex && (nullptr != buffer) && (bufferLength >= 2 * unit);

    const int64_t callStart = m_sourceOffset;
    const bool wasLowDigitOwed = m_isLowDigitOwed;
    int32_t written = 0;
    if (m_isLowDigitOwed && hasDigitRoom)
    {
        // The byte cut between the last part and this one is finished first.
        WriteDigit(true, buffer);
        written = unit;
        ++m_sourceOffset;
        m_isLowDigitOwed = false;
    }
    // The most whole source bytes this call delivers.
    int32_t limit = bufferLength - written;
    if (isHex)
    {
        const int32_t room = bufferLength - written;
        limit = (room > unit) ? (room - unit) / divisor : 0;
    }

    Support::SqlCData scratch(m_cType);
    const int64_t loopStart = m_sourceOffset;
    // The end of the value, when a part reached it (-1 otherwise).
    int64_t knownEnd = -1;
    bool isPartTruncated = false;
    do
    {
        const int32_t wanted = limit - static_cast<int32_t>(m_sourceOffset - loopStart);
        const int64_t partOffset = m_sourceOffset;
        Support::SqlData* const part = m_adaptor.GetData(static_cast<int32_t>(partOffset), wanted);
        if (part->IsNull())
        {
            HandleNull(out_indicator);
            return false;
        }
        if (!m_adaptor.HasMoreData())
        {
            knownEnd = partOffset + part->GetLength();
        }
        // The room is what this call has not written yet: each call has the whole buffer.
        const int32_t room = bufferLength - written;
        scratch.GetMetadata()->SetOctetLength(static_cast<uint32_t>(room));
        scratch.SetDataPointer((nullptr == buffer) ? nullptr : buffer + written);
        scratch.SetBufferPresent(nullptr != buffer);
        const int32_t elementSize =
            scratch.GetMetadata()->IsFixedLength() ? scratch.GetMetadata()->GetFixedCapacity() : room;
        if (m_sqlToCConverter.IsNull() || (elementSize != m_elementSize))
        {
            m_sqlToCConverter = Support::SqlConverterFactory::GetInstance().CreateNewSqlToCConverter(
                *part, scratch, &m_converter.GetDiagManager());
            m_elementSize = elementSize;
        }
        Support::AutoPtr<Support::ConversionResult> result = m_sqlToCConverter->Convert(*part, scratch);
        const int32_t converted = scratch.GetConvertedLength();
        if (!result.IsNull())
        {
            const Support::TypeConversionState state = result->GetConversionState();
            if (Support::CONV_STRING_TRUNCATION_ERR == state)
            {
                Support::ConversionUtilities::CheckConversionResultUnsafe(m_converter.GetDiagManager(),
                                                                          *result, 0, 0);
            }
            // A plain truncation is reported once, by the converter that owns this strategy.
            isPartTruncated = Support::CONV_STRING_TRUNCATION == state;
        }
        if (isPartTruncated)
        {
            // The part did not fit (a parameter's value comes whole, however small the buffer):
            // what the buffer took of it is delivered, whole bytes of it as hexadecimal text.
            int64_t delivered = room;
            if (isHex)
            {
                delivered = (room >= unit) ? ((room / unit) - 1) / 2 : 0;
            }
            delivered = std::max<int64_t>(0, std::min<int64_t>(delivered, part->GetLength()));
            written += static_cast<int32_t>(delivered * divisor);
            m_sourceOffset += delivered;
            // Something remains: at least the terminator that did not fit after an empty rest.
            m_hasMoreData = true;
            break;
        }
        written += converted;
        const int64_t delivered = isHex ? (converted / divisor) : converted;
        m_sourceOffset += (delivered < part->GetLength()) ? delivered : part->GetLength();
        m_hasMoreData = m_adaptor.HasMoreData();
        if (0 == converted)
        {
            break;
        }
    } while (m_hasMoreData && ((m_sourceOffset - loopStart) < limit));

    if (hasDigitRoom && !m_isBound && !isPartTruncated && (0 == written) && m_hasMoreData)
    {
        // Room for one digit only: the byte's high digit now, its low one in the next part.
        ConvertToDigits(m_sourceOffset);
        WriteDigit(false, buffer);
        written = unit;
        m_isLowDigitOwed = true;
    }
    m_hasMoreData = m_hasMoreData || m_isLowDigitOwed;

    const bool isTruncated = m_hasMoreData;
    m_lastConvertedLength = written;
    m_target->SetNull(false);
    m_target->SetConvertedLength(written);
    if (nullptr != out_indicator)
    {
        AppBuffer::Write(out_indicator, 0);
    }
    if (nullptr != out_length)
    {
        if (!isTruncated)
        {
            AppBuffer::Write(out_length, written);
        }
        else if (!IsLengthToEndReported())
        {
            AppBuffer::Write(out_length, SQL_NO_TOTAL);
        }
        else
        {
            // What remained of the value before this call, in the target's bytes. The source's
            // end is found once for the value, not again at each of its parts.
            if (m_sourceLength < 0)
            {
                if (knownEnd >= 0)
                {
                    m_sourceLength = knownEnd;
                }
                else
                {
                    const Support::SqlData* const rest =
                        m_adaptor.GetData(static_cast<int32_t>(m_sourceOffset), -1);
                    m_sourceLength = m_sourceOffset + rest->GetLength();
                }
            }
            int64_t remaining = m_sourceLength - callStart;
            if (isHex)
            {
                remaining = (2 * remaining - (wasLowDigitOwed ? 1 : 0)) * unit;
            }
            AppBuffer::Write(out_length, static_cast<SQLLEN>(remaining));
        }
    }
    return isTruncated;
}

void OutputDataAnsiBinaryStrategy::ConvertToDigits(int64_t in_offset)
{
    m_digitUnit =
        (SQL_C_WCHAR == m_cType)
            ? Support::EncodingInfo::GetNumBytesInCodeUnit(Support::varav_wstring::s_driverManagerEncoding)
            : 1;
    Support::SqlData* const part = m_adaptor.GetData(static_cast<int32_t>(in_offset), 1);
    if (part->IsNull() || (0 == part->GetLength()))
    {
        throw ODBCInternalException(Support::varav_wstring("InvalidSrcData"));
    }
    Support::SqlCData scratch(m_cType);
    scratch.GetMetadata()->SetOctetLength(static_cast<uint32_t>(3 * m_digitUnit));
    scratch.SetDataPointer(m_digits);
    scratch.SetBufferPresent(true);
    if (m_digitConverter.IsNull())
    {
        m_digitConverter = Support::SqlConverterFactory::GetInstance().CreateNewSqlToCConverter(
            *part, scratch, &m_converter.GetDiagManager());
    }
    // Only the first byte's digits fit, should the store hand out more than it was asked for.
    m_digitConverter->Convert(*part, scratch);
}

void OutputDataAnsiBinaryStrategy::WriteDigit(bool in_isLow, uint8_t* out_target) const
{
    std::memcpy(out_target, m_digits + (in_isLow ? m_digitUnit : 0), static_cast<size_t>(m_digitUnit));
    std::memset(out_target + m_digitUnit, 0, static_cast<size_t>(m_digitUnit));
}

} // namespace ODBC
} // namespace Varav
