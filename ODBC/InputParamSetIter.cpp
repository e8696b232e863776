#include "ODBC/InputParamSetIter.h"

#include "ODBC/AppDescriptor.h"
#include "ODBC/AppDescriptorRecord.h"
#include "DSI/Client/IParameterSetStatusSet.h"
#include "ODBC/DiagManager.h"
#include "ODBC/ImplParamDescriptor.h"
#include "ODBC/ODBCInternalException.h"
#include "ODBC/ParamSetLayout.h"
#include "ODBC/ODBCComponent.h"
#include "ODBC/ParamValueConverter.h"
#include "Support/EncodingInfo.h"
#include "Support/ErrorException.h"
#include "Support/IWStreamConverter.h"
#include "Support/WideStreamConverterFactory.h"
#include "Support/varav_wstring.h"
#include "Support/IWarningListener.h"
#include "Support/TypedDataWrapper/ICToSqlConverter.h"
#include "Support/TypedDataWrapper/SqlCData.h"
#include "Support/TypedDataWrapper/SqlCTypeMetadata.h"
#include "Support/TypedDataWrapper/SqlConverterFactory.h"
#include "Support/TypedDataWrapper/SqlData.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"
#include "Support/TypedDataWrapper/TypeConversionInfo.h"

#include <limits>

namespace Varav
{
namespace ODBC
{

InputParamSetIter::InputParamSetIter(DiagManager& in_diagnostics, AppDescriptor& in_apd,
                                     ImplParamDescriptor& in_ipd, const ParamSetLayout& in_layout,
                                     DSI::IParameterSetStatusSet& in_statuses, uint16_t in_numParams,
                                     const std::set<std::pair<uint32_t, uint16_t>>& in_pushed)
    : m_diagnostics(in_diagnostics), m_apd(in_apd), m_layout(in_layout),
      m_statuses(in_statuses), m_set(in_ipd, in_numParams, true), m_pushed(in_pushed)
{
    // A statement without parameters has no parameter sets to walk.
    m_isDone = (0 == in_numParams);
    for (SQLULEN set = m_isDone ? 0 : m_layout.NextSet(0); 0 != set; set = m_layout.NextSet(set))
    {
        ++m_setsToProcess;
    }
    m_cData.resize(m_set.GetSourceCount());
    m_converters.resize(m_set.GetSourceCount());
    m_streams.resize(m_set.GetSourceCount());
}

InputParamSetIter::~InputParamSetIter() {}

bool InputParamSetIter::Next()
{
    if (m_isDone)
    {
        return false;
    }
    const SQLULEN next = m_layout.NextSet(m_set.GetSetNumber());
    if (0 == next)
    {
        m_isDone = true;
        return false;
    }
    // The set is current before its values are read, so that a failing value names it.
    m_set.SetSetNumber(static_cast<uint32_t>(next));
    const SQLINTEGER records = m_diagnostics.GetNumberOfRecords();
    PullInput(static_cast<uint32_t>(next));
    if (m_diagnostics.GetNumberOfRecords() != records)
    {
        m_statuses.SetStatus(static_cast<uint32_t>(next), DSI::DSI_PARAM_SET_SUCCESS_WITH_INFO);
    }
    return true;
}

void InputParamSetIter::PullInput(uint32_t in_setNumber)
{
    const Support::TypeConversionInfo& info = Support::TypeConversionInfo::s_instance;
    for (size_t i = 0; i < m_set.GetSourceCount(); ++i)
    {
        ExecuteParamSource& source = m_set.GetSource(i);
        const uint16_t number = source.GetParameterNumber();
        Support::SqlData& value = *source.GetSqlData();
        value.SetNull(false);
        source.SetInputDefault(false);
        source.SetPushed(false);
        if (0 != m_pushed.count(std::make_pair(in_setNumber, number)))
        {
            // Its pieces went to the data store at execution.
            source.SetPushed(true);
            continue;
        }
        const AppDescriptorRecord* record = m_apd.FindRecord(static_cast<SQLSMALLINT>(number));
        if (nullptr == record)
        {
            throw ODBCInternalException(Support::varav_wstring("DescRecNotFound"));
        }
        if (nullptr == m_cData[i])
        {
            const Support::SqlCTypeMetadata& bound = record->GetMetadata();
            int16_t cType = bound.GetCType();
            if (SQL_C_DEFAULT == cType)
            {
                cType = info.GetSqlTypeForZOVType(info.GetCDefaultType(value.GetMetadata()->GetZOVType()));
                m_cData[i].reset(new Support::SqlCData(cType));
                Support::SqlCTypeMetadata& metadata = *m_cData[i]->GetMetadata();
                metadata.SetOctetLength(bound.GetOctetLength());
                if (!bound.IsLengthOrIntervalPrecisionDefault())
                {
                    metadata.SetLengthOrIntervalPrecision(bound.GetLengthOrIntervalPrecision());
                    metadata.SetLengthOrIntervalPrecisionOverridden();
                }
                if (!bound.IsPrecisionDefault())
                {
                    metadata.SetPrecision(bound.GetPrecision());
                    metadata.SetScale(bound.GetScale());
                    metadata.SetPrecisionOverridden();
                }
            }
            else
            {
                m_cData[i].reset(new Support::SqlCData(cType));
                *m_cData[i]->GetMetadata() = bound;
            }
            m_converters[i] = Support::SqlConverterFactory::GetInstance().CreateNewCToSqlConverter(
                *m_cData[i], value, &m_diagnostics);
        }
        Support::SqlCData& cData = *m_cData[i];
        const ParamSetLayout::Position position = m_layout.Locate(*record, in_setNumber, cData.GetMetadata());
        const int16_t cType = cData.GetMetadata()->GetCType();
        const Support::SqlTypeMetadata& sqlMetadata = *value.GetMetadata();
        if (((SQL_C_CHAR == cType) || (SQL_C_WCHAR == cType)) && sqlMetadata.IsAnyCharacterType() &&
            (0 != sqlMetadata.GetLengthOrIntervalPrecision()) && (nullptr != position.data) &&
            !((nullptr != position.indicator) && (SQL_NULL_DATA == *position.indicator)) &&
            !((nullptr != position.octetLength) && (SQL_DEFAULT_PARAM == *position.octetLength)))
        {
            Transcode(i, position.data, position.octetLength, in_setNumber, number);
            continue;
        }
        cData.SetDataPointer(position.data);
        cData.SetNull(false);
        ParamValueConverter::ConvertInputParamValue(position.octetLength, position.indicator, cData,
                                                    static_cast<int32_t>(in_setNumber), number, source,
                                                    m_diagnostics, *m_converters[i]);
    }
}

namespace
{

bool IsUnicodeEncoding(Support::EncodingType in_encoding)
{
    return (Support::ENC_UTF8 == in_encoding) || (Support::ENC_UTF16_LE == in_encoding) ||
           (Support::ENC_UTF16_BE == in_encoding) || (Support::ENC_UTF32_LE == in_encoding) ||
           (Support::ENC_UTF32_BE == in_encoding);
}

// The characters of a value in a Unicode encoding.
uint64_t CountCharacters(const unsigned char* in_data, size_t in_bytes, Support::EncodingType in_encoding)
{
    uint64_t count = 0;
    switch (in_encoding)
    {
    case Support::ENC_UTF8:
        for (size_t i = 0; i < in_bytes; ++i)
        {
            // Every byte but a continuation byte starts a character.
            count += (0x80 != (in_data[i] & 0xC0)) ? 1 : 0;
        }
        return count;
    case Support::ENC_UTF16_LE:
    case Support::ENC_UTF16_BE:
        for (size_t i = 0; i + 1 < in_bytes; i += 2)
        {
            const uint16_t unit = (Support::ENC_UTF16_LE == in_encoding)
                                      ? static_cast<uint16_t>(in_data[i] | (in_data[i + 1] << 8))
                                      : static_cast<uint16_t>((in_data[i] << 8) | in_data[i + 1]);
            // A low surrogate ends the character its high surrogate began.
            count += ((unit >= 0xDC00) && (unit <= 0xDFFF)) ? 0 : 1;
        }
        return count;
    default:
        return in_bytes / 4;
    }
}

} // namespace

void InputParamSetIter::Transcode(size_t in_index, const char* in_data, const SQLLEN* in_octetLength,
                                  uint32_t in_setNumber, uint16_t in_paramNumber)
{
    ExecuteParamSource& source = m_set.GetSource(in_index);
    Support::SqlData& value = *source.GetSqlData();
    const Support::EncodingType target = value.GetMetadata()->GetEncoding();
    const int16_t cType = m_cData[in_index]->GetMetadata()->GetCType();
    const SQLLEN length = ParamValueConverter::GetLengthOfSourceData(
        in_data, in_octetLength, static_cast<int32_t>(in_setNumber), in_paramNumber);
    // A declared length counts characters: in a Unicode encoding one may take several code units.
    const uint64_t declared = value.GetMetadata()->GetLengthOrIntervalPrecision();
    const bool isUnicode = IsUnicodeEncoding(target);
    const uint64_t capacity = declared * Support::EncodingInfo::GetNumBytesInCodeUnit(target) *
                              (isUnicode ? Support::EncodingInfo::GetMaxCodeUnitsInCodePoint(target) : 1);
    if ((length > std::numeric_limits<int32_t>::max()) || (capacity > std::numeric_limits<int32_t>::max()))
    {
        throw Support::ErrorException(Support::DIAG_STR_RIGHT_TRUNC_ERR, ODBC_COMPONENT_ID,
                                      Support::varav_wstring("StrRightTruncErr"),
                                      static_cast<int>(in_setNumber), in_paramNumber);
    }
    if (m_streams[in_index].IsNull())
    {
        const Support::EncodingType sourceEncoding = (SQL_C_WCHAR == cType)
                                                         ? Support::varav_wstring::s_driverManagerEncoding
                                                         : Support::varav_wstring::s_appCharEncoding;
        Support::WideStreamConverterFactory factory;
        m_streams[in_index] = factory.MakeNewWStreamConverter(sourceEncoding, target, false);
    }
    else
    {
        m_streams[in_index]->ReInitialize();
    }
    Support::IWStreamConverter& converter = *m_streams[in_index];
    value.SetNull(false);
    value.SetLength(static_cast<uint32_t>(capacity));
    converter.SetSource(reinterpret_cast<const unsigned char*>(in_data), static_cast<int>(length));
    converter.SetTarget(static_cast<unsigned char*>(value.GetBuffer()), static_cast<int>(capacity));
    const int written = converter.Convert(true);
    if (written < 0)
    {
        throw Support::ErrorException(Support::DIAG_GENERAL_ERROR, ODBC_COMPONENT_ID,
                                      Support::varav_wstring("InvalidConvResult"), -1, -1);
    }
    value.SetLength(static_cast<uint32_t>(written));
    if (converter.HasTargetDataLeft() ||
        (isUnicode && (CountCharacters(static_cast<const unsigned char*>(value.GetBuffer()),
                                       static_cast<size_t>(written), target) > declared)))
    {
        // More than the parameter's declared length: refused rather than cut.
        throw Support::ErrorException(Support::DIAG_STR_RIGHT_TRUNC_ERR, ODBC_COMPONENT_ID,
                                      Support::varav_wstring("StrRightTruncErr"),
                                      static_cast<int>(in_setNumber), in_paramNumber);
    }
}

} // namespace ODBC
} // namespace Varav
