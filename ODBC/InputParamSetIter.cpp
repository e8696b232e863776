/*
 * Walks the parameter sets of an execution and loads the application's bound values into the SQL
 * values of the current set. Each call to Next asks the layout for the following set, makes it
 * current and lets PullInput fill every parameter. Text bound to a character parameter goes
 * through Transcode, other values through a C-to-SQL converter. The C data, converters and streams
 * are kept by parameter index, built on first use and reused for later sets, so state left by the
 * previous set has to be cleared each time.
 */
#include "ODBC/InputParamSetIter.h"

#include "ODBC/AppBuffer.h"
#include "ODBC/AppDescriptor.h"
#include "ODBC/AppDescriptorRecord.h"
#include "DSI/Client/IParameterSetStatusSet.h"
#include "ODBC/DiagManager.h"
#include "ODBC/ImplParamDescriptor.h"
#include "ODBC/ODBCInternalException.h"
#include "ODBC/ParamSetLayout.h"
#include "ODBC/ODBCComponent.h"
#include "ODBC/ParamValueConverter.h"
#include "ODBC/TextCharacterCounter.h"
#include "Support/EncodingInfo.h"
#include "Support/ErrorException.h"
#include "Support/IWStreamConverter.h"
#include "Support/WideStreamConverterFactory.h"
#include "Support/WideStringConverter.h"
#include "Support/varav_wstring.h"
#include "Support/IWarningListener.h"
#include "Support/TypedDataWrapper/ICToSqlConverter.h"
#include "Support/TypedDataWrapper/SqlCData.h"
#include "Support/TypedDataWrapper/SqlCTypeMetadata.h"
#include "Support/TypedDataWrapper/SqlConverterFactory.h"
#include "Support/TypedDataWrapper/SqlData.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"
#include "Support/TypedDataWrapper/TypeConversionInfo.h"

#include <algorithm>
#include <limits>

namespace Varav
{
namespace ODBC
{

// Runs through the layout once just to count the sets: if NextSet gives 1, then 3, then 0, two
// sets are counted. The three vectors get one slot for each source and share its index; their
// slots are filled later by PullInput and Transcode.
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
    // The current set's number is the cursor, and the layout decides which number follows, so it
    // need not be one higher. A 0 means the end, after which further calls keep returning false.
    const SQLULEN next = m_layout.NextSet(m_set.GetSetNumber());
    if (0 == next)
    {
        m_isDone = true;
        return false;
    }
    // The set is current before its values are read, so that a failing value names it.
    m_set.SetSetNumber(static_cast<uint32_t>(next));
    // Taken before the values are read: if the number of records differs afterwards, reading this
    // set left a diagnostic, and only this set is marked as success with info. If a value throws,
    // the status is not touched here.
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
        // The same value and source objects serve every set, so a NULL, default or pushed mark
        // from the previous set would otherwise stick to this one.
        value.SetNull(false);
        source.SetInputDefault(false);
        source.SetPushed(false);
        // The key is the pair of set and parameter, so one parameter can be pushed in set 1 and
        // read from its buffer in set 2.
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
        // Done at the first set in which the parameter is read, which need not be the first set of
        // all. The C type and its sizes then stay fixed for the rest of the walk.
        if (nullptr == m_cData[i])
        {
            const Support::SqlCTypeMetadata& bound = record->GetMetadata();
            int16_t cType = bound.GetCType();
            if (SQL_C_DEFAULT == cType)
            {
                // SQL_C_DEFAULT names no real C type, so one is derived from the parameter's SQL
                // type. Length and precision are then taken over only where the binding does not
                // have its defaults, which leaves the derived type's own defaults in place; the
                // scale goes along with the precision.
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
            // The converter is created for this pair of C data and SQL value, so later sets keep
            // both objects and only move the data pointer.
            m_converters[i] = Support::SqlConverterFactory::GetInstance().CreateNewCToSqlConverter(
                *m_cData[i], value, &m_diagnostics);
        }
        Support::SqlCData& cData = *m_cData[i];
        const ParamSetLayout::Position position = m_layout.Locate(*record, in_setNumber, cData.GetMetadata());
        const int16_t cType = cData.GetMetadata()->GetCType();
        const Support::SqlTypeMetadata& sqlMetadata = *value.GetMetadata();
        // Text to text skips the general converter only for a real value: the parameter has a
        // declared length, there is a data pointer, and the value is neither NULL nor a request
        // for the default. Indicator and length pointers may each be null, so both are tested
        // before they are read. The remaining cases go to ConvertInputParamValue below.
        if (((SQL_C_CHAR == cType) || (SQL_C_WCHAR == cType)) && sqlMetadata.IsAnyCharacterType() &&
            (0 != sqlMetadata.GetLengthOrIntervalPrecision()) && (nullptr != position.data) &&
            !((nullptr != position.indicator) && (SQL_NULL_DATA == AppBuffer::Read(position.indicator))) &&
            !((nullptr != position.octetLength) &&
              (SQL_DEFAULT_PARAM == AppBuffer::Read(position.octetLength))))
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

// Converts one text value straight into the SQL value's buffer in the parameter's encoding. The
// caller has to make sure that the data pointer is set, the value is not NULL and the C data at
// this index exists, as the source encoding is chosen by its C type.
void InputParamSetIter::Transcode(size_t in_index, const char* in_data, const SQLLEN* in_octetLength,
                                  uint32_t in_setNumber, uint16_t in_paramNumber)
{
    ExecuteParamSource& source = m_set.GetSource(in_index);
    Support::SqlData& value = *source.GetSqlData();
    const Support::EncodingType target = value.GetMetadata()->GetEncoding();
    const int16_t cType = m_cData[in_index]->GetMetadata()->GetCType();
    const Support::EncodingType sourceEncoding = (SQL_C_WCHAR == cType)
                                                     ? Support::varav_wstring::s_driverManagerEncoding
                                                     : Support::varav_wstring::s_appCharEncoding;
    SQLLEN length = ParamValueConverter::GetLengthOfSourceData(
        in_data, in_octetLength, static_cast<int32_t>(in_setNumber), in_paramNumber);
    if (SQL_NTS == length)
    {
        // From here on the length is a real byte count, which the arithmetic below needs.
        length = Support::WideStringConverter::MeasureNulTerminated(in_data, sourceEncoding);
    }
    // A declared length counts characters: in a Unicode encoding one may take several code units.
    // The room follows the value, not the declared length, which may be any (a long type's): the
    // value holds no more characters than code units.
    const uint64_t declared = value.GetMetadata()->GetLengthOrIntervalPrecision();
    const uint64_t sourceUnit =
        static_cast<uint64_t>(Support::EncodingInfo::GetNumBytesInCodeUnit(sourceEncoding));
    // Rounds up, so a trailing partial unit still gets room: 7 bytes in two-byte units give (7 + 2
    // - 1) / 2 = 4.
    const uint64_t sourceCharacters = (static_cast<uint64_t>(length) + sourceUnit - 1) / sourceUnit;
    const uint64_t capacity = std::min(TextCharacterCounter::GetMaxBytes(target, declared),
                                       TextCharacterCounter::GetMaxBytes(target, sourceCharacters));
    // The stream converter takes its sizes as int, so anything above 2,147,483,647 has to be
    // refused before the casts below. The error names the set and the parameter.
    if ((length > std::numeric_limits<int32_t>::max()) || (capacity > std::numeric_limits<int32_t>::max()))
    {
        throw Support::ErrorException(Support::DIAG_STR_RIGHT_TRUNC_ERR, ODBC_COMPONENT_ID,
                                      Support::varav_wstring("StrRightTruncErr"),
                                      static_cast<int>(in_setNumber), in_paramNumber);
    }
    // Comes before the SQL value is changed and before the stream sees the bytes.
    ParamValueConverter::CheckWellFormedText(sourceEncoding, in_data, length,
                                             static_cast<int32_t>(in_setNumber), in_paramNumber);
    // A stream's encodings are set when it is made, and they hold for later sets because the
    // parameter's C type no longer changes. Reinitialising drops what the previous value left in
    // it.
    if (m_streams[in_index].IsNull())
    {
        Support::WideStreamConverterFactory factory;
        m_streams[in_index] = factory.MakeNewWStreamConverter(sourceEncoding, target, false);
    }
    else
    {
        m_streams[in_index]->ReInitialize();
    }
    Support::IWStreamConverter& converter = *m_streams[in_index];
    value.SetNull(false);
    // The length is set twice: first to the full capacity, so that the buffer has room for the
    // conversion, then to the number of bytes actually written.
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
    TextCharacterCounter characters(target);
    characters.Add(static_cast<const unsigned char*>(value.GetBuffer()), static_cast<size_t>(written));
    // Leftover input alone does not catch every overlong value. In UTF-8, where a character takes
    // one to four bytes, four ASCII letters can fit into the room kept for three characters; the
    // count of 4 against a declared 3 is what refuses them.
    if (converter.HasTargetDataLeft() || (characters.GetCount() > declared))
    {
        // More than the parameter's declared length: refused rather than cut.
        throw Support::ErrorException(Support::DIAG_STR_RIGHT_TRUNC_ERR, ODBC_COMPONENT_ID,
                                      Support::varav_wstring("StrRightTruncErr"),
                                      static_cast<int>(in_setNumber), in_paramNumber);
    }
}

} // namespace ODBC
} // namespace Varav
