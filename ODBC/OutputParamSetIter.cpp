/*
 * Walks the parameter sets of an execution and writes their output values to the application's
 * buffers. Next works one step behind: it first pushes the output of the set that was current,
 * records an error or a warning in that set's status, and only then moves on. The source objects
 * are shared by all sets, so their values have to be pushed before the next set reuses them. A
 * caller has to go on until Next returns false, or the last set's output is not delivered.
 */
#include "ODBC/OutputParamSetIter.h"

#include "DSI/Client/IParameterSetStatusSet.h"
#include "ODBC/AppBuffer.h"
#include "ODBC/AppDescriptor.h"
#include "ODBC/AppDescriptorRecord.h"
#include "ODBC/DiagManager.h"
#include "ODBC/ImplParamDescriptor.h"
#include "ODBC/ODBCComponent.h"
#include "ODBC/ODBCInternalException.h"
#include "ODBC/OutputDataFixedWidthConverter.h"
#include "ODBC/OutputDataMultipartConverter.h"
#include "ODBC/ParamSetLayout.h"
#include "Support/ErrorException.h"
#include "Support/IWarningListener.h"
#include "Support/TypedDataWrapper/SqlCData.h"
#include "Support/TypedDataWrapper/SqlCTypeMetadata.h"
#include "Support/TypedDataWrapper/SqlData.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"
#include "Support/TypedDataWrapper/TypeConversionInfo.h"

namespace Varav
{
namespace ODBC
{

OutputParamSetIter::OutputParamSetIter(DiagManager& in_diagnostics, AppDescriptor& in_apd,
                                       ImplParamDescriptor& in_ipd, const ParamSetLayout& in_layout,
                                       DSI::IParameterSetStatusSet& in_statuses, uint16_t in_numParams)
    : m_diagnostics(in_diagnostics), m_apd(in_apd), m_layout(in_layout),
      m_statuses(in_statuses), m_set(in_ipd, in_numParams, false)
{
    // A statement without parameters has no parameter sets to walk.
    m_isDone = (0 == in_numParams);
    // NextSet(0) gives the first set and a result of 0 ends the walk. If sets 1 and 3 are to be
    // processed, the calls return 1, 3 and 0, and the count is 2.
    for (SQLULEN set = m_isDone ? 0 : m_layout.NextSet(0); 0 != set; set = m_layout.NextSet(set))
    {
        ++m_setsToProcess;
    }
}

OutputParamSetIter::~OutputParamSetIter() {}

bool OutputParamSetIter::Next()
{
    if (m_isDone)
    {
        return false;
    }
    const uint32_t current = m_set.GetSetNumber();
    // Set number 0 means that no set has been started yet, so the first call has nothing to push.
    if (0 != current)
    {
        // Warnings raised while pushing go to the same diagnostics, so a changed record count
        // afterwards shows that this set succeeded with information.
        const SQLINTEGER records = m_diagnostics.GetNumberOfRecords();
        try
        {
            PushOutput(current);
        }
        catch (Support::ErrorException&)
        {
            // The status is recorded before the error travels on, so the application can tell
            // which set failed. The iterator stays on that set.
            m_statuses.SetStatus(current, DSI::DSI_PARAM_SET_ERROR);
            throw;
        }
        if (m_diagnostics.GetNumberOfRecords() != records)
        {
            m_statuses.SetStatus(current, DSI::DSI_PARAM_SET_SUCCESS_WITH_INFO);
        }
    }
    const SQLULEN next = m_layout.NextSet(current);
    if (0 == next)
    {
        m_isDone = true;
        return false;
    }
    m_set.SetSetNumber(static_cast<uint32_t>(next));
    // A new set starts without the values of the one before.
    for (size_t i = 0; i < m_set.GetSourceCount(); ++i)
    {
        m_set.GetSource(i).GetSqlData()->SetNull(true);
    }
    return true;
}

void OutputParamSetIter::PushOutput(uint32_t in_setNumber)
{
    const Support::TypeConversionInfo& info = Support::TypeConversionInfo::s_instance;
    for (size_t i = 0; i < m_set.GetSourceCount(); ++i)
    {
        ExecuteParamSource& source = m_set.GetSource(i);
        // Nothing written by the data store: the application's buffers stay as they are.
        if (!source.WasSqlDataForOutputRequested())
        {
            continue;
        }
        const uint16_t number = source.GetParameterNumber();
        const AppDescriptorRecord* record = m_apd.FindRecord(static_cast<SQLSMALLINT>(number));
        if (nullptr == record)
        {
            throw ODBCInternalException(Support::varav_wstring("DescRecNotFound"));
        }
        Support::SqlData* const value = source.GetSqlData();
        const Support::SqlCTypeMetadata& bound = record->GetMetadata();
        int16_t cType = bound.GetCType();
        // SQL_C_DEFAULT names no concrete type, so one is derived from the type of the value
        // itself.
        Support::SqlCData target(SQL_C_DEFAULT == cType ? info.GetSqlTypeForZOVType(info.GetCDefaultType(
                                                              value->GetMetadata()->GetZOVType()))
                                                        : cType);
        if (SQL_C_DEFAULT != cType)
        {
            *target.GetMetadata() = bound;
        }
        else
        {
            // Only the buffer length is taken from the binding here. Copying all of its metadata
            // would put SQL_C_DEFAULT back in place of the derived type.
            target.GetMetadata()->SetOctetLength(bound.GetOctetLength());
        }
        cType = target.GetMetadata()->GetCType();
        // Uses the target's metadata rather than the binding's, since only the target has its C
        // type resolved.
        const ParamSetLayout::Position position =
            m_layout.Locate(*record, in_setNumber, target.GetMetadata());
        if (nullptr == position.data)
        {
            // Without a data buffer the parameter is skipped only if its indicator already reads
            // SQL_NULL_DATA. Any other indicator value, or no indicator at all, is an error.
            if ((nullptr != position.indicator) && (SQL_NULL_DATA == AppBuffer::Read(position.indicator)))
            {
                continue;
            }
            throw Support::ErrorException(Support::DIAG_INVALID_STR_OR_BUFFER_LEN, ODBC_COMPONENT_ID,
                                          Support::varav_wstring("InvalidStrOrBuffLen"),
                                          static_cast<int>(in_setNumber), number);
        }
        target.SetDataPointer(position.data);
        const int16_t sqlType = value->GetMetadata()->GetSqlType();
        // Decided on the resolved C type, not the bound one. Each value gets a new converter, so
        // no read position carries over to another parameter or set.
        if (OutputDataMultipartConverter::RequiresMultipartConverter(sqlType, cType))
        {
            Support::AutoPtr<OutputDataMultipartConverter> converter =
                OutputDataMultipartConverter::MakeNewOutputParameterMultipartConverter(m_diagnostics, number,
                                                                                       value);
            converter->InitializeStrategy(cType);
            // The result can be ignored: a truncation has already posted its warning to
            // m_diagnostics, where Next notices it by the record count.
            converter->Convert(target, position.octetLength, position.indicator,
                               static_cast<int32_t>(in_setNumber));
        }
        else
        {
            Support::AutoPtr<OutputDataFixedWidthConverter> converter =
                OutputDataFixedWidthConverter::MakeNewOutputParameterFixedWidthConverter(m_diagnostics,
                                                                                         number, value);
            // Has to come before the conversion, which reads the C type and length from this
            // target. The target is declared before the converter and so outlives it.
            converter->SetTarget(&target);
            converter->ConvertFixedWidthType(position.octetLength, position.indicator,
                                             static_cast<int32_t>(in_setNumber));
        }
    }
}

} // namespace ODBC
} // namespace Varav
