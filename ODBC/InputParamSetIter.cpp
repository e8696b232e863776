#include "ODBC/InputParamSetIter.h"

#include "ODBC/AppDescriptor.h"
#include "ODBC/AppDescriptorRecord.h"
#include "ODBC/ImplParamDescriptor.h"
#include "ODBC/ODBCInternalException.h"
#include "ODBC/ParamSetLayout.h"
#include "ODBC/ParamValueConverter.h"
#include "Support/IWarningListener.h"
#include "Support/TypedDataWrapper/ICToSqlConverter.h"
#include "Support/TypedDataWrapper/SqlCData.h"
#include "Support/TypedDataWrapper/SqlCTypeMetadata.h"
#include "Support/TypedDataWrapper/SqlConverterFactory.h"
#include "Support/TypedDataWrapper/SqlData.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"
#include "Support/TypedDataWrapper/TypeConversionInfo.h"

namespace Varav
{
namespace ODBC
{

InputParamSetIter::InputParamSetIter(Support::IWarningListener& in_diagnostics, AppDescriptor& in_apd,
                                     ImplParamDescriptor& in_ipd, const ParamSetLayout& in_layout,
                                     uint16_t in_numParams,
                                     const std::set<std::pair<uint32_t, uint16_t>>& in_pushed)
    : m_diagnostics(in_diagnostics), m_apd(in_apd), m_ipd(in_ipd), m_layout(in_layout),
      m_set(in_ipd, in_numParams, true), m_pushed(in_pushed)
{
    for (SQLULEN set = m_layout.NextSet(0); 0 != set; set = m_layout.NextSet(set))
    {
        ++m_setsToProcess;
    }
    m_cData.resize(m_set.GetSourceCount());
    m_converters.resize(m_set.GetSourceCount());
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
    PullInput(static_cast<uint32_t>(next));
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
        const ParamSetLayout::Position position = m_layout.Locate(*record, in_setNumber);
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
            m_converters[i] =
                Support::SqlConverterFactory::GetInstance().CreateNewCToSqlConverter(*m_cData[i], value, &m_diagnostics);
        }
        Support::SqlCData& cData = *m_cData[i];
        cData.SetDataPointer(position.data);
        cData.SetNull(false);
        ParamValueConverter::ConvertInputParamValue(position.octetLength, position.indicator, cData,
                                                    static_cast<int32_t>(in_setNumber), number, source,
                                                    m_diagnostics, *m_converters[i]);
    }
}

} // namespace ODBC
} // namespace Varav
