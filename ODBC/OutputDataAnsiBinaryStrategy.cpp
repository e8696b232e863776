#include "ODBC/OutputDataAnsiBinaryStrategy.h"

#include "ODBC/AppBuffer.h"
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
    const bool isTextTarget = (SQL_C_CHAR == m_cType) || (SQL_C_WCHAR == m_cType);
    const bool isHex = isTextTarget && m_adaptor.GetMetadata()->IsBinaryType();
    // The most source bytes one call delivers, and the target bytes each of them takes.
    int32_t limit = bufferLength;
    int32_t divisor = 1;
    if (isHex && (SQL_C_CHAR == m_cType))
    {
        limit = (bufferLength > 0) ? (bufferLength - 1) / 2 : 0;
        divisor = 2;
    }
    else if (isHex)
    {
        const int32_t unit =
            Support::EncodingInfo::GetNumBytesInCodeUnit(Support::varav_wstring::s_driverManagerEncoding);
        limit = (bufferLength > unit) ? (bufferLength - unit) / (2 * unit) : 0;
        divisor = 2 * unit;
    }

    Support::SqlCData scratch(m_cType);
    const int64_t callStart = m_sourceOffset;
    int32_t written = 0;
    // The converted length of the whole value when a part did not fit (a parameter's value
    // comes whole, however small the buffer).
    int64_t fullLength = -1;
    do
    {
        const int32_t wanted = limit - static_cast<int32_t>(m_sourceOffset - callStart);
        Support::SqlData* const part = m_adaptor.GetData(static_cast<int32_t>(m_sourceOffset), wanted);
        if (part->IsNull())
        {
            HandleNull(out_indicator);
            return false;
        }
        // The room is what this call has not written yet: each call has the whole buffer.
        const int32_t room = bufferLength - written;
        scratch.GetMetadata()->SetOctetLength(static_cast<uint32_t>(room));
        uint8_t* const buffer = m_target->GetBuffer();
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
        bool isPartTruncated = false;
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
            fullLength = static_cast<int64_t>(written) + converted;
            written = room;
            m_sourceOffset += part->GetLength();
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
    } while (m_hasMoreData && ((m_sourceOffset - callStart) < limit));

    const bool isTruncated = m_hasMoreData || (fullLength >= 0);
    if ((fullLength >= 0) && !m_hasMoreData)
    {
        // Nothing more can be read of a value that came whole.
        m_hasMoreData = false;
    }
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
            // The whole length, as the bulk path reports it. The source's end is found once
            // for the value, not again at each of its parts.
            if (fullLength < 0)
            {
                if (m_sourceLength < 0)
                {
                    const Support::SqlData* const rest =
                        m_adaptor.GetData(static_cast<int32_t>(m_sourceOffset), -1);
                    m_sourceLength = m_sourceOffset + rest->GetLength();
                }
                fullLength = written + (m_sourceLength - m_sourceOffset) * (isHex ? divisor : 1);
            }
            AppBuffer::Write(out_length, static_cast<SQLLEN>(fullLength));
        }
    }
    return isTruncated;
}

} // namespace ODBC
} // namespace Varav
