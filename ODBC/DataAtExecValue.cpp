#include "ODBC/DataAtExecValue.h"

#include "ODBC/ODBCComponent.h"
#include "ODBC/ODBCInternalException.h"
#include "ODBC/ParamValueConverter.h"
#include "ODBC/TextCharacterCounter.h"
#include "Support/ErrorException.h"
#include "Support/TypedDataWrapper/ICToSqlConverter.h"
#include "Support/TypedDataWrapper/SqlCData.h"
#include "Support/TypedDataWrapper/SqlConverterFactory.h"
#include "Support/TypedDataWrapper/SqlDataFactory.h"
#include "Support/TypedDataWrapper/SqlDataTypeUtilities.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"
#include "Support/TypedDataWrapper/TypeConversionInfo.h"
#include "Support/WideStreamConverterFactory.h"
#include "Support/varav_wstring.h"

#include <sqlext.h>

#include <algorithm>
#include <cstring>
#include <limits>

namespace Varav
{
namespace ODBC
{

namespace
{

constexpr int64_t NO_LIMIT = std::numeric_limits<int32_t>::max();

} // namespace

bool DataAtExecValue::CanConvertCToSql(int16_t in_cType, int16_t in_sqlType)
{
    if (SQL_C_DEFAULT == in_cType)
    {
        return true;
    }
    const Support::TypeConversionInfo& info = Support::TypeConversionInfo::s_instance;
    const Support::ZOVType sqlZov = info.GetZOVTypeForSqlCode(in_sqlType);
    const Support::ZOVType cZov = info.GetZOVTypeForCCode(in_cType);
    if ((Support::ZOV_SQL_NOTYPE == sqlZov) || (Support::ZOV_SQL_NOTYPE == cZov))
    {
        return false;
    }
    return nullptr != Support::SqlConverterFactory::GetInstance().GetCToSqlBuilder(cZov, sqlZov);
}

DataAtExecValue::DataAtExecValue(Support::SqlTypeMetadata& in_sqlMetadata,
                                 const Support::SqlCTypeMetadata& in_cMetadata, uint32_t in_setNumber,
                                 uint16_t in_paramNumber, int32_t in_chunkSize,
                                 Support::IWarningListener& in_diagnostics, PieceSink in_sink)
    : m_sqlMetadata(in_sqlMetadata), m_cMetadata(in_cMetadata), m_setNumber(in_setNumber),
      m_paramNumber(in_paramNumber), m_chunkSize((in_chunkSize > 0) ? in_chunkSize : 65532),
      m_diagnostics(in_diagnostics), m_sink(std::move(in_sink))
{
    const int16_t cType = m_cMetadata.GetCType();
    const bool isText = m_sqlMetadata.IsAnyCharacterType();
    const bool isLong = isText || m_sqlMetadata.IsBinaryType();
    const bool isCLong = (SQL_C_CHAR == cType) || (SQL_C_WCHAR == cType) || (SQL_C_BINARY == cType);
    m_isPiecewiseAllowed = isLong && (isCLong || (SQL_C_DEFAULT == cType));
    const Support::EncodingType encoding = m_sqlMetadata.GetEncoding();
    if (isText && ((SQL_C_CHAR == cType) || (SQL_C_WCHAR == cType) || (SQL_C_DEFAULT == cType)))
    {
        const Support::EncodingType source = (SQL_C_WCHAR == cType)
                                                 ? Support::varav_wstring::s_driverManagerEncoding
                                                 : Support::varav_wstring::s_appCharEncoding;
        Support::WideStreamConverterFactory factory;
        m_streamConverter = factory.MakeNewWStreamConverter(source, encoding, false);
    }
    if (isLong)
    {
        // A declared length counts the characters of text, which may take several bytes each,
        // and the bytes of binary data.
        m_declaredLength = m_sqlMetadata.GetLengthOrIntervalPrecision();
        if (isText && (0 != m_declaredLength))
        {
            m_characters.reset(new TextCharacterCounter(encoding));
        }
        const uint64_t capacity =
            isText ? TextCharacterCounter::GetMaxBytes(encoding, m_declaredLength) : m_declaredLength;
        m_bytesLeft = (0 == m_declaredLength) ? NO_LIMIT : static_cast<int64_t>(capacity);
    }
}

DataAtExecValue::~DataAtExecValue() {}

void DataAtExecValue::Throw(int in_state, const char* in_key) const
{
    throw Support::ErrorException(static_cast<Support::DiagState>(in_state), ODBC_COMPONENT_ID,
                                  Support::varav_wstring(in_key), static_cast<int>(m_setNumber),
                                  m_paramNumber);
}

void DataAtExecValue::CheckPutDataErrors(const void* in_data, SQLLEN in_lengthOrIndicator)
{
    if (m_isDataPut)
    {
        if (!m_isPiecewiseAllowed)
        {
            Throw(Support::DIAG_NON_CHAR_BINARY_DATA_IN_PIECES, "SendNonCharBinaryConcatData");
        }
        if (m_isNullOrDefaultSent || (SQL_DEFAULT_PARAM == in_lengthOrIndicator) ||
            (SQL_NULL_DATA == in_lengthOrIndicator) || (nullptr == in_data))
        {
            Throw(Support::DIAG_CONCAT_NULL_VALUE, "SendConcatDataForDefaultOrNullParam");
        }
    }
    if (!CanConvertCToSql(m_cMetadata.GetCType(), m_sqlMetadata.GetSqlType()))
    {
        Throw(Support::DIAG_RESTRICTED_DATA_TYPE_ATTR_VIOLATION, "DataConvNotSupported");
    }
}

void DataAtExecValue::CountPiece(const void* in_bytes, int64_t in_length)
{
    if (!Support::SqlDataTypeUtilities::GetInstance().IsCharacterOrBinaryType(m_sqlMetadata.GetSqlType()))
    {
        return;
    }
    m_bytesLeft -= in_length;
    if (m_bytesLeft < 0)
    {
        Throw(Support::DIAG_STR_RIGHT_TRUNC_ERR, "StrRightTruncErr");
    }
    if (nullptr != m_characters)
    {
        m_characters->Add(static_cast<const unsigned char*>(in_bytes), static_cast<size_t>(in_length));
        if (m_characters->GetCount() > m_declaredLength)
        {
            Throw(Support::DIAG_STR_RIGHT_TRUNC_ERR, "StrRightTruncErr");
        }
    }
}

void DataAtExecValue::ResetWStreamTarget()
{
    if (m_buffer.empty())
    {
        m_buffer.resize(static_cast<size_t>(m_chunkSize));
    }
    m_streamConverter->SetTarget(m_buffer.data(),
                                 static_cast<int>(std::min<int64_t>(m_chunkSize, m_bytesLeft)));
}

void DataAtExecValue::PushBytes(const unsigned char* in_bytes, int32_t in_length)
{
    Support::AutoPtr<Support::SqlData> piece =
        Support::SqlDataFactory::GetInstance().CreateNewSqlData(&m_sqlMetadata);
    piece->SetLength(static_cast<uint32_t>(in_length));
    if (0 != in_length)
    {
        std::memcpy(piece->GetBuffer(), in_bytes, static_cast<size_t>(in_length));
    }
    m_sink(*piece, false);
}

void DataAtExecValue::PutData(const void* in_data, SQLLEN in_lengthOrIndicator)
{
    CheckPutDataErrors(in_data, in_lengthOrIndicator);
    if ((SQL_NULL_DATA != in_lengthOrIndicator) && (SQL_DEFAULT_PARAM != in_lengthOrIndicator) &&
        !m_streamConverter.IsNull() && (nullptr != in_data))
    {
        SQLLEN length = in_lengthOrIndicator;
        length = ParamValueConverter::GetLengthOfSourceData(in_data, &length,
                                                            static_cast<int32_t>(m_setNumber), m_paramNumber);
        // A chunk over 2 GiB is more than any parameter takes.
        if (length > NO_LIMIT)
        {
            Throw(Support::DIAG_STR_RIGHT_TRUNC_ERR, "StrRightTruncErr");
        }
        m_streamConverter->SetSource(static_cast<const unsigned char*>(in_data), static_cast<int>(length));
        // Each chunk goes on as far as it converts, so that a value longer than its declared
        // length is refused at the chunk that makes it so. The first chunk goes on even when it
        // converts to nothing: the value is there, empty.
        for (;;)
        {
            ResetWStreamTarget();
            const int written = m_streamConverter->Convert(true);
            if (written < 0)
            {
                throw ODBCInternalException(Support::varav_wstring("InvalidConvResult"));
            }
            CountPiece(m_buffer.data(), written);
            if ((0 != written) || !m_isDataPut)
            {
                PushBytes(m_buffer.data(), written);
                m_isDataPut = true;
            }
            if (!m_streamConverter->HasTargetDataLeft())
            {
                break;
            }
            if (0 == m_bytesLeft)
            {
                Throw(Support::DIAG_STR_RIGHT_TRUNC_ERR, "StrRightTruncErr");
            }
        }
        m_isDataPut = true;
        return;
    }

    Support::SqlCData cData(m_cMetadata.GetCType());
    cData.GetMetadata()->SetLengthOrIntervalPrecision(m_cMetadata.GetLengthOrIntervalPrecision());
    cData.GetMetadata()->SetPrecision(m_cMetadata.GetPrecision());
    cData.GetMetadata()->SetScale(m_cMetadata.GetScale());
    cData.SetDataPointer(const_cast<void*>(in_data));
    Support::AutoPtr<Support::SqlData> piece =
        Support::SqlDataFactory::GetInstance().CreateNewSqlData(&m_sqlMetadata);
    const SQLLEN lengthOrIndicator = in_lengthOrIndicator;
    Support::AutoPtr<Support::ICToSqlConverter> converter =
        Support::SqlConverterFactory::GetInstance().CreateNewCToSqlConverter(cData, *piece, &m_diagnostics);
    const bool isValue = ParamValueConverter::ConvertInputParamValue(
        &lengthOrIndicator, &lengthOrIndicator, cData, static_cast<int32_t>(m_setNumber), m_paramNumber,
        *piece, m_diagnostics, *converter);
    if (isValue && !piece->IsNull())
    {
        CountPiece(piece->GetBuffer(), piece->GetLength());
    }
    m_sink(*piece, !isValue);
    if ((SQL_NULL_DATA == in_lengthOrIndicator) || (SQL_DEFAULT_PARAM == in_lengthOrIndicator))
    {
        m_isNullOrDefaultSent = true;
    }
    m_isDataPut = true;
}

void DataAtExecValue::Finish()
{
    // Every chunk went on whole; a character cut off at the end of the last one is no character.
    m_streamConverter = Support::AutoPtr<Support::IWStreamConverter>();
}

} // namespace ODBC
} // namespace Varav
