// The statement's preparation and execution: texts prepared into the data store's executor, run
// inside the execution frame, and the result or count they leave.
#include "ODBC/Statement.h"

#include "DSI/DSIDriverSingleton.h"
#include "DSI/IDriver.h"
#include "ODBC/AppDescriptor.h"
#include "ODBC/Connection.h"
#include "ODBC/Driver.h"
#include "ODBC/FeatureRefusal.h"
#include "ODBC/ImplParamDescriptor.h"
#include "ODBC/ImplRowDescriptor.h"
#include "ODBC/ImplicitAppDescriptor.h"
#include "ODBC/ODBCComponent.h"
#include "DSI/IConnection.h"
#include "ODBC/AppDescriptor.h"
#include "DSI/DSIPropertyUtilities.h"
#include "ODBC/CatalogArguments.h"
#include "ODBC/CatalogFunctionUtilities.h"
#include "ODBC/CatalogQueryManager.h"
#include "ODBC/DataAtExecValue.h"
#include "ODBC/ICatalogCheckContext.h"
#include "ODBC/DescValue.h"
#include "ODBC/DescriptorFieldTable.h"
#include "ODBC/DescriptorHelper.h"
#include "ODBC/EncodedTextWriter.h"
#include "ODBC/InvalidCTypeException.h"
#include "Support/AttributeData.h"
#include "Support/TypedDataWrapper/TypeConversionInfo.h"
#include "ODBC/StatementAttributes.h"
#include "DSI/Client/IQueryExecutor.h"
#include "DSI/Client/IResult.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"
#include "DSI/Client/IColumns.h"
#include "DSI/Client/IColumn.h"
#include "DSI/Client/IResults.h"
#include "DSI/IDataEngine.h"
#include "DSI/IStatement.h"
#include "DSI/OperationCanceledException.h"
#include "ODBC/CaughtExceptionText.h"
#include "ODBC/EntryPointFrame.h"
#include "ODBC/ForwardOnlyCursor.h"
#include "ODBC/NoDataException.h"
#include "ODBC/ODBCFunctionsHelper.h"
#include "ODBC/QueryExecutor.h"
#include "ODBC/SQLQueryManager.h"
#include "Support/TypedDataWrapper/SqlCData.h"
#include "Support/ErrorException.h"
#include "Support/ILogger.h"
#include "Support/LogLevel.h"
#include "Support/PlatformAbstraction/CriticalSectionGuard.h"
#include "Support/PlatformAbstraction/StepUtilities.h"
#include "Support/TypedDataWrapper/SqlDataTypeUtilities.h"

#include <sqlext.h>

#include <climits>
#include <limits>
#include <cstring>
#include <string>

using namespace Varav::Support;

namespace Varav
{
namespace ODBC
{

void Statement::CloseResult()
{
    // Only a result set has a cursor to close; a count of rows has none.
    if (nullptr != m_cursor)
    {
        m_cursor.reset();
        m_result->CloseCursor();
        // The row descriptor keeps no column of a result that goes.
        GetIRD().PopulateRecords(nullptr);
        // Values the data store substituted served this cursor only.
        m_attributes->RevertToSavedSettings();
    }
    m_result = nullptr;
    m_catalogQuery.reset();
    if (m_isPrepared)
    {
        m_stateId = m_preparedState;
        DescribePrepared();
        return;
    }
    GetIRD().PopulateRecords(nullptr);
    ReplaceExecutor(AutoPtr<DSI::IQueryExecutor>());
    m_stateId = STATE_S1;
}

void Statement::ReplaceExecutor(AutoPtr<DSI::IQueryExecutor> in_executor)
{
    m_queryManager.reset();
    m_executor = std::move(in_executor);
    if (nullptr != m_executor.Get())
    {
        // The bindings are new to the statement just prepared, however many executions of
        // earlier texts on this handle have seen them (SQLExecDirect again with the same ones).
        GetIPD().MarkBindingsChanged();
    }
}

void Statement::DropResult()
{
    m_isPrepared = false;
    CloseResult();
}

void Statement::PrepareText(const varav_wstring& in_text)
{
    // A harness may hold the call here: the text is about to be parsed and prepared.
    StepUtilities::SendStepMessage("PrepareBegins");
    GetDataEngine();
    // Statement texts can carry data: logged at trace level only.
    ILogger* log = Driver::GetDriver()->GetDSILog();
    if ((nullptr != log) && (LOG_TRACE <= log->GetLogLevel()))
    {
        log->LogTrace("Varav::ODBC", "Statement", "PrepareText", "%s", in_text.GetAsUTF8().c_str());
    }
    // A store that asks for it prepares its native form of the text.
    const Support::AttributeData* nativeOnPrepare =
        DSI::DSIDriverSingleton::GetDSIDriver()->GetProperty(DSI::DSI_NATIVE_SQL_ON_PREPARE);
    if ((nullptr != nativeOnPrepare) && (1 == nativeOnPrepare->GetInt32Value()))
    {
        varav_wstring native;
        m_connection.GetDSIConnection()->ToNativeSQL(in_text, native);
        ReplaceExecutor(m_engine->PrepareQuery(native));
        return;
    }
    ReplaceExecutor(m_engine->PrepareQuery(in_text));
}

void Statement::WriteDiagnosticRowCounts(DSI::IResult* in_result)
{
    DiagHeader& header = m_diagnostics.GetHeader();
    if (nullptr == in_result)
    {
        // No result: no count is known.
        header.SetRowCount(-1);
        header.SetCursorRowCount(-1);
        return;
    }
    SQLLEN count = -1;
    if (in_result->HasRowCount())
    {
        const uint64_t known = in_result->GetRowCount();
        if (UINT64_MAX != known)
        {
            count = (known > static_cast<uint64_t>(std::numeric_limits<SQLLEN>::max()))
                        ? std::numeric_limits<SQLLEN>::max()
                        : static_cast<SQLLEN>(known);
        }
    }
    // A result set changes no row; its own count of rows, when known, is the cursor's.
    const bool isResultSet = (DSI::DSI_RESULT_SET == in_result->GetResultType());
    header.SetRowCount(isResultSet ? -1 : count);
    header.SetCursorRowCount(isResultSet ? count : -1);
}

SQLRETURN Statement::RunExecutor()
{
    // The columns described at prepare belong to results that the run replaces.
    GetIRD().PopulateRecords(nullptr);
    SQLQueryManager& manager = GetQueryManager();
    manager.GetDSIExecutor().SetQueryTimeout(
        static_cast<uint32_t>(m_attributes->GetValue(SQL_ATTR_QUERY_TIMEOUT)));
    const SQLRETURN code = manager.GetQueryExecutor().Execute();
    DSI::IResult* result = manager.GetCurrentResult();
    if (nullptr == result)
    {
        WriteDiagnosticRowCounts(nullptr);
        m_stateId = STATE_S4;
        m_result = nullptr;
        return code;
    }
    OpenResult(result);
    return code;
}

std::unique_ptr<CriticalSectionGuard> Statement::HoldConnectionIfOneAtATime()
{
    std::unique_ptr<CriticalSectionGuard> connectionGuard;
    if (!Driver::s_allowIncreasedStmtConc)
    {
        connectionGuard.reset(new CriticalSectionGuard(m_connection.GetLock()));
    }
    return connectionGuard;
}

SQLRETURN Statement::RunAsExecution(const std::function<SQLRETURN()>& in_run)
{
    // A data store that cannot run statements of one connection side by side gets its
    // executions one at a time: each holds the connection for its whole run.
    const std::unique_ptr<CriticalSectionGuard> connectionGuard = HoldConnectionIfOneAtATime();
    // The connection's records stay: only a call on the connection handle starts them afresh,
    // and another thread may not have read them yet.
    const SQLRETURN code = in_run();
    if (SQL_ERROR != code)
    {
        // A commit or rollback the data store made while the statement ran reaches every
        // statement of the connection, outside this statement's lock.
        m_connection.CompleteStatementTransactions();
    }
    return code;
}

SQLRETURN Statement::ExecuteDirect(const varav_wstring& in_text)
{
    return RunAsExecution([&]() { return ExecuteText(in_text); });
}

SQLRETURN Statement::ExecuteText(const varav_wstring& in_text)
{
    // Manual commit: the first statement to run begins the transaction.
    if (!m_connection.BeginStatementTransaction(m_diagnostics))
    {
        return SQL_ERROR;
    }
    CriticalSectionGuard guard(m_lock);
    const SQLRETURN stateCode = CheckState(OP_EXEC_DIRECT);
    if (SQL_SUCCESS != stateCode)
    {
        return stateCode;
    }
    if (in_text.IsNull())
    {
        m_diagnostics.PostError(DIAG_INVALID_USE_OF_NULL_PTR, ODBC_COMPONENT_ID,
                                varav_wstring("InvalidNullParam"), -1, -1);
        return SQL_ERROR;
    }
    try
    {
        DropResult();
        PrepareText(in_text);
        return m_diagnostics.AdjustReturnCode(StartExecution());
    }
    catch (ErrorException& e)
    {
        m_cursor.reset();
        DropResult();
        m_diagnostics.PostError(e);
        return SQL_ERROR;
    }
}

SQLRETURN Statement::Prepare(const varav_wstring& in_text)
{
    const std::unique_ptr<CriticalSectionGuard> connectionGuard = HoldConnectionIfOneAtATime();
    CriticalSectionGuard guard(m_lock);
    const SQLRETURN stateCode = CheckState(OP_PREPARE);
    if (SQL_SUCCESS != stateCode)
    {
        return stateCode;
    }
    if (in_text.IsNull())
    {
        m_diagnostics.PostError(DIAG_INVALID_USE_OF_NULL_PTR, ODBC_COMPONENT_ID,
                                varav_wstring("InvalidNullParam"), -1, -1);
        return SQL_ERROR;
    }
    try
    {
        DropResult();
        PrepareText(in_text);
        if (SQL_TRUE == m_attributes->GetValue(SQL_ATTR_ENABLE_AUTO_IPD))
        {
            // The data store describes the parameters it knows; what it described for an
            // earlier statement goes first, what the application bound stays.
            GetIPD().DropDescribedRecords();
            GetIPD().PopulateParameters(*m_executor);
        }
        m_isPrepared = true;
        m_preparedState = m_executor->HasResultSet() ? STATE_S3 : STATE_S2;
        m_stateId = m_preparedState;
        DescribePrepared();
    }
    catch (ErrorException& e)
    {
        DropResult();
        m_diagnostics.PostError(e);
        return SQL_ERROR;
    }
    return m_diagnostics.AdjustReturnCode(SQL_SUCCESS);
}

SQLRETURN Statement::Execute()
{
    return RunAsExecution([&]() { return ExecutePrepared(); });
}

SQLRETURN Statement::ExecutePrepared()
{
    // Manual commit: the first statement to run begins the transaction.
    if (!m_connection.BeginStatementTransaction(m_diagnostics))
    {
        return SQL_ERROR;
    }
    CriticalSectionGuard guard(m_lock);
    const SQLRETURN stateCode = CheckState(OP_EXECUTE);
    if (SQL_SUCCESS != stateCode)
    {
        return stateCode;
    }
    if (!m_isPrepared)
    {
        // Run at once (S4 to S7 without SQLPrepare): nothing prepared to run again.
        m_diagnostics.PostError(DIAG_FUNC_SEQUENCE_ERR, ODBC_COMPONENT_ID, varav_wstring("FuncSeqErr"), -1, -1);
        return SQL_ERROR;
    }
    if (nullptr != m_cursor)
    {
        m_diagnostics.PostError(DIAG_INVALID_CURSOR_STATE, ODBC_COMPONENT_ID,
                                varav_wstring("InvalidCursorState"), -1, -1);
        return SQL_ERROR;
    }
    if (nullptr == m_executor.Get())
    {
        // Never run without a prepared statement: it is gone, so the statement is back in S1.
        DropResult();
        m_diagnostics.PostError(DIAG_FUNC_SEQUENCE_ERR, ODBC_COMPONENT_ID, varav_wstring("FuncSeqErr"), -1,
                                -1);
        return SQL_ERROR;
    }
    try
    {
        CloseResult();
        return m_diagnostics.AdjustReturnCode(StartExecution());
    }
    catch (ErrorException& e)
    {
        m_cursor.reset();
        CloseResult();
        m_diagnostics.PostError(e);
        return SQL_ERROR;
    }
}

SQLQueryManager& Statement::GetQueryManager()
{
    if (nullptr == m_queryManager)
    {
        if (nullptr == m_executor.Get())
        {
            throw ErrorException(DIAG_FUNC_SEQUENCE_ERR, ODBC_COMPONENT_ID, varav_wstring("FuncSeqErr"), -1,
                                 -1);
        }
        m_queryManager.reset(new SQLQueryManager(
            *m_executor, m_diagnostics, [this]() -> AppDescriptor& { return GetAPD(); },
            [this]() -> ImplParamDescriptor& { return GetIPD(); }));
    }
    return *m_queryManager;
}

QueryExecutor& Statement::GetQueryExecutor()
{
    return GetQueryManager().GetQueryExecutor();
}

SQLRETURN Statement::StartExecution()
{
    QueryExecutor& executor = GetQueryExecutor();
    bool isNeedingData = false;
    {
        CriticalSectionGuard apdGuard(GetAPD().GetLock());
        CriticalSectionGuard ipdGuard(GetIPD().GetLock());
        executor.Reset();
        executor.CheckExecuteErrors();
        isNeedingData = executor.FindNextNeedDataParam();
    }
    // The reset forgot whatever cancel the data store had been told of since the work began (a
    // cancel that met the preparation of the text, or the reset itself), and a need-data phase
    // outlasts the call: either would let the execution run on after the cancel returned.
    CheckAndThrowCanceledOperation();
    if (isNeedingData)
    {
        BeginNeedData();
        return SQL_NEED_DATA;
    }
    return RunExecutor();
}

void Statement::LeaveNeedData()
{
    if (nullptr != m_queryManager)
    {
        m_queryManager->CancelOperation();
    }
    m_cursor.reset();
    // A prepared statement goes back to its prepared state, a direct one to S1.
    CloseResult();
}

} // namespace ODBC
} // namespace Varav
