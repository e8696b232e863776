/*
 * Runs a statement through the data store's executor with the application's parameters, and
 * collects the values that are sent at execution. For those, FindNextNeedDataParam opens the next
 * value, GetNeedDataPtr tells the application which one it is, PutData feeds it, and the following
 * FindNextNeedDataParam finishes it. Pieces go to the data store as they come, and m_pushed notes
 * their set and parameter. Execute then hands that record to the input iterator, merges the set
 * statuses into a return code and fills in the processed count. Where both descriptors are locked,
 * the APD comes first.
 */
#include "ODBC/QueryExecutor.h"

#include "DSI/BadDefaultParamException.h"
#include "DSI/Client/IQueryExecutor.h"
#include "DSI/Client/IResult.h"
#include "DSI/Client/IResults.h"
#include "DSI/DSIDriverSingleton.h"
#include "ODBC/AppBuffer.h"
#include "ODBC/AppDescriptor.h"
#include "ODBC/AppDescriptorRecord.h"
#include "ODBC/DataAtExecValue.h"
#include "ODBC/DescValue.h"
#include "ODBC/DiagManager.h"
#include "ODBC/ImplParamDescriptor.h"
#include "ODBC/InputParamSetIter.h"
#include "ODBC/ODBCComponent.h"
#include "ODBC/ODBCInternalException.h"
#include "ODBC/OutputParamSetIter.h"
#include "ODBC/ParamSetLayout.h"
#include "ODBC/ParameterSetStatusSet.h"
#include "ODBC/PushParamSource.h"
#include "Support/ErrorException.h"
#include "Support/PlatformAbstraction/CriticalSectionGuard.h"
#include "Support/TypedDataWrapper/SqlConverterFactory.h"
#include "Support/TypedDataWrapper/SqlData.h"
#include "Support/TypedDataWrapper/SqlCTypeMetadata.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"
#include "Support/TypedDataWrapper/SqlTypeMetadataFactory.h"
#include "Support/TypedDataWrapper/TypeConversionInfo.h"

#include <sqlext.h>

#include <cstring>

namespace Varav
{
namespace ODBC
{

namespace
{

// A data store refusing a default value is a refusal of the application's request.
Support::ErrorException AsDefaultRefusal(Support::ErrorException& in_caught)
{
    // Only the diagnostic code changes; component, message, row and column stay those of the data
    // store's error.
    return Support::ErrorException(Support::DIAG_INVALID_USE_OF_DEFAULT_PARAM, in_caught.GetComponentId(),
                                   in_caught.GetMessageKeyOrText(), in_caught.GetRowNumber(),
                                   in_caught.GetColumnNumber());
}

SQLSMALLINT ParameterTypeOf(ImplParamDescriptorRecord& in_record)
{
    DescValue value;
    in_record.GetField(SQL_DESC_PARAMETER_TYPE, value);
    return static_cast<SQLSMALLINT>(value.number);
}

} // namespace

QueryExecutor::QueryExecutor(DSI::IQueryExecutor& in_dsiExecutor, DiagManager& in_diagnostics,
                             std::function<AppDescriptor&()> in_apd,
                             std::function<ImplParamDescriptor&()> in_ipd)
    : m_dsiExecutor(in_dsiExecutor), m_diagnostics(in_diagnostics), m_apd(std::move(in_apd)),
      m_ipd(std::move(in_ipd)), m_chunkSize(DSI::DSIDriverSingleton::m_maxPushParamDataChunkSize)
{
}

QueryExecutor::~QueryExecutor() {}

uint16_t QueryExecutor::GetNumParams()
{
    return m_dsiExecutor.GetNumParams();
}

// Drops a value that is still being sent without calling Finish on it, and forgets which values
// were pushed.
void QueryExecutor::Reset()
{
    m_isNeedDataActive = false;
    m_pushed.clear();
    m_value.reset();
    m_dsiExecutor.ClearCancel();
}

void QueryExecutor::CancelExecute()
{
    // Reset also clears the data store's cancel state, so it has to run before the cancel request;
    // the other way round it would wipe out the request just made.
    Reset();
    m_dsiExecutor.CancelExecute();
}

void QueryExecutor::CheckExecuteErrors()
{
    const SQLSMALLINT count = static_cast<SQLSMALLINT>(GetNumParams());
    m_apd().CheckSequentialRecords(count);
    m_ipd().CheckSequentialRecords(count);
}

bool QueryExecutor::CanConvertCToSql(int16_t in_cType, int16_t in_sqlType)
{
    return DataAtExecValue::CanConvertCToSql(in_cType, in_sqlType);
}

void QueryExecutor::CheckForIllegalConversion(uint16_t in_numParams)
{
    AppDescriptor& apd = m_apd();
    ImplParamDescriptor& ipd = m_ipd();
    const Support::TypeConversionInfo& info = Support::TypeConversionInfo::s_instance;
    for (uint16_t i = 1; i <= in_numParams; ++i)
    {
        const AppDescriptorRecord* appRecord = apd.FindRecord(static_cast<SQLSMALLINT>(i));
        ImplParamDescriptorRecord* implRecord = ipd.FindRecord(static_cast<SQLSMALLINT>(i));
        if ((nullptr == appRecord) || (nullptr == implRecord))
        {
            throw ODBCInternalException(Support::varav_wstring("DescRecNotFound"));
        }
        const SQLSMALLINT ioType = ParameterTypeOf(*implRecord);
        const int16_t sqlType = implRecord->GetMetadata()->GetSqlType();
        const int16_t cType = appRecord->GetMetadata().GetCType();
        bool isLegal = true;
        if ((SQL_PARAM_INPUT == ioType) || (SQL_PARAM_INPUT_OUTPUT == ioType))
        {
            isLegal = CanConvertCToSql(cType, sqlType);
        }
        // An input/output parameter has to pass both directions. For the output side a converter
        // from the SQL type to the C type must exist. SQL_C_DEFAULT is not looked up, as it names
        // no concrete C type.
        if (isLegal && ((SQL_PARAM_INPUT_OUTPUT == ioType) || (SQL_PARAM_OUTPUT == ioType)) &&
            (SQL_C_DEFAULT != cType))
        {
            const Support::ZOVType sqlZov = info.GetZOVTypeForSqlCode(sqlType);
            const Support::ZOVType cZov = info.GetZOVTypeForCCode(cType);
            isLegal = (Support::ZOV_SQL_NOTYPE != sqlZov) && (Support::ZOV_SQL_NOTYPE != cZov) &&
                      (nullptr != Support::SqlConverterFactory::GetInstance().GetSqlToCBuilder(sqlZov, cZov));
        }
        if (!isLegal)
        {
            throw Support::ErrorException(Support::DIAG_RESTRICTED_DATA_TYPE_ATTR_VIOLATION,
                                          ODBC_COMPONENT_ID, Support::varav_wstring("DataConvNotSupported"),
                                          0, i);
        }
    }
}

SQLRETURN QueryExecutor::Execute()
{
    AppDescriptor& apd = m_apd();
    ImplParamDescriptor& ipd = m_ipd();
    // Both locks are held until the execution ends. Keep the order, APD before IPD, the same as in
    // the other methods that take both, or two threads could block each other.
    Support::CriticalSectionGuard apdGuard(apd.GetLock());
    Support::CriticalSectionGuard ipdGuard(ipd.GetLock());
    m_value.reset();
    m_isNeedDataActive = false;

    const uint16_t numParams = GetNumParams();
    DescValue value;
    ipd.GetValue(0, SQL_DESC_ROWS_PROCESSED_PTR, value);
    SQLULEN* const processed = static_cast<SQLULEN*>(value.pointer);
    // Comes before the processed count is set to 0, so a refused conversion leaves the
    // application's counter as it was.
    CheckForIllegalConversion(numParams);
    ipd.GetValue(0, SQL_DESC_ARRAY_STATUS_PTR, value);
    SQLUSMALLINT* const statusArray = static_cast<SQLUSMALLINT*>(value.pointer);
    // One layout serves both iterators and the status set, so they agree on array size, bind
    // offset and operation array for the whole run.
    const ParamSetLayout layout(apd);
    const SQLULEN setCount = layout.GetArraySize();
    if (nullptr != processed)
    {
        AppBuffer::Write(processed, 0);
    }
    // Without parameters the statement runs once whatever the array size says.
    const SQLULEN statusCount = (0 == numParams) ? 0 : setCount;
    ParameterSetStatusSet statuses(statusCount, (0 == numParams) ? nullptr : statusArray,
                                   layout.GetOperations());
    InputParamSetIter inputs(m_diagnostics, apd, ipd, layout, statuses, numParams, m_pushed);
    OutputParamSetIter outputs(m_diagnostics, apd, ipd, layout, statuses, numParams);
    try
    {
        try
        {
            // Ends the sending of values before the run, in which the data store may read what was
            // pushed.
            m_dsiExecutor.FinalizePushedParamData();
            m_dsiExecutor.Execute(&m_diagnostics, &inputs, &outputs, &statuses);
        }
        catch (DSI::BadDefaultParamException& e)
        {
            // Thrown from inside the outer try, so the replaced error also passes through the
            // cleanup below.
            throw AsDefaultRefusal(e);
        }
    }
    catch (...)
    {
        // The set that was running failed; the sets after it never ran.
        const uint32_t failed = inputs.GetParameterSetIndex();
        // The range test keeps MarkFailedSet from throwing its own exception here, which would
        // hide the error being rethrown. An index of 0 marks nothing, and without parameters there
        // is no set to mark.
        if ((0 != failed) && (failed <= statuses.GetStatusSetCount()))
        {
            statuses.MarkFailedSet(failed);
        }
        if (nullptr != processed)
        {
            AppBuffer::Write(processed, statuses.GetProcessedCount());
        }
        m_pushed.clear();
        throw;
    }
    // The record belongs to the run that just ended; left in place, it would be handed to the next
    // execution's input iterator.
    m_pushed.clear();
    SQLRETURN code = SQL_SUCCESS;
    bool hasFailedSet = false;
    for (uint32_t set = 1; set <= statuses.GetStatusSetCount(); ++set)
    {
        const DSI::DSIParamSetStatus status = statuses.GetStatus(set);
        if ((DSI::DSI_PARAM_SET_ERROR == status) || (DSI::DSI_PARAM_SET_SUCCESS_WITH_INFO == status))
        {
            // Sets that failed while the run itself went on give SQL_SUCCESS_WITH_INFO. An error
            // for the statement as a whole leaves by the exception path above.
            code = SQL_SUCCESS_WITH_INFO;
        }
        hasFailedSet = hasFailedSet || (DSI::DSI_PARAM_SET_ERROR == status);
    }
    if (nullptr != processed)
    {
        // After a failed set the sets left unused were not processed.
        AppBuffer::Write(processed, (0 == numParams) ? setCount
                                                     : (hasFailedSet ? statuses.GetProcessedCount()
                                                                     : statuses.GetSetsToProcess()));
    }
    ReturnCodeForResult(code);
    return code;
}

// Adjusts the code to what the statement produced. With no current result it becomes SQL_NO_DATA
// whatever it was before. A row count of 0 does the same only for applications that are not ODBC
// 2, and only in place of SQL_SUCCESS, so that a warning is not hidden.
void QueryExecutor::ReturnCodeForResult(SQLRETURN& io_code)
{
    DSI::IResults* results = m_dsiExecutor.GetResults();
    DSI::IResult* current = (nullptr == results) ? nullptr : results->GetCurrentResult();
    if (nullptr == current)
    {
        io_code = SQL_NO_DATA;
        return;
    }
    if ((DSI::DSI_ROW_COUNT == current->GetResultType()) && current->HasRowCount() &&
        (0 == current->GetRowCount()) && (SQL_OV_ODBC2 != m_diagnostics.GetODBCVersion()) &&
        (SQL_SUCCESS == io_code))
    {
        io_code = SQL_NO_DATA;
    }
}

// Closes the value being sent, if there is one, and opens the next one the application has to
// supply. Returns false when none is left, which also leaves no value active.
bool QueryExecutor::FindNextNeedDataParam()
{
    const uint16_t numParams = GetNumParams();
    if (0 == numParams)
    {
        return false;
    }
    AppDescriptor& apd = m_apd();
    ImplParamDescriptor& ipd = m_ipd();
    Support::CriticalSectionGuard apdGuard(apd.GetLock());
    Support::CriticalSectionGuard ipdGuard(ipd.GetLock());
    std::pair<SQLULEN, SQLSMALLINT> position(0, 0);
    bool isFirst = true;
    if (m_isNeedDataActive)
    {
        if (nullptr != m_value)
        {
            // Finish has to run before the value is dropped: it is the only point at which a value
            // learns that no more pieces follow.
            m_value->Finish();
        }
        m_value.reset();
        m_isNeedDataActive = false;
        // The search resumes from the value just finished; only a first call starts from the
        // beginning.
        position =
            std::make_pair(static_cast<SQLULEN>(m_currentSet), static_cast<SQLSMALLINT>(m_currentParam));
        isFirst = false;
    }
    const ParamSetLayout layout(apd);
    // Set before the search, so that the descriptor looks for length values with the same bind
    // offset the layout read.
    apd.SetBindOffsetValue(layout.GetBindOffset());
    while (apd.FindNextNeedDataAtExecParamValue(isFirst, position))
    {
        isFirst = false;
        // The application may have bound more parameters than the statement has. The position is
        // kept, so the search moves on past them.
        if (position.second > numParams)
        {
            continue;
        }
        ImplParamDescriptorRecord* record = ipd.FindRecord(position.second);
        // An output parameter takes no value from the application, even if its length buffer asks
        // for data at execution.
        if ((nullptr == record) || (SQL_PARAM_OUTPUT == ParameterTypeOf(*record)))
        {
            continue;
        }
        SetNeedDataValueInfo(static_cast<uint32_t>(position.first), static_cast<uint16_t>(position.second));
        return true;
    }
    return false;
}

void QueryExecutor::SetNeedDataValueInfo(uint32_t in_setNumber, uint16_t in_paramNumber)
{
    AppDescriptor& apd = m_apd();
    ImplParamDescriptor& ipd = m_ipd();
    const AppDescriptorRecord* appRecord = apd.FindRecord(static_cast<SQLSMALLINT>(in_paramNumber));
    ImplParamDescriptorRecord* implRecord = ipd.FindRecord(static_cast<SQLSMALLINT>(in_paramNumber));
    if ((nullptr == appRecord) || (nullptr == implRecord))
    {
        throw ODBCInternalException(Support::varav_wstring("DescRecNotFound"));
    }
    // The sink outlives this call, so it captures the executor and the record through references
    // to the objects themselves, and the descriptor function and numbers by copy. It does not
    // depend on the local variables here.
    DSI::IQueryExecutor& dsiExecutor = m_dsiExecutor;
    std::set<std::pair<uint32_t, uint16_t>>& pushed = m_pushed;
    const std::function<ImplParamDescriptor&()> ipdOf = m_ipd;
    // Each piece goes to the data store in a parameter source of its own, which the store
    // copies from before it is dropped.
    DataAtExecValue::PieceSink sink = [&dsiExecutor, &pushed, ipdOf, in_setNumber,
                                       in_paramNumber](Support::SqlData& io_piece, bool in_isDefault)
    {
        std::unique_ptr<PushParamSource> source =
            ipdOf().MakeNewPushParamSource(static_cast<SQLSMALLINT>(in_paramNumber));
        Support::SqlData& target = *source->GetSqlData();
        target.SetNull(io_piece.IsNull());
        source->SetInputDefault(in_isDefault);
        // A NULL or default piece carries no bytes. For the others the length is set before the
        // buffer is asked for, so the copy goes into a buffer sized for it; an empty piece skips
        // the copy.
        if (!io_piece.IsNull() && !in_isDefault)
        {
            target.SetLength(io_piece.GetLength());
            if (0 != io_piece.GetLength())
            {
                std::memcpy(target.GetBuffer(), io_piece.GetBuffer(), io_piece.GetLength());
            }
        }
        try
        {
            dsiExecutor.PushParamData(in_setNumber, source.get());
        }
        catch (DSI::BadDefaultParamException& e)
        {
            throw AsDefaultRefusal(e);
        }
        // Noted only once the data store has accepted the piece. Being a set, the record keeps one
        // entry however many pieces a value has.
        pushed.insert(std::make_pair(in_setNumber, in_paramNumber));
    };
    // Copies: the application may change the descriptors while it sends the value.
    m_value.reset();
    // The old value was dropped first because it was built over the metadata objects that are
    // replaced here.
    const Support::SqlTypeMetadata& sqlMetadata = *implRecord->GetMetadata();
    // The factory creates an object of the kind that fits the SQL type and sign, and the
    // assignment that follows then fills in the parameter's own settings.
    m_valueSqlMetadata = Support::SqlTypeMetadataFactory::GetInstance().CreateNewSqlTypeMetadata(
        sqlMetadata.GetSqlType(), sqlMetadata.IsUnsigned());
    *m_valueSqlMetadata = sqlMetadata;
    m_valueCMetadata.reset(new Support::SqlCTypeMetadata(appRecord->GetMetadata()));
    m_value.reset(new DataAtExecValue(*m_valueSqlMetadata, *m_valueCMetadata, in_setNumber, in_paramNumber,
                                      m_chunkSize, m_diagnostics, sink));
    // The position and the active flag are set only after the value has been built, so a
    // constructor that throws leaves no value active.
    m_currentSet = in_setNumber;
    m_currentParam = in_paramNumber;
    m_isNeedDataActive = true;
    DescValue value;
    ipd.GetValue(0, SQL_DESC_ROWS_PROCESSED_PTR, value);
    // While data is being asked for, the processed count tells the application which set the value
    // belongs to.
    if (nullptr != value.pointer)
    {
        AppBuffer::Write(static_cast<SQLULEN*>(value.pointer), in_setNumber);
    }
}

// Gives the token by which the application recognises the value to send. It is null when the
// parameter's record is gone or has no data pointer, and asking with no value active is an error.
SQLPOINTER QueryExecutor::GetNeedDataPtr()
{
    if (!m_isNeedDataActive)
    {
        throw ODBCInternalException(Support::varav_wstring("NoDataAtExecParameter"));
    }
    AppDescriptor& apd = m_apd();
    Support::CriticalSectionGuard apdGuard(apd.GetLock());
    const AppDescriptorRecord* record = apd.FindRecord(static_cast<SQLSMALLINT>(m_currentParam));
    if (nullptr == record)
    {
        return nullptr;
    }
    // The address of the value in the current set, as the values bound in buffers are read: the
    // bound pointer moved by the bind offset and to the set's row or element. Applications that
    // bind a row of buffers per set (pyodbc's fast_executemany) find the value to send there.
    return ParamSetLayout(apd).Locate(*record, m_currentSet).data;
}

void QueryExecutor::PutData(SQLPOINTER in_data, SQLLEN in_lengthOrIndicator)
{
    if (!m_isNeedDataActive || (nullptr == m_value))
    {
        throw ODBCInternalException(Support::varav_wstring("NoDataAtExecParameter"));
    }
    // The IPD is locked too, although only the value is used here: a piece that is ready goes
    // through the sink, which makes its parameter source from the IPD.
    Support::CriticalSectionGuard apdGuard(m_apd().GetLock());
    Support::CriticalSectionGuard ipdGuard(m_ipd().GetLock());
    m_value->PutData(in_data, in_lengthOrIndicator);
}

} // namespace ODBC
} // namespace Varav
