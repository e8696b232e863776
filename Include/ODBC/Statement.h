// The object behind a statement handle. It allocates, frees, carries its diagnostics, its
// attributes and its four descriptors (its own ARD, APD, IRD and IPD; an explicit descriptor
// of its connection may stand in as ARD or APD). Preparing and executing come later and answer
// HYC00 until then.
#ifndef VARAV_ODBC_STATEMENT_H
#define VARAV_ODBC_STATEMENT_H

#include "ODBC/CatalogFunctionId.h"
#include "ODBC/DiagManager.h"
#include "ODBC/IDescriptorListener.h"
#include "ODBC/ODBCTaskContainer.h"
#include "ODBC/StatementStateTable.h"
#include "Support/AutoPtr.h"
#include "Support/EncodingType.h"
#include "Support/PlatformAbstraction/CriticalSection.h"
#include "Support/PlatformAbstraction/CriticalSectionGuard.h"
#include "Support/Variant.h"
#include "Support/varav_wstring.h"

#include <sql.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

namespace Varav
{
namespace Support
{
class ErrorException;
}
namespace DSI
{
class IDataEngine;
class IQueryExecutor;
class IResult;
class IColumns;
class IStatement;
} // namespace DSI

namespace ODBC
{

class AppDescriptor;
class CatalogQueryManager;
class HandleCall;
class ForwardOnlyCursor;
class Connection;
class ImplicitAppDescriptor;
class ImplParamDescriptor;
class ImplRowDescriptor;
class QueryExecutor;
class SQLQueryManager;
class StatementAttributes;

class Statement : public ODBCTaskContainer, public IDescriptorListener
{
public:
    Statement(Connection& in_connection, SQLHANDLE in_handle, SQLUINTEGER in_odbcVersion);
    ~Statement();

    DiagManager& GetDiagManager() { return m_diagnostics; }
    Connection& GetParentConnection() { return m_connection; }
    SQLHANDLE GetHandle() const { return m_handle; }
    bool IsAsyncEnabled() const { return m_isAsyncEnabled.load(); }
    void SetAsyncEnabled(bool in_isEnabled);

    // The statement lock: held by work on the statement; always taken before any lock of its
    // descriptors, and after the connection's locks (the order is listed beside the transaction
    // manager's locks): work holding it takes no lock of the connection.
    Support::CriticalSection& GetLock() { return m_lock; }

    // The current descriptors.
    AppDescriptor& GetARD() { return *m_ard; }
    AppDescriptor& GetAPD() { return *m_apd; }
    ImplRowDescriptor& GetIRD() { return *m_ird; }
    ImplParamDescriptor& GetIPD() { return *m_ipd; }
    StatementAttributes& GetAttributes() { return *m_attributes; }
    bool AreBookmarksOn();

    // SQL_ATTR_APP_ROW_DESC (in_isRow) or SQL_ATTR_APP_PARAM_DESC: a null handle returns to the
    // statement's own descriptor.
    void SetAppDescriptor(bool in_isRow, SQLHDESC in_handle);
    // An explicit descriptor going away: every role it holds returns to the own descriptor.
    void DropDescriptor(Descriptor* in_descriptor) override;

    SQLRETURN SQLFreeStmt(SQLUSMALLINT in_option);
    // Text values (driver-specific text attributes) are the driver manager's wide text, or the
    // application's narrow text with in_isNarrow (the ANSI entry points).
    SQLRETURN SQLSetStmtAttr(SQLINTEGER in_attribute, SQLPOINTER in_value, SQLINTEGER in_length,
                             bool in_isNarrow = false);
    SQLRETURN SQLGetStmtAttr(SQLINTEGER in_attribute, SQLPOINTER out_value, SQLINTEGER in_bufferLength,
                             SQLINTEGER* out_length, bool in_isNarrow = false);

    // Binds a result column into the application row descriptor, or unbinds it with a null
    // buffer. Column 0 (no bookmarks) and unsupported C types: HYC00; a column past what the
    // statement can have: 07009; a negative buffer length: HY090; a C type the descriptor
    // refuses: HY003. A failed bind leaves the column unbound.
    SQLRETURN SQLBindCol(SQLUSMALLINT in_column, SQLSMALLINT in_cType, SQLPOINTER in_value,
                         SQLLEN in_bufferLength, SQLLEN* in_lengthOrIndicator);

    // Binds a parameter into the parameter descriptors: the application's buffer into the
    // APD, the parameter's SQL description into the IPD. Refusals: HY003 for a value type that
    // is no C type, HY004 for a parameter type that is no SQL type, 07006 for a pair without
    // conversion, 07009 for parameter 0, HY090 for a negative buffer length. A failure drops
    // the records this call created.
    SQLRETURN SQLBindParameter(SQLUSMALLINT in_parameter, SQLSMALLINT in_ioType, SQLSMALLINT in_valueType,
                               SQLSMALLINT in_parameterType, SQLULEN in_columnSize,
                               SQLSMALLINT in_decimalDigits, SQLPOINTER in_value, SQLLEN in_bufferLength,
                               SQLLEN* in_lengthOrIndicator);

    // The cursor name: "SQL_CUR" and the handle until the application names it. A name that
    // begins with "SQL_CUR" or "SQLCUR" (letter case counts) is refused with 34000; its length
    // and uniqueness among the connection's statements are the connection's checks.
    SQLRETURN SQLSetCursorName(const Support::varav_wstring& in_name);
    SQLRETURN SQLGetCursorName(Support::EncodingType in_encoding, SQLPOINTER out_name,
                               SQLSMALLINT in_bufferLength, SQLSMALLINT* out_length);
    // Written by the connection under its statement-list lock and this statement's lock, read
    // under either; the data store's statement is told each new name.
    const Support::varav_wstring& GetCursorName() const { return m_cursorName; }
    void SetCursorName(const Support::varav_wstring& in_name);

    // From any thread, never waiting for other work. A call made on the statement before the
    // cancel (in_call, the cancel's own, entered after it) and whose cancelable work is not done
    // is cancelled: running work (an execution, a fetch, a catalog function, on a worker or on
    // another thread) is told to stop and ends with HY008, and work not begun yet ends with
    // HY008 as it begins; its diagnostics are left alone. A call whose cancelable work is done
    // keeps its result, its records and its cursor, but a need-data phase it leads into ends by
    // the time the call returns (it still answers SQL_NEED_DATA, as a call that returned just
    // before the cancel would). A need-data phase begun by an execution made before the cancel
    // ends, whichever of its calls (SQLParamData, SQLPutData) runs or enters meanwhile: one
    // whose work is not done when it meets the cancel ends with HY008, even when it entered
    // after the cancel. A call made after the cancel is otherwise left whole, the need-data
    // phase of an execution made after it included. With no call on the statement a need-data
    // phase ends (back where the execution began); an ODBC 2 application's statement has its
    // diagnostics cleared and its open cursor closed as SQLFreeStmt(SQL_CLOSE) would close it
    // (01S05). An ODBC 3 statement keeps its records: a cancel from another thread cannot tell
    // a statement with nothing running from one whose call is returning.
    SQLRETURN SQLCancel(const HandleCall& in_call);

    // Lets the task mutex go, which the caller holds; every holder lets it go through here. A
    // cancel that found the mutex held leaves the need-data phase it ends to the holder, which
    // ends it here first: so no such cancel is lost, whatever step the holder was at.
    void UnlockTask();

    // A statement function that is not built yet, answered by the current state.
    SQLRETURN Refuse(uint32_t in_functionId);

    // A statement function whose work is not built yet (by its SQL_API_ code): refused as the
    // current state refuses it (HY010, 24000, 07005), SQL_NO_DATA where the state answers so,
    // HYC00 where the work itself would run. Posts to the diagnostics without clearing them.
    SQLRETURN AnswerUnbuilt(uint32_t in_functionId);

    // A catalog function (by its SQL_API_ code) with its names in the order of its ODBC
    // signature (SQLSpecialColumns: a placeholder first, where its identifier type stands) and
    // its numbers (identifier type, scope, nullable, unique, reserved; SQLGetTypeInfo's data
    // type): refused as the state refuses it, then its names are checked (HY009, HY090, HYC00);
    // then the data engine makes the result and a cursor opens over it (S5). The previous
    // result goes only once the names passed. Posts without clearing.
    SQLRETURN RunCatalogFunction(uint32_t in_functionId, CatalogFunctionId in_id,
                                 const std::vector<Support::varav_wstring>& in_names,
                                 const std::vector<uint16_t>& in_numbers = std::vector<uint16_t>());

    // Every statement stays in S1 until preparing and executing exist.
    StatementStateId GetStateId() const { return m_stateId; }
    // Waiting for values sent at execution (S8 to S10); read without the statement lock.
    bool IsNeedingData() const
    {
        return (STATE_S8 == m_stateId) || (STATE_S9 == m_stateId) || (STATE_S10 == m_stateId);
    }
    // A cursor is open on a result set (S5 to S7); read without the statement lock.
    bool HasOpenCursor() const { return (STATE_S5 <= m_stateId) && (STATE_S7 >= m_stateId); }
    // Whether the diagnostics header holds the row count of an execution: not before the
    // statement ran, nor while it waits for data.
    bool HasExecutionRowCount() const
    {
        return (STATE_S4 <= m_stateId) && (STATE_S7 >= m_stateId);
    }

    // Prepares and runs a statement text at once: a result set opens a cursor (S5), anything
    // else leaves a count of rows (S4).
    SQLRETURN ExecuteDirect(const Support::varav_wstring& in_text);
    // Prepares a statement text (S2, or S3 when it makes a result set) for SQLExecute.
    SQLRETURN Prepare(const Support::varav_wstring& in_text);
    // Runs the prepared statement as SQLExecDirect runs a text.
    SQLRETURN Execute();
    SQLRETURN NumResultCols(SQLSMALLINT* out_count);
    SQLRETURN RowCount(SQLLEN* out_count);
    // Fills the rowset the row descriptors describe.
    SQLRETURN Fetch();
    SQLRETURN GetData(SQLUSMALLINT in_column, SQLSMALLINT in_cType, SQLPOINTER out_value,
                      SQLLEN in_bufferLength, SQLLEN* out_lengthOrIndicator);
    SQLRETURN CloseCursor();
    // The name (in the caller's encoding), type, size, digits and nullability of a column of
    // the open result set.
    SQLRETURN DescribeCol(Support::EncodingType in_encoding, SQLUSMALLINT in_column, SQLPOINTER out_name,
                          SQLSMALLINT in_bufferLength, SQLSMALLINT* out_nameLength, SQLSMALLINT* out_type,
                          SQLULEN* out_size, SQLSMALLINT* out_digits, SQLSMALLINT* out_nullable);

    // Parameters of the prepared statement and their values sent at execution.
    // The number of parameter markers of the prepared statement.
    SQLRETURN NumParams(SQLSMALLINT* out_count);
    // A parameter as the parameter descriptor describes it; 07009 outside 1 to the count.
    SQLRETURN DescribeParam(SQLUSMALLINT in_number, SQLSMALLINT* out_type, SQLULEN* out_size,
                            SQLSMALLINT* out_digits, SQLSMALLINT* out_nullable);
    // The next value to send (SQL_NEED_DATA with the data pointer bound for it as token), or,
    // when every value came, the execution's own answer.
    SQLRETURN ParamData(SQLPOINTER* out_token);
    // One chunk of the current value.
    SQLRETURN PutData(SQLPOINTER in_data, SQLLEN in_lengthOrIndicator);
    // Results and the cursor over them.
    // Only SQL_FETCH_NEXT moves a forward-only cursor; any other orientation is HY106.
    SQLRETURN FetchScroll(SQLSMALLINT in_orientation, SQLLEN in_offset);
    // The ODBC 2 fetch: a rowset of SQL_ROWSET_SIZE rows into the caller's count and statuses.
    SQLRETURN ExtendedFetch(SQLUSMALLINT in_orientation, SQLLEN in_offset, SQLULEN* out_rowCount,
                            SQLUSMALLINT* out_rowStatus);
    // A field of a result column, from the row descriptor: text in the caller's encoding into
    // out_text (in_bufferLength bytes), numbers into out_number.
    SQLRETURN ColAttribute(Support::EncodingType in_encoding, SQLUSMALLINT in_column, SQLUSMALLINT in_field,
                           SQLPOINTER out_text, SQLSMALLINT in_bufferLength, SQLSMALLINT* out_length,
                           SQLLEN* out_number);
    // Moves to the next result of the execution: SQL_NO_DATA and back to the prepared state
    // (or S1) when none is left.
    SQLRETURN MoreResults();
    // A transaction of the connection ended: the cursor closes, stays or is deleted as the
    // data source's cursor behaviour for commit or rollback says.
    // in_isEndedByDataStore: the data store ended it while a statement ran, rather than
    // SQLEndTran; with the close behaviour cursors close and statements stay executed (S4).
    void EndTransaction(SQLSMALLINT in_completionType, SQLUSMALLINT in_behavior,
                        bool in_isEndedByDataStore = false);
    // The data store's side of this statement, made with it (null for a store that runs no
    // statements); its properties are read and written through the attribute store only.
    DSI::IStatement* GetDSIStatement() { return m_dsiStatement.Get(); }

    // Cancelable work: every task-based statement function runs between these two calls, from
    // before it is posted to the pool (in_isPosted) or run here until its result is known.
    // Beginning discards a cancel left from earlier, both here and in the data store; a cancel
    // that came after in_call (the call whose work begins) entered the statement ends the call
    // instead: it throws HY008 with nothing begun, and a need-data phase ends.
    void BeginCancelableWork(const HandleCall& in_call, bool in_isPosted);
    void EndCancelableWork();
    bool IsInCancelableFunction();
    // On the worker, before posted work runs: the worker is known from now on (a cancel sends
    // its records aside), and a cancel that came before it started ends the work (HY008).
    void EnterWorker();
    // The poll that collects a finished asynchronous call: the records a cancel set aside come
    // back as the call's own.
    void CollectPostedWork();
    // Whether an asynchronous call waits on the statement, running or not yet collected.
    bool HasPendingTask();

    // While the handle maps' locks are held (statements, then application, then implementation
    // descriptors, in that order): the entry-point calls inside the statement and its own
    // descriptors, and the marking of all of them retired (found by no call) or live again.
    uint32_t CountCallsInside();
    void SetRetired(bool in_isRetired);
    // Whether an asynchronous call still runs on the statement, or it waits for data, or another
    // thread holds its task mutex: a disconnect cannot free it now.
    bool IsBusyOutsideCalls();
    // Before the statement is freed by a call that holds it: no call finds it any more, and
    // work that runs in it on another thread is told to stop and waited for, with no lock held.
    // False, with nothing done, when another thread frees it already.
    bool RetireAndWaitForOtherCalls();
    // The only cursor is forward-only: SQLSetPos is refused on it (HY109) in S6 and S7.
    SQLRETURN SetPos();

private:
    // The query manager of the prepared statement, made for the current data-store executor.
    SQLQueryManager& GetQueryManager();
    QueryExecutor& GetQueryExecutor();
    // Runs the prepared statement, or answers SQL_NEED_DATA (S8) when values come at execution.
    SQLRETURN StartExecution();
    // Ends the need-data phase (cancel or failure): the values sent are dropped and the
    // statement is back where the execution began (S1 after direct execution).
    void LeaveNeedData();
    // Tells running cancelable work to stop; nothing when none runs.
    void CancelRunningWork();
    // SQLCancel with no cancelable work running and the task mutex held by the caller: what a
    // cancel does when in_call has been the only call on the statement.
    SQLRETURN CancelAlone(const HandleCall& in_call);
    // Begins the need-data phase (S8), led into by the execution whose work runs: a cancel made
    // after that execution entered the statement ends the phase.
    void BeginNeedData();
    // Goes on in the need-data phase (S9 or S10); the phase stays the one its execution began.
    void GoOnInNeedData(StatementStateId in_state);
    // Whether the statement awaits data in a phase that a cancel has ended, begun by an
    // execution made before the cancel, and no call's work runs. Cancel lock held.
    bool IsNeedDataCancelled() const;
    // Ends the need-data phase that IsNeedDataCancelled names; the task mutex held. Never throws:
    // a phase that cannot be left stays, as after a failed SQLCancel.
    void EndCancelledNeedData();
    // Inside cancelable work, where the work would go on past something that forgets a cancel
    // (the data store's executor reset) or would end with the statement awaiting data: throws
    // HY008 when the work has been cancelled.
    void CheckAndThrowCanceledOperation();
    // Inside the work of SQLParamData or SQLPutData, the statement awaiting data: throws HY008
    // when the work has been cancelled, or when a cancel made after the phase's execution
    // entered has ended the phase (the call may have entered after the cancel).
    void CheckAndThrowCanceledNeedData();

    // The state cell of the operation: SQL_SUCCESS when the function's own work decides.
    SQLRETURN CheckState(StatementOperation in_operation);
    // Drops the cursor and the result: a prepared statement goes back to its prepared state,
    // any other drops its executor too and goes back to S1.
    void CloseResult();
    // Drops the cursor, the result and the executor, prepared or not; back to S1.
    void DropResult();
    // Makes the engine when there is none yet and prepares the text into the executor.
    void PrepareText(const Support::varav_wstring& in_text);
    // Puts in_executor (null: none) in place of the executor, dropping first the query manager
    // made for the one it replaces: a new executor may take the old one's address.
    void ReplaceExecutor(Support::AutoPtr<DSI::IQueryExecutor> in_executor);
    // The connection lock, taken before the statement's, when the data store runs the
    // statements of a connection one at a time (executions, catalog functions, SQLPrepare,
    // SQLMoreResults, SQLCloseCursor and SQLFreeStmt hold it throughout); empty otherwise.
    std::unique_ptr<Support::CriticalSectionGuard> HoldConnectionIfOneAtATime();
    // An execution's frame around in_run: the connection held when the data store runs one
    // statement at a time, its diagnostics cleared, and afterwards a transaction the data store
    // ended meanwhile handed to every statement.
    SQLRETURN RunAsExecution(const std::function<SQLRETURN()>& in_run);
    // SQLExecDirect, SQLExecute and the catalog functions inside that frame.
    SQLRETURN ExecuteText(const Support::varav_wstring& in_text);
    SQLRETURN ExecutePrepared();
    SQLRETURN RunCatalogQuery(uint32_t in_functionId, CatalogFunctionId in_id,
                              const std::vector<Support::varav_wstring>& in_names,
                              const std::vector<uint16_t>& in_numbers);
    // Runs the executor over the parameter sets and opens a cursor over a result set (S5), or
    // keeps a count (S4); answers the execution's code (SQL_NO_DATA for no row touched).
    SQLRETURN RunExecutor();
    // The diagnostics header's row counts on entering S4 or S5: a row count for a count of
    // rows, the cursor's count for a result set, -1 where unknown or not meant (both for no
    // result).
    void WriteDiagnosticRowCounts(DSI::IResult* in_result);

    // Fetches the next rowset into the ARD's bindings; a successful fetch (SQL_NO_DATA
    // included) leaves the statement in in_nextState.
    SQLRETURN FetchRows(SQLULEN in_rowsetSize, SQLUSMALLINT* in_rowStatus, SQLULEN* in_rowsFetched,
                        StatementStateId in_nextState);
    // Opens the cursor (S5) over a result set, or keeps a count (S4); either way the
    // diagnostics header takes the result's counts.
    void OpenResult(DSI::IResult* in_result);
    // The row descriptor of a prepared statement: the columns the data store describes before
    // the statement runs, or none.
    void DescribePrepared();
    // The columns of the open result set, or of a prepared one before it runs; null for none.
    DSI::IColumns* GetCurrentColumns();
    // A column number SQLBindCol refuses for the current result (or its absence).
    bool IsPastResultColumns(SQLUSMALLINT in_column, SQLULEN in_maximum);

    // Catalog functions.
    // The data engine, made with the data-store statement on first use; HYC00 for a data
    // store that has none.
    DSI::IDataEngine& GetDataEngine();
    // At Info level and finer: the catalog function's name and the arguments it runs with.
    void LogCatalogCall(uint32_t in_functionId, const std::vector<Support::Variant>& in_arguments);
    // The argument list the data engine is given for the function.
    std::vector<Support::Variant> BuildCatalogArguments(CatalogFunctionId in_id,
                                                        const std::vector<Support::varav_wstring>& in_names,
                                                        const std::vector<uint16_t>& in_numbers);

    // The refusal of a parameter number outside the statement's parameters: 07009, which an
    // ODBC 2 application reads as S1093 (its name for parameters; S1002 is for columns).
    Support::ErrorException InvalidParameterNumber() const;
    // The refusal of an application buffer type this driver does not know (HY003).
    static Support::ErrorException UnknownCTypeError(SQLSMALLINT in_cType);

    // Puts in_new in the role and keeps the listener registration right: a statement stays
    // registered with an explicit descriptor while it holds it in any role.
    void Replace(AppDescriptor*& io_role, AppDescriptor* in_new);
    void ReleaseDescriptors();

    Connection& m_connection;
    SQLHANDLE m_handle;
    DiagManager m_diagnostics;
    std::atomic<bool> m_isAsyncEnabled;
    Support::CriticalSection m_lock;
    std::unique_ptr<ImplParamDescriptor> m_implicitIPD;
    std::unique_ptr<ImplRowDescriptor> m_implicitIRD;
    std::unique_ptr<ImplicitAppDescriptor> m_implicitAPD;
    std::unique_ptr<ImplicitAppDescriptor> m_implicitARD;
    AppDescriptor* m_ard = nullptr;
    AppDescriptor* m_apd = nullptr;
    ImplRowDescriptor* m_ird = nullptr;
    ImplParamDescriptor* m_ipd = nullptr;
    std::unique_ptr<StatementAttributes> m_attributes;
    Support::varav_wstring m_cursorName;
    // Read without the statement lock by SQLCancel.
    std::atomic<StatementStateId> m_stateId{STATE_S1};
    // Destroyed in reverse: the cursor before the results the executor owns, the executor
    // before the engine and the data-store statement.
    Support::AutoPtr<DSI::IStatement> m_dsiStatement;
    Support::AutoPtr<DSI::IDataEngine> m_engine;
    Support::AutoPtr<DSI::IQueryExecutor> m_executor;
    DSI::IResult* m_result = nullptr;
    bool m_isPrepared = false;
    StatementStateId m_preparedState = STATE_S2;
    // The query of a catalog function, which owns its result; destroyed after the cursor.
    std::unique_ptr<CatalogQueryManager> m_catalogQuery;
    std::unique_ptr<ForwardOnlyCursor> m_cursor;
    // Made for m_executor when first needed; dropped whenever the executor changes (destroyed
    // before it).
    std::unique_ptr<SQLQueryManager> m_queryManager;

    // Guards the members below; SQLCancel waits for no other lock while work runs (under this
    // one it only tries the task mutex), and a holder of the task mutex lets it go under this one.
    Support::CriticalSection m_cancelLock;
    // Set by SQLCancel that cancels the running work, cleared when the next cancelable work
    // begins.
    bool m_isCanceled = false;
    bool m_isCancelable = false;
    // The entry (HandleCall::GetEntry) of the call whose cancelable work runs or ran last, and
    // the latest of the entries of the cancels that have arrived: a cancel stops the work of
    // calls that entered before it only.
    uint64_t m_workEntry = 0;
    uint64_t m_cancelEntry = 0;
    // The entry of the execution whose work began the need-data phase (the latest phase: it
    // counts only while the statement awaits data). SQLParamData and SQLPutData go on in the
    // phase and leave it alone, so that a cancel made after the execution ends the phase
    // whichever of them enters meanwhile.
    uint64_t m_needDataEntry = 0;
    // The entry of the execution that began the need-data phase the running work goes on in
    // (read as m_needDataEntry when the work began); 0 when the work began outside one.
    uint64_t m_workNeedDataEntry = 0;
    // The cancelable work runs on a worker of the pool; the worker, once it started.
    bool m_isWorkPosted = false;
    std::thread::id m_worker;
};

} // namespace ODBC
} // namespace Varav

#endif
