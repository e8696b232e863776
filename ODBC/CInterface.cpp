// The library's only door: the exported ODBC functions. Each one hands its arguments to the
// object behind its handle (through the task dispatcher for the task-based functions) and
// returns what that returns; the lookup, the logging and the turning of exceptions into
// diagnostics happen in EntryPointFrame and DoTask.
#include "ODBC/AppDescriptor.h"
#include "ODBC/CInterfaceUtilities.h"
#include "ODBC/CaughtExceptionText.h"
#include "ODBC/Connection.h"
#include "ODBC/ConnectionTasks.h"
#include "ODBC/Descriptor.h"
#include "ODBC/DescriptorHelper.h"
#include "ODBC/DiagManager.h"
#include "ODBC/DoTask.h"
#include "ODBC/Driver.h"
#include "ODBC/EntryPointFrame.h"
#include "ODBC/EventHandlerHelper.h"
#include "ODBC/HandleCall.h"
#include "ODBC/Environment.h"
#include "ODBC/HandleTaskTraits.h"
#include "ODBC/Statement.h"
#include "ODBC/CatalogArguments.h"
#include "ODBC/CatalogTask.h"
#include "ODBC/StatementWorkTask.h"
#include "ODBC/UnbuiltTask.h"
#include "Support/PlatformAbstraction/Platform.h"
#include "Support/varav_wstring.h"

#include <sql.h>
#include <sqlext.h>
#include <sqlucode.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

using namespace Varav::ODBC;
using Varav::Support::Platform;
using Varav::Support::varav_wstring;

namespace
{

// Holds the text arguments of one catalog function. The entries carry no labels, so their position
// is their meaning: a narrow entry point and its W twin must fill the list in the same order and
// with the same number of entries for one CatalogFunctionId.
typedef std::vector<varav_wstring> Names;

// Frame for the functions that work on an environment handle. F is any callable that takes an
// Environment& and returns a SQLRETURN; it runs at most once, before the frame returns, and its
// result is passed back unchanged. An entry point that needs more than one handle type, such as
// SQLFreeHandle, writes the same steps out by hand instead.
template <class F>
SQLRETURN OnEnvironment(SQLHANDLE in_handle, const char* in_function, uint32_t in_functionId, F in_work)
{
    // The try block spans the whole body, including the making of the event scope, because the
    // caller is on the far side of a C interface and no C++ exception may pass through it.
    try
    {
        // The event scope is declared before the call object, so it is destroyed after it. The
        // handler pointer is loaded once here, and the scope works with that one value for the
        // rest of the call.
        EventHandlerHelper scope(in_functionId, Driver::s_dsiEventHandler.load());
        // Starts empty and is filled by the lookup through the reference. It has to be declared at
        // this level, not inside a smaller block, because it must outlive in_work.
        HandleCall call;
        Environment* environment = EntryPointFrame::FindEnvironment(in_handle, in_function, call);
        // Without an object there is nowhere to post a record, so the return code is all the
        // application gets, and in_work is not run.
        if (nullptr == environment)
        {
            return SQL_INVALID_HANDLE;
        }
        // Enter can come only after the lookup, since the DSI environment it reports is taken from
        // the object just found. A call on a bad handle therefore never reaches it.
        scope.Enter(EventHandlerHelper::EVENT_ENVIRONMENT, environment->GetDSIEnvironment());
        return in_work(*environment);
    }
    catch (...)
    {
        // By now the locals of the try block are destroyed, the found object's pointer included,
        // so the handler is given the raw handle and its type and the function's name rather than
        // the object.
        return EntryPointFrame::HandleCaught(SQL_HANDLE_ENV, in_handle, in_function);
    }
}

// Frame for functions on a connection handle that run straight through on the calling thread:
// information, attribute reads, SQLNativeSql and cancelling. Connecting, disconnecting, setting
// attributes and ending a connection's transaction go through DoTask with their own task classes
// instead. Both kinds end in the same three outcomes: the work's own result, an invalid handle, or
// a caught exception.
template <class F>
SQLRETURN OnConnection(SQLHANDLE in_handle, const char* in_function, uint32_t in_functionId, F in_work)
{
    // As in OnEnvironment, the scope is made first, the call object second and the lookup third;
    // the destructors then run in the reverse order once the work's result has been computed.
    try
    {
        EventHandlerHelper scope(in_functionId, Driver::s_dsiEventHandler.load());
        HandleCall call;
        Connection* connection = EntryPointFrame::FindConnection(in_handle, in_function, call);
        if (nullptr == connection)
        {
            return SQL_INVALID_HANDLE;
        }
        // The event names the connection here, so a handler can tell the calls of one connection
        // from those of another by the DSI connection passed along.
        scope.Enter(EventHandlerHelper::EVENT_CONNECTION, connection->GetDSIConnection());
        return in_work(*connection);
    }
    catch (...)
    {
        // The type constant must match the handle this frame looked up. With another type the
        // failure would be looked for under the wrong kind of object and its record could not land
        // on this connection.
        return EntryPointFrame::HandleCaught(SQL_HANDLE_DBC, in_handle, in_function);
    }
}

// While an asynchronous call waits on the statement only that call's own function (through
// the task dispatcher), SQLCancel and freeing the statement reach it (in_isAllowedWhilePending);
// every other function is a sequence error that leaves the pending call's records alone. Work
// that takes the call as well learns from it which other calls it meets.
template <class F>
SQLRETURN OnStatement(SQLHANDLE in_handle, const char* in_function, uint32_t in_functionId, F in_work,
                      bool in_isAllowedWhilePending = false)
{
    // The pending check further down must stay inside this try block as well, since posting its
    // record can itself allocate memory and fail.
    try
    {
        EventHandlerHelper scope(in_functionId, Driver::s_dsiEventHandler.load());
        HandleCall call;
        Statement* statement = EntryPointFrame::FindStatement(in_handle, in_function, call);
        if (nullptr == statement)
        {
            return SQL_INVALID_HANDLE;
        }
        // No DSI object is handed over for a statement, unlike the environment and connection
        // frames. The event type alone tells the handler what level the call is on.
        scope.Enter(EventHandlerHelper::EVENT_STATEMENT, nullptr);
        // The check sits after the lookup, because only a found statement can be asked, and before
        // the work, so a refused function has changed nothing but the diagnostics. For example,
        // SQLBindCol during a waiting SQLExecute stops here, while SQLCancel passes true and goes
        // on.
        if (!in_isAllowedWhilePending && statement->HasPendingTask())
        {
            // No Clear() is made before posting, unlike in SetDescField. The new record joins
            // whatever the statement already holds, which is what keeps the waiting call's records
            // in place.
            statement->GetDiagManager().PostError(Varav::Support::DIAG_FUNC_SEQUENCE_ERR, 1, L"FuncSeqErr",
                                                  -1, -1);
            return SQL_ERROR;
        }
        // The form of the work is chosen at compile time. SQLCancel passes a lambda taking the
        // statement and the call, so it lands in the first branch; the other lambdas in use take
        // only the statement. An ordinary if would not compile, because both calls would then have
        // to be valid for every F.
        if constexpr (std::is_invocable_v<F, Statement&, const HandleCall&>)
        {
            return in_work(*statement, call);
        }
        else
        {
            return in_work(*statement);
        }
    }
    catch (...)
    {
        // Exceptions thrown by the work, for instance while a cursor name is read from the
        // application's buffer, arrive here and are posted on the statement the application passed
        // in.
        return EntryPointFrame::HandleCaught(SQL_HANDLE_STMT, in_handle, in_function);
    }
}

// Frame for functions on a descriptor handle. It follows the connection frame, except that the
// object for the event has to be fetched from the descriptor's parent. SQLCopyDesc uses it for the
// target only and looks up the source within its work.
template <class F>
SQLRETURN OnDescriptor(SQLHANDLE in_handle, const char* in_function, uint32_t in_functionId, F in_work)
{
    try
    {
        EventHandlerHelper scope(in_functionId, Driver::s_dsiEventHandler.load());
        HandleCall call;
        Descriptor* descriptor = EntryPointFrame::FindDescriptor(in_handle, in_function, call);
        if (nullptr == descriptor)
        {
            return SQL_INVALID_HANDLE;
        }
        // Descriptor calls are reported as connection events, using the DSI connection of the
        // connection that owns the descriptor.
        scope.Enter(EventHandlerHelper::EVENT_CONNECTION,
                    descriptor->GetParentConnection().GetDSIConnection());
        return in_work(*descriptor);
    }
    catch (...)
    {
        return EntryPointFrame::HandleCaught(SQL_HANDLE_DESC, in_handle, in_function);
    }
}

// Text values are read in the caller's encoding (bytes for both forms) before the descriptor
// sees them; every other value passes as it came.
template <bool W>
SQLRETURN SetDescField(Descriptor& io_descriptor, SQLSMALLINT in_record, SQLSMALLINT in_field,
                       SQLPOINTER in_value, SQLINTEGER in_bufferLength)
{
    // For a field that is not text, in_value may be a number carried in the pointer itself, so it
    // must not be read through here. The null last argument tells the descriptor that no converted
    // text comes with it.
    if (!DescriptorHelper::IsStringField(in_field))
    {
        return io_descriptor.SQLSetDescField(in_record, in_field, in_value, in_bufferLength, nullptr);
    }
    // Cleared before the text is read because that read can fail, and then SQLSetDescField is
    // never reached. Without this line, records of an earlier call would still stand beside the
    // new failure.
    io_descriptor.GetDiagManager().Clear();
    const varav_wstring text =
        W ? CInterfaceUtilities::ReadWideText(static_cast<const SQLWCHAR*>(in_value), in_bufferLength, true)
          : CInterfaceUtilities::ReadNarrowText(static_cast<const SQLCHAR*>(in_value), in_bufferLength);
    // The raw pointer and length still go along, but the converted text is what matters for a
    // string field. The text is a local, so its address is valid only until this call returns and
    // must be copied by anything that wants to keep it.
    return io_descriptor.SQLSetDescField(in_record, in_field, in_value, in_bufferLength, &text);
}

// Reading diagnostics never posts a record, not even when it fails.
template <class F>
SQLRETURN GetDiagnostics(SQLSMALLINT in_handleType, SQLHANDLE in_handle, const char* in_function,
                         bool in_logInvalid, F in_read)
{
    // Differs from the handle frames in three ways: any handle type is accepted, no event scope is
    // made, and a statement with a waiting call is not turned away. An application can therefore
    // read diagnostics while an asynchronous call is still pending.
    try
    {
        // Placed ahead of the first log line; the returned pointer itself is not needed in this
        // function.
        Driver::GetDriver();
        EntryPointFrame::LogEntrance(in_function);
        HandleCall call;
        // One lookup serves all handle types: it goes from type and handle straight to the
        // diagnostics holder, so the readers passed in never see the owning environment,
        // connection, statement or descriptor.
        DiagManager* diagnostics = EntryPointFrame::GetDiagManager(in_handleType, in_handle, call);
        if (nullptr == diagnostics)
        {
            // The wide functions pass true and the narrow ones false, so an invalid handle leaves
            // a log line only for SQLGetDiagRecW and SQLGetDiagFieldW. The return value is the
            // same for both.
            if (in_logInvalid)
            {
                EntryPointFrame::LogError(in_function, "Invalid handle.");
            }
            return SQL_INVALID_HANDLE;
        }
        // The call object filled above is still alive while the reader runs, as in the other
        // frames. The reader's result, including codes such as SQL_NO_DATA, is returned as it is.
        return in_read(*diagnostics);
    }
    catch (...)
    {
        // Only the log is written here. Going through HandleCaught would post a record into the
        // very list the application is reading and so change what its next read returns.
        EntryPointFrame::LogCaughtText(in_function, CaughtExceptionText::Get());
        return SQL_ERROR;
    }
}

// The diagnostics header of a statement holds a row count only after an execution: before it,
// and while the execution waits for data, reading it is an error (with no record).
bool IsRowCountUnavailable(SQLSMALLINT in_handleType, SQLHANDLE in_handle, SQLSMALLINT in_identifier)
{
    // Both conditions must hold for the row count rule to apply. SQL_DIAG_ROW_COUNT asked of a
    // connection handle, or SQL_DIAG_NUMBER asked of a statement, returns false here and is
    // answered by the diagnostics holder in the usual way.
    if ((SQL_HANDLE_STMT != in_handleType) || (SQL_DIAG_ROW_COUNT != in_identifier))
    {
        return false;
    }
    // The statement is looked up again because the reader was given only the diagnostics holder,
    // which is not asked about executions.
    const Statement* statement = Driver::GetDriver()->GetStatement(in_handle);
    // A handle that no longer leads to a statement counts as available, so the decision then rests
    // with the diagnostics holder and not with this check.
    return (nullptr != statement) && !statement->HasExecutionRowCount();
}

// Common path of the catalog functions. ID is the ODBC function number doubled, plus 0 for the
// narrow form or 1 for the wide one, so each form gets its own task type: SQLTables is function 54
// and gives 108 and 109. CF is the same for both forms and tells which catalog result is wanted.
// The numbers are empty for functions that take only names.
template <int ID, CatalogFunctionId CF>
SQLRETURN RunCatalog(const char* in_function, SQLHANDLE in_handle, std::function<Names()> in_readNames,
                     std::vector<uint16_t> in_numbers = std::vector<uint16_t>())
{
    // The names are read from the application's buffers inside the call's error frame, once the
    // statement is found: a bad length is the statement's diagnostic.
    typename CatalogTask<ID, CF>::TaskParameters parameters;
    // The callable is stored, not called: no buffer of the application has been touched yet at
    // this point. Both arguments were taken by value, so moving them on saves a copy and leaves
    // the caller unaffected.
    parameters.readNames = std::move(in_readNames);
    parameters.numbers = std::move(in_numbers);
    // The task type is fixed by the template arguments, so two entry points that share an ID and
    // CF would share one task type. Keep the pair unique for each exported function.
    return DoTask<CatalogTask<ID, CF>>(in_function, in_handle, parameters);
}

// Runs a piece of statement work as a task. ID follows the same doubling as in RunCatalog. ASYNC
// is true for SQLExecute, SQLFetch and SQLFetchScroll and false for the other functions that come
// here. Since the work is stored and may outlast the entry point's own stack frame, lambdas passed
// in must capture by value; a reference to an entry point's parameter could dangle.
template <int ID, bool ASYNC>
SQLRETURN RunStatementWork(const char* in_function, SQLHANDLE in_handle,
                           std::function<SQLRETURN(Statement&)> in_work)
{
    typename StatementWorkTask<ID, ASYNC>::TaskParameters parameters;
    // Only the work is set. Functions that must first turn application text into a string use
    // RunTextWork, which also fills readArguments.
    parameters.work = std::move(in_work);
    return DoTask<StatementWorkTask<ID, ASYNC>>(in_function, in_handle, parameters);
}

// Statement text read from the application's buffer inside the call's error frame, then handed
// to the work, here or on a worker.
template <int ID, bool ASYNC, bool W>
SQLRETURN RunTextWork(const char* in_function, SQLHANDLE in_handle, const void* in_text, SQLINTEGER in_length,
                      SQLRETURN (Statement::*in_method)(const varav_wstring&))
{
    // One string is shared by the two callables below: the first fills it and the second reads it.
    // A shared pointer is needed because std::function copies its target; with a string captured
    // by value each callable would own a separate one, and the work would see an empty text.
    std::shared_ptr<varav_wstring> text = std::make_shared<varav_wstring>();
    typename StatementWorkTask<ID, ASYNC>::TaskParameters parameters;
    // Keeps only the address and length; the buffer is read when the task calls this. It has to
    // run before the work does, and while the application's buffer is still valid, which is why it
    // is separate from the work and not its first step.
    parameters.readArguments = [text, in_text, in_length]()
    { *text = CInterfaceUtilities::ReadText<W>(in_text, in_length); };
    // Captures no application pointer, only the shared text and the method to call, so the work no
    // longer depends on the caller's buffer. The brackets around the member access are required,
    // since a call binds more tightly than the member pointer operator.
    parameters.work = [text, in_method](Statement& io_statement) { return (io_statement.*in_method)(*text); };
    return DoTask<StatementWorkTask<ID, ASYNC>>(in_function, in_handle, parameters);
}

template <class H, int ID, bool ASYNC> SQLRETURN RunUnbuilt(const char* in_function, SQLHANDLE in_handle)
{
    typename UnbuiltTask<H, ID, ASYNC>::TaskParameters parameters;
    return DoTask<UnbuiltTask<H, ID, ASYNC>>(in_function, in_handle, parameters);
}

} // namespace

// The entry points are the only symbols of the library that others may see.
#pragma GCC visibility push(default)
extern "C"
{

    // Creates an object of the asked type under its parent: environments under the driver,
    // connections under an environment, statements and descriptors under a connection. It is the
    // one entry point that starts the driver, because an application has to get its first handle
    // here before it can call anything else. It also has its own frame, since a failure must be
    // posted on the parent: the new object does not exist yet.
    SQLRETURN SQL_API SQLAllocHandle(SQLSMALLINT HandleType, SQLHANDLE InputHandle, SQLHANDLE* OutputHandle)
    {
        const char* const FUNCTION = "SQLAllocHandle";
        try
        {
            // Must come first: the driver, its log and the event handler used below are available
            // only once the driver has started. Failures up to the log check go to standard error,
            // as there is no log to write to and no handle to post on.
            if (!Driver::EnsureStarted())
            {
                Platform::LogToStdErr("[ODBC] Failed to initialize Driver.");
                return SQL_ERROR;
            }
            Driver* driver = Driver::GetDriver();
            // Checked before the first LogEntrance, which needs the log. A driver that started but
            // supplies no log is treated as a failed start, so the application gets no handle from
            // it.
            if (nullptr == driver->GetDSILog())
            {
                Platform::LogToStdErr(
                    "[ODBC] Failed to initialize IDriver log, check that a non-null log is being "
                    "returned for your IDriver instance.");
                return SQL_ERROR;
            }
            EntryPointFrame::LogEntrance(FUNCTION);
            // Made later than in the other entry points because the event handler can be relied on
            // only after the start-up above. The scope enters an object only once a parent has
            // been found, so allocating an environment reports none.
            EventHandlerHelper scope(SQL_API_SQLALLOCHANDLE, Driver::s_dsiEventHandler.load());
            // Starts as an error and is overwritten by the connection, statement and descriptor
            // cases. The environment case and the default return directly and do not use it.
            SQLRETURN result = SQL_ERROR;
            switch (HandleType)
            {
            case SQL_HANDLE_ENV:
                EntryPointFrame::LogInfo(FUNCTION, "Allocating environment handle.");
                // An environment has no parent, so the input handle must be null. Anything else is
                // refused before the driver is asked to create an object.
                if (nullptr != InputHandle)
                {
                    EntryPointFrame::LogError(FUNCTION, "Invalid non-null handle.");
                    return SQL_INVALID_HANDLE;
                }
                // Returns at once, so the clearing of OutputHandle after the switch does not apply
                // to environments; the driver's method alone decides what is written there.
                return driver->CreateEnvironment(OutputHandle);
            case SQL_HANDLE_DBC:
            {
                EntryPointFrame::LogInfo(FUNCTION, "Allocating connection handle.");
                // The parent is looked up through the call object directly, not through
                // FindEnvironment, because entrance has already been logged above and the error
                // text names the parent. The case needs its own braces so that the call object is
                // not in scope for the later labels.
                HandleCall call(SQL_HANDLE_ENV, InputHandle);
                Environment* environment = call.GetEnvironment();
                if (nullptr == environment)
                {
                    EntryPointFrame::LogError(FUNCTION, "Invalid environment handle.");
                    return SQL_INVALID_HANDLE;
                }
                scope.Enter(EventHandlerHelper::EVENT_ENVIRONMENT, environment->GetDSIEnvironment());
                // The environment creates the connection and writes its handle. Control then
                // breaks out rather than returning, so the clearing step below also covers a
                // failure reported by return code.
                result = environment->SQLAllocHandle(OutputHandle);
                break;
            }
            // Statements and descriptors share one case because both belong to a connection and
            // need the same lookup and event; they differ only in the log line and in the method
            // called at the end.
            case SQL_HANDLE_STMT:
            case SQL_HANDLE_DESC:
            {
                if (SQL_HANDLE_STMT == HandleType)
                {
                    EntryPointFrame::LogInfo(FUNCTION, "Allocating statement handle.");
                }
                // The input handle is read as a connection whichever of the two is wanted. An
                // environment handle passed by mistake is therefore looked up as a connection and
                // refused as invalid.
                HandleCall call(SQL_HANDLE_DBC, InputHandle);
                Connection* connection = call.GetConnection();
                if (nullptr == connection)
                {
                    EntryPointFrame::LogError(FUNCTION, "Invalid connection handle.");
                    return SQL_INVALID_HANDLE;
                }
                scope.Enter(EventHandlerHelper::EVENT_CONNECTION, connection->GetDSIConnection());
                // The choice made at the case label is made again here. A third type added to this
                // case would fall into the descriptor branch unless this expression is extended
                // too.
                result = (SQL_HANDLE_STMT == HandleType) ? connection->SQLAllocStatement(OutputHandle)
                                                         : connection->SQLAllocDescriptor(OutputHandle);
                break;
            }
            // Unknown types are refused without touching OutputHandle, since nothing is known
            // about what the caller expects there.
            default:
                return SQL_ERROR;
            }
            // Only a plain error clears the output. With SQL_SUCCESS_WITH_INFO the handle is good
            // and must be kept. The null test is needed because an application may pass a null
            // output pointer, and the error for that has to be returned and not turned into a
            // crash.
            if ((SQL_ERROR == result) && (nullptr != OutputHandle))
            {
                *OutputHandle = SQL_NULL_HANDLE;
            }
            return result;
        }
        catch (...)
        {
            // The handling below builds strings and posts records, and may itself throw. The inner
            // try keeps such a second exception from leaving the function.
            try
            {
                // A failed environment has neither itself nor a parent to carry a diagnostic, so
                // the text goes to standard error and the application sees only SQL_ERROR.
                if (SQL_HANDLE_ENV == HandleType)
                {
                    Platform::LogToStdErr("[ODBC] Failed to allocate environment handle: " +
                                          CaughtExceptionText::Get());
                    return SQL_ERROR;
                }
                SQLRETURN result = SQL_ERROR;
                // The failure is posted on the parent the application holds: on the environment
                // for a connection, on the connection for a statement or descriptor. That is the
                // handle on which ODBC applications ask for the reason of a failed allocation. Any
                // other type keeps the SQL_ERROR set above.
                if (SQL_HANDLE_DBC == HandleType)
                {
                    result = EntryPointFrame::HandleCaught(SQL_HANDLE_ENV, InputHandle, FUNCTION);
                }
                else if ((SQL_HANDLE_STMT == HandleType) || (SQL_HANDLE_DESC == HandleType))
                {
                    result = EntryPointFrame::HandleCaught(SQL_HANDLE_DBC, InputHandle, FUNCTION);
                }
                // The ODBC handle types run from 1 for an environment to 4 for a descriptor, so
                // this passes 2, 3 and 4. Type 3 clears the output; type 5 leaves it alone,
                // matching the default case of the switch.
                if ((SQL_HANDLE_ENV < HandleType) && (HandleType <= SQL_HANDLE_DESC) &&
                    (nullptr != OutputHandle))
                {
                    *OutputHandle = SQL_NULL_HANDLE;
                }
                return result;
            }
            catch (...)
            {
                // Last resort: a fixed text, with nothing built from the exception, since building
                // the message may be what just failed.
                Platform::LogToStdErr("[ODBC] Unknown error.");
                return SQL_ERROR;
            }
        }
    }

    // Each object is freed by its owner and not by itself: the driver frees environments, an
    // environment its connections, and a connection its statements and descriptors. The frame is
    // written out because the handle type decides which lookup and which owner apply. Statements
    // do not go through OnStatement, so one with a waiting call can still be freed.
    SQLRETURN SQL_API SQLFreeHandle(SQLSMALLINT HandleType, SQLHANDLE Handle)
    {
        const char* const FUNCTION = "SQLFreeHandle";
        try
        {
            EventHandlerHelper scope(SQL_API_SQLFREEHANDLE, Driver::s_dsiEventHandler.load());
            switch (HandleType)
            {
            case SQL_HANDLE_ENV:
            {
                // The call object is declared inside each case, so it is destroyed only after the
                // freeing method has returned and its result has been taken.
                HandleCall call;
                Environment* environment = EntryPointFrame::FindEnvironment(Handle, FUNCTION, call);
                if (nullptr == environment)
                {
                    return SQL_INVALID_HANDLE;
                }
                EntryPointFrame::LogInfo(FUNCTION, "Freeing environment handle.");
                // Both the pointer and the handle are passed on: the pointer says which object to
                // free, the handle is the key the application knew it by. Nothing here may use the
                // pointer after this call.
                return Driver::GetDriver()->FreeEnvironment(environment, Handle);
            }
            case SQL_HANDLE_DBC:
            {
                HandleCall call;
                Connection* connection = EntryPointFrame::FindConnection(Handle, FUNCTION, call);
                if (nullptr == connection)
                {
                    return SQL_INVALID_HANDLE;
                }
                scope.Enter(EventHandlerHelper::EVENT_CONNECTION, connection->GetDSIConnection());
                // The parent is fetched from the connection before the free begins. The event was
                // entered above with the DSI connection for the same reason: afterwards there may
                // be nothing left to ask.
                return connection->GetParentEnvironment().SQLFreeHandle(connection, Handle);
            }
            case SQL_HANDLE_STMT:
            {
                HandleCall call;
                Statement* statement = EntryPointFrame::FindStatement(Handle, FUNCTION, call);
                if (nullptr == statement)
                {
                    return SQL_INVALID_HANDLE;
                }
                scope.Enter(EventHandlerHelper::EVENT_STATEMENT, nullptr);
                // No HasPendingTask check comes before this, on purpose of reaching a statement
                // that is still waiting; dealing with the waiting call is left to the connection's
                // method.
                return statement->GetParentConnection().SQLFreeStatement(statement, Handle);
            }
            case SQL_HANDLE_DESC:
            {
                HandleCall call;
                Descriptor* descriptor = EntryPointFrame::FindDescriptor(Handle, FUNCTION, call);
                if (nullptr == descriptor)
                {
                    return SQL_INVALID_HANDLE;
                }
                // As in OnDescriptor, the event is that of the owning connection, and it has to be
                // entered while the descriptor can still name its parent.
                scope.Enter(EventHandlerHelper::EVENT_CONNECTION,
                            descriptor->GetParentConnection().GetDSIConnection());
                return descriptor->GetParentConnection().SQLFreeDescriptor(descriptor, Handle);
            }
            default:
                return SQL_ERROR;
            }
        }
        catch (...)
        {
            // The caller's own handle type is passed through, so the failure is posted on the
            // object that could not be freed and the application can read it there.
            return EntryPointFrame::HandleCaught(HandleType, Handle, FUNCTION);
        }
    }

    // SQL_DROP frees the whole statement and so takes the same path as SQLFreeHandle; the other
    // options leave the statement in existence and go to its own method. The same comparison is
    // passed as the last argument: dropping is allowed while a call waits, but SQL_CLOSE, for
    // example, is then a sequence error.
    SQLRETURN SQL_API SQLFreeStmt(SQLHSTMT StatementHandle, SQLUSMALLINT Option)
    {
        return OnStatement(
            StatementHandle, "SQLFreeStmt", SQL_API_SQLFREESTMT,
            [&](Statement& io_statement)
            {
                if (SQL_DROP == Option)
                {
                    // After this returns, the statement is gone. That is why the frame does
                    // nothing with the statement once the work has run except pass the result
                    // back.
                    return io_statement.GetParentConnection().SQLFreeStatement(&io_statement,
                                                                               StatementHandle);
                }
                return io_statement.SQLFreeStmt(Option);
            },
            SQL_DROP == Option);
    }

    SQLRETURN SQL_API SQLSetEnvAttr(SQLHENV EnvironmentHandle, SQLINTEGER Attribute, SQLPOINTER Value,
                                    SQLINTEGER StringLength)
    {
        // Capturing by reference is right for the handle frames, because the work runs before this
        // function returns and its parameters are still alive. The task functions further down
        // cannot do the same.
        return OnEnvironment(EnvironmentHandle, "SQLSetEnvAttr", SQL_API_SQLSETENVATTR,
                             [&](Environment& io_environment)
                             { return io_environment.SQLSetEnvAttr(Attribute, Value, StringLength); });
    }

    // The output pointers go to the environment unchecked, so null or short buffers are its
    // concern, and anything it throws is turned into a record on the environment.
    SQLRETURN SQL_API SQLGetEnvAttr(SQLHENV EnvironmentHandle, SQLINTEGER Attribute, SQLPOINTER Value,
                                    SQLINTEGER BufferLength, SQLINTEGER* StringLength)
    {
        return OnEnvironment(
            EnvironmentHandle, "SQLGetEnvAttr", SQL_API_SQLGETENVATTR,
            [&](Environment& io_environment)
            { return io_environment.SQLGetEnvAttr(Attribute, Value, BufferLength, StringLength); });
    }

    // Ends a transaction at one of two levels. A connection goes through the task dispatcher; an
    // environment, which in ODBC stands for the connections under it, is handled here on the
    // calling thread. No other handle type can end a transaction.
    SQLRETURN SQL_API SQLEndTran(SQLSMALLINT HandleType, SQLHANDLE Handle, SQLSMALLINT CompletionType)
    {
        const char* const FUNCTION = "SQLEndTran";
        if (SQL_HANDLE_DBC == HandleType)
        {
            // Lies outside the try block below: filling in one number cannot throw, and DoTask
            // turns the exceptions of the task into diagnostics itself.
            SQLEndTranTask::TaskParameters parameters = {CompletionType};
            return DoTask<SQLEndTranTask>(FUNCTION, Handle, parameters);
        }
        try
        {
            EventHandlerHelper scope(SQL_API_SQLENDTRAN, Driver::s_dsiEventHandler.load());
            // Connections have already been dealt with, so whatever is not an environment here is
            // an error. The handle is not looked up, since its type is already known to be
            // unsuitable; only the log tells of it.
            if (SQL_HANDLE_ENV != HandleType)
            {
                Driver::GetDriver();
                EntryPointFrame::LogError(FUNCTION, "Invalid handle.");
                return SQL_INVALID_HANDLE;
            }
            HandleCall call;
            Environment* environment = EntryPointFrame::FindEnvironment(Handle, FUNCTION, call);
            if (nullptr == environment)
            {
                return SQL_INVALID_HANDLE;
            }
            scope.Enter(EventHandlerHelper::EVENT_ENVIRONMENT, environment->GetDSIEnvironment());
            // Runs while the call object is alive and the event has been entered, the same state
            // in which OnEnvironment would run its work.
            return environment->SQLEndTran(CompletionType);
        }
        catch (...)
        {
            // A failing commit or rollback is posted like any other failure.
            return EntryPointFrame::HandleCaught(SQL_HANDLE_ENV, Handle, FUNCTION);
        }
    }

    // The lambda takes the call as a second parameter, which makes OnStatement choose its first
    // branch, and the final true lets it through while a call is waiting. Both are needed:
    // cancelling is of use precisely while something is pending, and the statement must be able to
    // tell this call from the one to be cancelled.
    SQLRETURN SQL_API SQLCancel(SQLHSTMT StatementHandle)
    {
        return OnStatement(
            StatementHandle, "SQLCancel", SQL_API_SQLCANCEL,
            [](Statement& io_statement, const HandleCall& in_call)
            { return io_statement.SQLCancel(in_call); },
            true);
    }

    // A statement handle is simply handed to SQLCancel, so that call is logged and reported to the
    // event handler as SQLCancel. A connection takes its own path. Other types return an error
    // without a lookup, a log line or a record.
    SQLRETURN SQL_API SQLCancelHandle(SQLSMALLINT HandleType, SQLHANDLE InputHandle)
    {
        if (SQL_HANDLE_STMT == HandleType)
        {
            return SQLCancel(InputHandle);
        }
        if (SQL_HANDLE_DBC != HandleType)
        {
            return SQL_ERROR;
        }
        return OnConnection(InputHandle, "SQLCancelHandle", SQL_API_SQLCANCELHANDLE,
                            [](Connection& io_connection) { return io_connection.SQLCancelHandle(); });
    }

    // Uses the default for the pending flag, so a cursor cannot be closed under a call that is
    // still waiting; the application has to finish or cancel that call first.
    SQLRETURN SQL_API SQLCloseCursor(SQLHSTMT StatementHandle)
    {
        return OnStatement(StatementHandle, "SQLCloseCursor", SQL_API_SQLCLOSECURSOR,
                           [](Statement& io_statement) { return io_statement.CloseCursor(); });
    }

    // Supported may be a single value or a whole array, depending on FunctionId: ODBC defines
    // special numbers that ask for all functions at once. The pointer passes through with no size,
    // so the connection must write exactly the amount the number calls for.
    SQLRETURN SQL_API SQLGetFunctions(SQLHDBC ConnectionHandle, SQLUSMALLINT FunctionId,
                                      SQLUSMALLINT* Supported)
    {
        return OnConnection(ConnectionHandle, "SQLGetFunctions", SQL_API_SQLGETFUNCTIONS,
                            [&](Connection& io_connection)
                            { return io_connection.SQLGetFunctions(FunctionId, Supported); });
    }

    // Answers from the statement directly and not through a task. While an execution is waiting
    // this gives a sequence error, in line with IsRowCountUnavailable, which refuses the same
    // count through the diagnostics header.
    SQLRETURN SQL_API SQLRowCount(SQLHSTMT StatementHandle, SQLLEN* RowCount)
    {
        return OnStatement(StatementHandle, "SQLRowCount", SQL_API_SQLROWCOUNT,
                           [RowCount](Statement& io_statement) { return io_statement.RowCount(RowCount); });
    }

    // Has no character arguments and therefore no wide form, so only the even ID is used: function
    // 59 gives 118. The copying capture keeps the row count and status pointers, not what they
    // point to; the arrays must stay valid until the fetch has written them.
    SQLRETURN SQL_API SQLExtendedFetch(SQLHSTMT hstmt, SQLUSMALLINT fFetchType, SQLLEN irow, SQLULEN* pcrow,
                                       SQLUSMALLINT* rgfRowStatus)
    {
        return RunStatementWork<SQL_API_SQLEXTENDEDFETCH * 2 + 0, false>(
            "SQLExtendedFetch", hstmt,
            [=](Statement& io_statement)
            { return io_statement.ExtendedFetch(fFetchType, irow, pcrow, rgfRowStatus); });
    }

    SQLRETURN SQL_API SQLBindParameter(SQLHSTMT hstmt, SQLUSMALLINT ipar, SQLSMALLINT fParamType,
                                       SQLSMALLINT fCType, SQLSMALLINT fSqlType, SQLULEN cbColDef,
                                       SQLSMALLINT ibScale, SQLPOINTER rgbValue, SQLLEN cbValueMax,
                                       SQLLEN* pcbValue)
    {
        // Although the capture is by reference, the values handed on include rgbValue and
        // pcbValue, which ODBC treats as deferred: they are read at execution, not now. The
        // application has to keep those buffers valid long after this call has returned.
        return OnStatement(hstmt, "SQLBindParameter", SQL_API_SQLBINDPARAMETER,
                           [&](Statement& io_statement)
                           {
                               return io_statement.SQLBindParameter(ipar, fParamType, fCType, fSqlType,
                                                                    cbColDef, ibScale, rgbValue, cbValueMax,
                                                                    pcbValue);
                           });
    }

    // Binding only notes where later fetches are to write. TargetValue and StrLen_or_Ind are
    // therefore addresses for future use, and the data arrives through SQLFetch, SQLFetchScroll or
    // SQLExtendedFetch.
    SQLRETURN SQL_API SQLBindCol(SQLHSTMT StatementHandle, SQLUSMALLINT ColumnNumber, SQLSMALLINT TargetType,
                                 SQLPOINTER TargetValue, SQLLEN BufferLength, SQLLEN* StrLen_or_Ind)
    {
        return OnStatement(StatementHandle, "SQLBindCol", SQL_API_SQLBINDCOL,
                           [&](Statement& io_statement) {
                               return io_statement.SQLBindCol(ColumnNumber, TargetType, TargetValue,
                                                              BufferLength, StrLen_or_Ind);
                           });
    }

    SQLRETURN SQL_API SQLSetDescRec(SQLHDESC DescriptorHandle, SQLSMALLINT RecNumber, SQLSMALLINT Type,
                                    SQLSMALLINT SubType, SQLLEN Length, SQLSMALLINT Precision,
                                    SQLSMALLINT Scale, SQLPOINTER Data, SQLLEN* StringLength,
                                    SQLLEN* Indicator)
    {
        // Sets several fields of one record in a single call. Data, StringLength and Indicator are
        // addresses to be used at fetch or execution time, like those given to SQLBindCol and
        // SQLBindParameter, and none of them is read here.
        return OnDescriptor(DescriptorHandle, "SQLSetDescRec", SQL_API_SQLSETDESCREC,
                            [&](Descriptor& io_descriptor)
                            {
                                return io_descriptor.SQLSetDescRec(RecNumber, Type, SubType, Length,
                                                                   Precision, Scale, Data, StringLength,
                                                                   Indicator);
                            });
    }

    // The target is the frame's handle, because it is the one that changes: errors of the copy are
    // posted there, and the event names the target's connection. The source is only read.
    SQLRETURN SQL_API SQLCopyDesc(SQLHDESC SourceDescHandle, SQLHDESC TargetDescHandle)
    {
        return OnDescriptor(TargetDescHandle, "SQLCopyDesc", SQL_API_SQLCOPYDESC,
                            [&](Descriptor& io_target)
                            {
                                // A second call object is needed, since the frame's own one
                                // belongs to the target. Declared in the work, it lives until the
                                // copy is done, so both lookups stay in force at the same time.
                                HandleCall sourceCall;
                                Descriptor* source = EntryPointFrame::FindDescriptor(
                                    SourceDescHandle, "SQLCopyDesc", sourceCall);
                                // Reported as an invalid handle although the target was found. The
                                // cast is needed because the constant is an int while the other
                                // return gives a SQLRETURN, and a lambda without a stated result
                                // type must return the same type everywhere.
                                if (nullptr == source)
                                {
                                    return static_cast<SQLRETURN>(SQL_INVALID_HANDLE);
                                }
                                return io_target.SQLCopyDesc(*source);
                            });
    }

    // Disconnecting needs nothing but the handle. The parameters object is still made because
    // DoTask has the same signature for every task.
    SQLRETURN SQL_API SQLDisconnect(SQLHDBC ConnectionHandle)
    {
        SQLDisconnectTask::TaskParameters parameters;
        return DoTask<SQLDisconnectTask>("SQLDisconnect", ConnectionHandle, parameters);
    }

    // The prepared statement and its bound parameters are already held by the statement, so the
    // lambda captures nothing. ASYNC is true. Function 12 gives ID 24, which differs from the 22
    // and 23 of SQLExecDirect, so a waiting SQLExecute has a task type of its own.
    SQLRETURN SQL_API SQLExecute(SQLHSTMT StatementHandle)
    {
        return RunStatementWork<SQL_API_SQLEXECUTE * 2 + 0, true>(
            "SQLExecute", StatementHandle, [](Statement& io_statement) { return io_statement.Execute(); });
    }

    // The result is written through the captured pointer when the work runs. Copying the pointer
    // is enough, because the number belongs in the application's variable and not in the parameter
    // of this function.
    SQLRETURN SQL_API SQLNumParams(SQLHSTMT hstmt, SQLSMALLINT* pcpar)
    {
        return RunStatementWork<SQL_API_SQLNUMPARAMS * 2 + 0, false>(
            "SQLNumParams", hstmt,
            [pcpar](Statement& io_statement) { return io_statement.NumParams(pcpar); });
    }

    // Four separate results come back for one parameter marker. The pointers are handed on without
    // tests, so whether some of them may be null is settled in DescribeParam.
    SQLRETURN SQL_API SQLDescribeParam(SQLHSTMT hstmt, SQLUSMALLINT ipar, SQLSMALLINT* pfSqlType,
                                       SQLULEN* pcbParamDef, SQLSMALLINT* pibScale, SQLSMALLINT* pfNullable)
    {
        return RunStatementWork<SQL_API_SQLDESCRIBEPARAM * 2 + 0, false>(
            "SQLDescribeParam", hstmt,
            [=](Statement& io_statement)
            { return io_statement.DescribeParam(ipar, pfSqlType, pcbParamDef, pibScale, pfNullable); });
    }

    // Takes turns with SQLPutData when an execution has answered SQL_NEED_DATA. Each call moves on
    // to the next parameter that wants data and gives back through Value the pointer the
    // application bound for it; the execution goes on when no parameter is left.
    SQLRETURN SQL_API SQLParamData(SQLHSTMT StatementHandle, SQLPOINTER* Value)
    {
        return RunStatementWork<SQL_API_SQLPARAMDATA * 2 + 0, false>(
            "SQLParamData", StatementHandle,
            [Value](Statement& io_statement) { return io_statement.ParamData(Value); });
    }

    // Can be called several times in a row for one parameter, each call bringing a further piece.
    // StrLen_or_Ind is either the length of the piece or an indicator such as SQL_NULL_DATA, so it
    // is passed on as it came and not treated as a plain length. The data itself is not copied
    // here.
    SQLRETURN SQL_API SQLPutData(SQLHSTMT StatementHandle, SQLPOINTER Data, SQLLEN StrLen_or_Ind)
    {
        return RunStatementWork<SQL_API_SQLPUTDATA * 2 + 0, false>(
            "SQLPutData", StatementHandle,
            [Data, StrLen_or_Ind](Statement& io_statement)
            { return io_statement.PutData(Data, StrLen_or_Ind); });
    }

    // Runs as a task although it only asks for a count, so it goes through the dispatcher's
    // handling of statement state and not through the sequence check in OnStatement.
    SQLRETURN SQL_API SQLNumResultCols(SQLHSTMT StatementHandle, SQLSMALLINT* ColumnCount)
    {
        return RunStatementWork<SQL_API_SQLNUMRESULTCOLS * 2 + 0, false>(
            "SQLNumResultCols", StatementHandle,
            [ColumnCount](Statement& io_statement) { return io_statement.NumResultCols(ColumnCount); });
    }

    // Moves to the next row or row set and fills the bound columns. Where to write was settled by
    // SQLBindCol, so nothing is captured; the bound buffers must be valid for as long as the fetch
    // may be waiting, as ASYNC is true.
    SQLRETURN SQL_API SQLFetch(SQLHSTMT StatementHandle)
    {
        return RunStatementWork<SQL_API_SQLFETCH * 2 + 0, true>(
            "SQLFetch", StatementHandle, [](Statement& io_statement) { return io_statement.Fetch(); });
    }

    // The offset has a meaning only for some orientations, such as SQL_FETCH_ABSOLUTE, and is
    // passed along for all of them. Function 1021 gives ID 2042, well apart from the 26 of
    // SQLFetch, so the two fetches never share a task type.
    SQLRETURN SQL_API SQLFetchScroll(SQLHSTMT StatementHandle, SQLSMALLINT FetchOrientation,
                                     SQLLEN FetchOffset)
    {
        return RunStatementWork<SQL_API_SQLFETCHSCROLL * 2 + 0, true>(
            "SQLFetchScroll", StatementHandle,
            [=](Statement& io_statement) { return io_statement.FetchScroll(FetchOrientation, FetchOffset); });
    }

    // Unlike SQLBindCol this writes into TargetValue during the call. Long values may be collected
    // with repeated calls on one column, so how much has been read already has to be remembered by
    // the statement; nothing is kept here.
    SQLRETURN SQL_API SQLGetData(SQLHSTMT StatementHandle, SQLUSMALLINT ColumnNumber, SQLSMALLINT TargetType,
                                 SQLPOINTER TargetValue, SQLLEN BufferLength, SQLLEN* StrLen_or_Ind)
    {
        return RunStatementWork<SQL_API_SQLGETDATA * 2 + 0, false>(
            "SQLGetData", StatementHandle,
            [=](Statement& io_statement) {
                return io_statement.GetData(ColumnNumber, TargetType, TargetValue, BufferLength,
                                            StrLen_or_Ind);
            });
    }

    // The row, operation and lock type are left unnamed and are not passed on, so the statement's
    // answer cannot depend on them.
    SQLRETURN SQL_API SQLSetPos(SQLHSTMT hstmt, SQLSETPOSIROW, SQLUSMALLINT, SQLUSMALLINT)
    {
        return RunStatementWork<SQL_API_SQLSETPOS * 2 + 0, false>(
            "SQLSetPos", hstmt, [](Statement& io_statement) { return io_statement.SetPos(); });
    }

    // Takes the statement on to its next result. What that does to the current cursor and row
    // count is settled in the statement's method, which gets no arguments.
    SQLRETURN SQL_API SQLMoreResults(SQLHSTMT hstmt)
    {
        return RunStatementWork<SQL_API_SQLMORERESULTS * 2 + 0, false>(
            "SQLMoreResults", hstmt, [](Statement& io_statement) { return io_statement.MoreResults(); });
    }

    // Reads one whole record by its number; ODBC counts records from 1. Passing false keeps an
    // invalid handle out of the log. Text goes out in the narrow form, the conversion being done
    // by the diagnostics holder's own method and not here.
    SQLRETURN SQL_API SQLGetDiagRec(SQLSMALLINT HandleType, SQLHANDLE Handle, SQLSMALLINT RecNumber,
                                    SQLCHAR* Sqlstate, SQLINTEGER* NativeError, SQLCHAR* MessageText,
                                    SQLSMALLINT BufferLength, SQLSMALLINT* TextLength)
    {
        return GetDiagnostics(HandleType, Handle, "SQLGetDiagRec", false,
                              [&](DiagManager& io_diagnostics)
                              {
                                  return io_diagnostics.SQLGetDiagRec(RecNumber, Sqlstate, NativeError,
                                                                      MessageText, BufferLength, TextLength);
                              });
    }

    // Separate method for wide text, where SQLGetInfoW and others share one method and pass an
    // encoding instead. Passing true makes an invalid handle leave a log line.
    SQLRETURN SQL_API SQLGetDiagRecW(SQLSMALLINT fHandleType, SQLHANDLE handle, SQLSMALLINT iRecord,
                                     SQLWCHAR* szSqlState, SQLINTEGER* pfNativeError, SQLWCHAR* szErrorMsg,
                                     SQLSMALLINT cbErrorMsgMax, SQLSMALLINT* pcbErrorMsg)
    {
        return GetDiagnostics(fHandleType, handle, "SQLGetDiagRecW", true,
                              [&](DiagManager& io_diagnostics)
                              {
                                  return io_diagnostics.SQLGetDiagRecW(iRecord, szSqlState, pfNativeError,
                                                                       szErrorMsg, cbErrorMsgMax,
                                                                       pcbErrorMsg);
                              });
    }

    SQLRETURN SQL_API SQLGetDiagField(SQLSMALLINT HandleType, SQLHANDLE Handle, SQLSMALLINT RecNumber,
                                      SQLSMALLINT DiagIdentifier, SQLPOINTER DiagInfo,
                                      SQLSMALLINT BufferLength, SQLSMALLINT* StringLength)
    {
        return GetDiagnostics(HandleType, Handle, "SQLGetDiagField", false,
                              [&](DiagManager& io_diagnostics) {
                                  // Tested before the holder is asked, so nothing is written to
                                  // DiagInfo or StringLength when the count is not available. The
                                  // handle's type matters as well as the field, which is why both
                                  // are handed over.
                                  if (IsRowCountUnavailable(HandleType, Handle, DiagIdentifier))
                                  {
                                      return static_cast<SQLRETURN>(SQL_ERROR);
                                  }
                                  return io_diagnostics.SQLGetDiagField(RecNumber, DiagIdentifier, DiagInfo,
                                                                        BufferLength, StringLength);
                              });
    }

    SQLRETURN SQL_API SQLGetDiagFieldW(SQLSMALLINT fHandleType, SQLHANDLE handle, SQLSMALLINT iRecord,
                                       SQLSMALLINT fDiagField, SQLPOINTER rgbDiagInfo,
                                       SQLSMALLINT cbDiagInfoMax, SQLSMALLINT* pcbDiagInfo)
    {
        return GetDiagnostics(fHandleType, handle, "SQLGetDiagFieldW", true,
                              [&](DiagManager& io_diagnostics) {
                                  // The same rule as in the narrow form and in the same place. The
                                  // two must stay alike, or an application would get different
                                  // answers depending on whether it was built for wide characters.
                                  if (IsRowCountUnavailable(fHandleType, handle, fDiagField))
                                  {
                                      return static_cast<SQLRETURN>(SQL_ERROR);
                                  }
                                  return io_diagnostics.SQLGetDiagFieldW(iRecord, fDiagField, rgbDiagInfo,
                                                                         cbDiagInfoMax, pcbDiagInfo);
                              });
    }

    SQLRETURN SQL_API SQLGetInfo(SQLHDBC ConnectionHandle, SQLUSMALLINT InfoType, SQLPOINTER InfoValue,
                                 SQLSMALLINT BufferLength, SQLSMALLINT* StringLength)
    {
        return OnConnection(ConnectionHandle, "SQLGetInfo", SQL_API_SQLGETINFO,
                            [&](Connection& io_connection)
                            {
                                // Narrow and wide forms share one method and differ only in the
                                // encoding argument, which says how text is to be written into
                                // InfoValue. It matters only for information types that return
                                // text; numbers come out the same in both forms.
                                return io_connection.SQLGetInfo(InfoType, varav_wstring::s_appCharEncoding,
                                                                InfoValue, BufferLength, StringLength);
                            });
    }

    SQLRETURN SQL_API SQLGetInfoW(SQLHDBC hdbc, SQLUSMALLINT fInfoType, SQLPOINTER rgbInfoValue,
                                  SQLSMALLINT cbInfoValueMax, SQLSMALLINT* pcbInfoValue)
    {
        // The function number is that of the narrow form, because ODBC gives both forms a single
        // number. An event handler therefore sees one function, while the log and diagnostics get
        // the W name.
        return OnConnection(hdbc, "SQLGetInfoW", SQL_API_SQLGETINFO,
                            [&](Connection& io_connection)
                            {
                                return io_connection.SQLGetInfo(fInfoType,
                                                                varav_wstring::s_driverManagerEncoding,
                                                                rgbInfoValue, cbInfoValueMax, pcbInfoValue);
                            });
    }

    // Reading an attribute runs directly on the calling thread, while SQLSetConnectAttr goes
    // through a task. Value receives either a number or text depending on Attribute, and the
    // encoding is used only for the latter.
    SQLRETURN SQL_API SQLGetConnectAttr(SQLHDBC ConnectionHandle, SQLINTEGER Attribute, SQLPOINTER Value,
                                        SQLINTEGER BufferLength, SQLINTEGER* StringLength)
    {
        return OnConnection(ConnectionHandle, "SQLGetConnectAttr", SQL_API_SQLGETCONNECTATTR,
                            [&](Connection& io_connection)
                            {
                                return io_connection.SQLGetConnectAttr(Attribute,
                                                                       varav_wstring::s_appCharEncoding,
                                                                       Value, BufferLength, StringLength);
                            });
    }

    SQLRETURN SQL_API SQLGetConnectAttrW(SQLHDBC hdbc, SQLINTEGER fAttribute, SQLPOINTER rgbValue,
                                         SQLINTEGER cbValueMax, SQLINTEGER* pcbValue)
    {
        // Uses the driver manager's encoding for text, since the wide string it hands back has to
        // be in the form the driver manager expects, which need not be the form of the
        // application's narrow characters.
        return OnConnection(hdbc, "SQLGetConnectAttrW", SQL_API_SQLGETCONNECTATTR,
                            [&](Connection& io_connection)
                            {
                                return io_connection.SQLGetConnectAttr(fAttribute,
                                                                       varav_wstring::s_driverManagerEncoding,
                                                                       rgbValue, cbValueMax, pcbValue);
                            });
    }

    SQLRETURN SQL_API SQLNativeSql(SQLHDBC hdbc, SQLCHAR* szSqlStrIn, SQLINTEGER cbSqlStrIn,
                                   SQLCHAR* szSqlStr, SQLINTEGER cbSqlStrMax, SQLINTEGER* pcbSqlStr)
    {
        return OnConnection(hdbc, "SQLNativeSql", SQL_API_SQLNATIVESQL,
                            [&](Connection& io_connection)
                            {
                                // Read inside the work so that a bad length or unreadable text
                                // becomes a diagnostic of this connection. The input is turned
                                // into a string of its own before anything is written to the
                                // output buffer.
                                const varav_wstring text =
                                    CInterfaceUtilities::ReadText<false>(szSqlStrIn, cbSqlStrIn);
                                return io_connection.SQLNativeSql(text, varav_wstring::s_appCharEncoding,
                                                                  szSqlStr, cbSqlStrMax, pcbSqlStr);
                            });
    }

    SQLRETURN SQL_API SQLNativeSqlW(SQLHDBC hdbc, SQLWCHAR* szSqlStrIn, SQLINTEGER cbSqlStrIn,
                                    SQLWCHAR* szSqlStr, SQLINTEGER cbSqlStrMax, SQLINTEGER* pcbSqlStr)
    {
        return OnConnection(
            hdbc, "SQLNativeSqlW", SQL_API_SQLNATIVESQL,
            [&](Connection& io_connection)
            {
                // Both directions use the wide form: the input is read as wide text and the result
                // written in the driver manager's encoding. The pair has to be changed together,
                // as in the narrow form above.
                const varav_wstring text = CInterfaceUtilities::ReadText<true>(szSqlStrIn, cbSqlStrIn);
                return io_connection.SQLNativeSql(text, varav_wstring::s_driverManagerEncoding, szSqlStr,
                                                  cbSqlStrMax, pcbSqlStr);
            });
    }

    SQLRETURN SQL_API SQLSetStmtAttr(SQLHSTMT StatementHandle, SQLINTEGER Attribute, SQLPOINTER Value,
                                     SQLINTEGER StringLength)
    {
        // The closing true is the one difference from the wide form, which leaves the argument out
        // and takes the method's default. Value is passed untouched, since for many attributes it
        // is a number and not an address.
        return OnStatement(StatementHandle, "SQLSetStmtAttr", SQL_API_SQLSETSTMTATTR,
                           [&](Statement& io_statement)
                           { return io_statement.SQLSetStmtAttr(Attribute, Value, StringLength, true); });
    }

    // Relies on the default of the last parameter of the statement's method. Changing that default
    // would change the wide form without any edit here.
    SQLRETURN SQL_API SQLSetStmtAttrW(SQLHSTMT hstmt, SQLINTEGER fAttribute, SQLPOINTER rgbValue,
                                      SQLINTEGER cbValueMax)
    {
        return OnStatement(hstmt, "SQLSetStmtAttrW", SQL_API_SQLSETSTMTATTR,
                           [&](Statement& io_statement)
                           { return io_statement.SQLSetStmtAttr(fAttribute, rgbValue, cbValueMax); });
    }

    // Mirrors SQLSetStmtAttr: the narrow form marks itself with a closing true, and the same flag
    // must be given on both sides for text to come back in the form in which it was set.
    SQLRETURN SQL_API SQLGetStmtAttr(SQLHSTMT StatementHandle, SQLINTEGER Attribute, SQLPOINTER Value,
                                     SQLINTEGER BufferLength, SQLINTEGER* StringLength)
    {
        return OnStatement(
            StatementHandle, "SQLGetStmtAttr", SQL_API_SQLGETSTMTATTR,
            [&](Statement& io_statement)
            { return io_statement.SQLGetStmtAttr(Attribute, Value, BufferLength, StringLength, true); });
    }

    SQLRETURN SQL_API SQLGetStmtAttrW(SQLHSTMT hstmt, SQLINTEGER fAttribute, SQLPOINTER rgbValue,
                                      SQLINTEGER cbValueMax, SQLINTEGER* pcbValue)
    {
        return OnStatement(hstmt, "SQLGetStmtAttrW", SQL_API_SQLGETSTMTATTR,
                           [&](Statement& io_statement) {
                               return io_statement.SQLGetStmtAttr(fAttribute, rgbValue, cbValueMax, pcbValue);
                           });
    }

    SQLRETURN SQL_API SQLSetCursorName(SQLHSTMT StatementHandle, SQLCHAR* CursorName, SQLSMALLINT NameLength)
    {
        return OnStatement(StatementHandle, "SQLSetCursorName", SQL_API_SQLSETCURSORNAME,
                           [&](Statement& io_statement) {
                               // The text is converted first and passed as a temporary, which
                               // lives until the method returns. A length such as SQL_NTS is dealt
                               // with by ReadText, so the statement sees only a finished string
                               // and needs no narrow or wide variant.
                               return io_statement.SQLSetCursorName(
                                   CInterfaceUtilities::ReadText<false>(CursorName, NameLength));
                           });
    }

    SQLRETURN SQL_API SQLSetCursorNameW(SQLHSTMT hstmt, SQLWCHAR* szCursor, SQLSMALLINT cbCursor)
    {
        // Shares the function number with the narrow form; after ReadText has done its work the
        // two are the same call on the statement.
        return OnStatement(hstmt, "SQLSetCursorNameW", SQL_API_SQLSETCURSORNAME,
                           [&](Statement& io_statement) {
                               return io_statement.SQLSetCursorName(
                                   CInterfaceUtilities::ReadText<true>(szCursor, cbCursor));
                           });
    }

    // The opposite direction from SQLSetCursorName: here the statement holds the string, so the
    // encoding has to be handed to it along with the buffer it is to fill.
    SQLRETURN SQL_API SQLGetCursorName(SQLHSTMT StatementHandle, SQLCHAR* CursorName,
                                       SQLSMALLINT BufferLength, SQLSMALLINT* NameLength)
    {
        return OnStatement(StatementHandle, "SQLGetCursorName", SQL_API_SQLGETCURSORNAME,
                           [&](Statement& io_statement)
                           {
                               return io_statement.SQLGetCursorName(varav_wstring::s_appCharEncoding,
                                                                    CursorName, BufferLength, NameLength);
                           });
    }

    // Same method with the driver manager's encoding. A buffer that is too small is handled in the
    // shared method, so both forms follow one rule for cutting text short.
    SQLRETURN SQL_API SQLGetCursorNameW(SQLHSTMT hstmt, SQLWCHAR* szCursor, SQLSMALLINT cbCursorMax,
                                        SQLSMALLINT* pcbCursor)
    {
        return OnStatement(hstmt, "SQLGetCursorNameW", SQL_API_SQLGETCURSORNAME,
                           [&](Statement& io_statement)
                           {
                               return io_statement.SQLGetCursorName(varav_wstring::s_driverManagerEncoding,
                                                                    szCursor, cbCursorMax, pcbCursor);
                           });
    }

    SQLRETURN SQL_API SQLSetDescField(SQLHDESC DescriptorHandle, SQLSMALLINT RecNumber,
                                      SQLSMALLINT FieldIdentifier, SQLPOINTER Value, SQLINTEGER BufferLength)
    {
        // The template argument selects how a text value is read. Non-text fields take the same
        // path in both forms, so for a field such as SQL_DESC_TYPE the narrow and wide functions
        // behave alike.
        return OnDescriptor(
            DescriptorHandle, "SQLSetDescField", SQL_API_SQLSETDESCFIELD,
            [&](Descriptor& io_descriptor)
            { return SetDescField<false>(io_descriptor, RecNumber, FieldIdentifier, Value, BufferLength); });
    }

    // Only SetDescField knows which fields are text, so the wide form does not convert anything
    // itself. It differs from the narrow one in the template argument and in the name that appears
    // in the log.
    SQLRETURN SQL_API SQLSetDescFieldW(SQLHDESC DescriptorHandle, SQLSMALLINT RecNumber,
                                       SQLSMALLINT FieldIdentifier, SQLPOINTER Value, SQLINTEGER BufferLength)
    {
        return OnDescriptor(
            DescriptorHandle, "SQLSetDescFieldW", SQL_API_SQLSETDESCFIELD,
            [&](Descriptor& io_descriptor)
            { return SetDescField<true>(io_descriptor, RecNumber, FieldIdentifier, Value, BufferLength); });
    }

    // Reads the name and the main fields of one record at once. Only the name is text, so the
    // encoding bears on Name, BufferLength and StringLength; the remaining outputs are plain
    // numbers. The encoding stands after the name's arguments in the shared method, not first as
    // in DescribeCol.
    SQLRETURN SQL_API SQLGetDescRec(SQLHDESC DescriptorHandle, SQLSMALLINT RecNumber, SQLCHAR* Name,
                                    SQLSMALLINT BufferLength, SQLSMALLINT* StringLength, SQLSMALLINT* Type,
                                    SQLSMALLINT* SubType, SQLLEN* Length, SQLSMALLINT* Precision,
                                    SQLSMALLINT* Scale, SQLSMALLINT* Nullable)
    {
        return OnDescriptor(DescriptorHandle, "SQLGetDescRec", SQL_API_SQLGETDESCREC,
                            [&](Descriptor& io_descriptor)
                            {
                                return io_descriptor.SQLGetDescRec(
                                    RecNumber, Name, BufferLength, StringLength,
                                    varav_wstring::s_appCharEncoding, Type, SubType, Length, Precision, Scale,
                                    Nullable);
                            });
    }

    SQLRETURN SQL_API SQLGetDescRecW(SQLHDESC hdesc, SQLSMALLINT iRecord, SQLWCHAR* szName,
                                     SQLSMALLINT cchNameMax, SQLSMALLINT* pcchName, SQLSMALLINT* pfType,
                                     SQLSMALLINT* pfSubType, SQLLEN* pLength, SQLSMALLINT* pPrecision,
                                     SQLSMALLINT* pScale, SQLSMALLINT* pNullable)
    {
        // The event is reported with the common function number. Apart from the encoding the
        // argument order matches the narrow form, and since neighbouring pointers have the same
        // type, the compiler would not notice two of them swapped.
        return OnDescriptor(hdesc, "SQLGetDescRecW", SQL_API_SQLGETDESCREC,
                            [&](Descriptor& io_descriptor)
                            {
                                return io_descriptor.SQLGetDescRec(iRecord, szName, cchNameMax, pcchName,
                                                                   varav_wstring::s_driverManagerEncoding,
                                                                   pfType, pfSubType, pLength, pPrecision,
                                                                   pScale, pNullable);
                            });
    }

    SQLRETURN SQL_API SQLGetDescField(SQLHDESC DescriptorHandle, SQLSMALLINT RecNumber,
                                      SQLSMALLINT FieldIdentifier, SQLPOINTER Value, SQLINTEGER BufferLength,
                                      SQLINTEGER* StringLength)
    {
        // Whether Value receives text, a number or an address depends on the field, so the
        // descriptor decides how many bytes to write; the encoding is passed every time and
        // matters for text only.
        return OnDescriptor(DescriptorHandle, "SQLGetDescField", SQL_API_SQLGETDESCFIELD,
                            [&](Descriptor& io_descriptor)
                            {
                                return io_descriptor.SQLGetDescField(RecNumber, FieldIdentifier, Value,
                                                                     BufferLength, StringLength,
                                                                     varav_wstring::s_appCharEncoding);
                            });
    }

    // Goes to the same method as the narrow form. No IsStringField test is needed on this side,
    // because nothing has to be converted before the descriptor is called.
    SQLRETURN SQL_API SQLGetDescFieldW(SQLHDESC hdesc, SQLSMALLINT iRecord, SQLSMALLINT iField,
                                       SQLPOINTER rgbValue, SQLINTEGER cbBufferLength,
                                       SQLINTEGER* StringLength)
    {
        return OnDescriptor(hdesc, "SQLGetDescFieldW", SQL_API_SQLGETDESCFIELD,
                            [&](Descriptor& io_descriptor)
                            {
                                return io_descriptor.SQLGetDescField(iRecord, iField, rgbValue,
                                                                     cbBufferLength, StringLength,
                                                                     varav_wstring::s_driverManagerEncoding);
                            });
    }

    // Only packs the raw pointers and lengths; the three strings are read within the task. The
    // braces fill the fields by position, so this order must match the order of the fields in the
    // task's parameters. The template argument false selects narrow text.
    SQLRETURN SQL_API SQLConnect(SQLHDBC ConnectionHandle, SQLCHAR* ServerName, SQLSMALLINT NameLength1,
                                 SQLCHAR* UserName, SQLSMALLINT NameLength2, SQLCHAR* Authentication,
                                 SQLSMALLINT NameLength3)
    {
        SQLConnectTask<false>::TaskParameters parameters = {ServerName,  NameLength1,    UserName,
                                                            NameLength2, Authentication, NameLength3};
        return DoTask<SQLConnectTask<false>>("SQLConnect", ConnectionHandle, parameters);
    }

    // Lengths come in pairs with their strings. The wide task type has pointers of another type,
    // so mixing up the two forms does not compile, but swapping two strings within one form does.
    SQLRETURN SQL_API SQLConnectW(SQLHDBC hdbc, SQLWCHAR* szDSN, SQLSMALLINT cbDSN, SQLWCHAR* szUID,
                                  SQLSMALLINT cbUID, SQLWCHAR* szAuthStr, SQLSMALLINT cbAuthStr)
    {
        SQLConnectTask<true>::TaskParameters parameters = {szDSN, cbDSN, szUID, cbUID, szAuthStr, cbAuthStr};
        return DoTask<SQLConnectTask<true>>("SQLConnectW", hdbc, parameters);
    }

    // Takes a whole connection string in place of the three separate values of SQLConnect, and may
    // give a completed string back. The window handle and fDriverCompletion tell whether the user
    // may be prompted; neither is judged here, both just travel with the strings.
    SQLRETURN SQL_API SQLDriverConnect(SQLHDBC hdbc, SQLHWND hwnd, SQLCHAR* szConnStrIn,
                                       SQLSMALLINT cbConnStrIn, SQLCHAR* szConnStrOut,
                                       SQLSMALLINT cbConnStrOutMax, SQLSMALLINT* pcbConnStrOut,
                                       SQLUSMALLINT fDriverCompletion)
    {
        SQLDriverConnectTask<false>::TaskParameters parameters = {
            hwnd, szConnStrIn, cbConnStrIn, szConnStrOut, cbConnStrOutMax, pcbConnStrOut, fDriverCompletion};
        return DoTask<SQLDriverConnectTask<false>>("SQLDriverConnect", hdbc, parameters);
    }

    // Both the input and the output string are wide here. The same task template serves both
    // forms, so a change to the order of its fields must be followed in both entry points.
    SQLRETURN SQL_API SQLDriverConnectW(SQLHDBC hdbc, SQLHWND hwnd, SQLWCHAR* szConnStrIn,
                                        SQLSMALLINT cbConnStrIn, SQLWCHAR* szConnStrOut,
                                        SQLSMALLINT cbConnStrOutMax, SQLSMALLINT* pcbConnStrOut,
                                        SQLUSMALLINT fDriverCompletion)
    {
        SQLDriverConnectTask<true>::TaskParameters parameters = {
            hwnd, szConnStrIn, cbConnStrIn, szConnStrOut, cbConnStrOutMax, pcbConnStrOut, fDriverCompletion};
        return DoTask<SQLDriverConnectTask<true>>("SQLDriverConnectW", hdbc, parameters);
    }

    // May be called several times for one connection: in ODBC it answers SQL_NEED_DATA until the
    // application has supplied enough values. What was given in earlier rounds is not kept here
    // and has to be held by the connection.
    SQLRETURN SQL_API SQLBrowseConnect(SQLHDBC hdbc, SQLCHAR* szConnStrIn, SQLSMALLINT cbConnStrIn,
                                       SQLCHAR* szConnStrOut, SQLSMALLINT cbConnStrOutMax,
                                       SQLSMALLINT* pcbConnStrOut)
    {
        SQLBrowseConnectTask<false>::TaskParameters parameters = {szConnStrIn, cbConnStrIn, szConnStrOut,
                                                                  cbConnStrOutMax, pcbConnStrOut};
        return DoTask<SQLBrowseConnectTask<false>>("SQLBrowseConnect", hdbc, parameters);
    }

    SQLRETURN SQL_API SQLBrowseConnectW(SQLHDBC hdbc, SQLWCHAR* szConnStrIn, SQLSMALLINT cbConnStrIn,
                                        SQLWCHAR* szConnStrOut, SQLSMALLINT cbConnStrOutMax,
                                        SQLSMALLINT* pcbConnStrOut)
    {
        // The output buffer and its length pointer are part of the parameters because this
        // function returns text even when the connection is not yet made.
        SQLBrowseConnectTask<true>::TaskParameters parameters = {szConnStrIn, cbConnStrIn, szConnStrOut,
                                                                 cbConnStrOutMax, pcbConnStrOut};
        return DoTask<SQLBrowseConnectTask<true>>("SQLBrowseConnectW", hdbc, parameters);
    }

    // Value is a number or the address of text, depending on Attribute, so it is passed on as a
    // bare pointer and read, if at all, within the task. StringLength has a meaning only for text.
    SQLRETURN SQL_API SQLSetConnectAttr(SQLHDBC ConnectionHandle, SQLINTEGER Attribute, SQLPOINTER Value,
                                        SQLINTEGER StringLength)
    {
        SQLSetConnectAttrTask<false>::TaskParameters parameters = {Attribute, Value, StringLength};
        return DoTask<SQLSetConnectAttrTask<false>>("SQLSetConnectAttr", ConnectionHandle, parameters);
    }

    // Differs from the narrow form in the task's template argument, which settles how a text value
    // is read; numbers carried in the pointer are the same for both.
    SQLRETURN SQL_API SQLSetConnectAttrW(SQLHDBC hdbc, SQLINTEGER fAttribute, SQLPOINTER rgbValue,
                                         SQLINTEGER cbValue)
    {
        SQLSetConnectAttrTask<true>::TaskParameters parameters = {fAttribute, rgbValue, cbValue};
        return DoTask<SQLSetConnectAttrTask<true>>("SQLSetConnectAttr", hdbc, parameters);
    }

    // Template arguments in order: the ID, ASYNC and W. Function 19 gives 38 here and 39 for the
    // wide form. ASYNC is false, although SQLExecDirect, which also starts from text, passes true.
    SQLRETURN SQL_API SQLPrepare(SQLHSTMT StatementHandle, SQLCHAR* StatementText, SQLINTEGER TextLength)
    {
        return RunTextWork<SQL_API_SQLPREPARE * 2 + 0, false, false>("SQLPrepare", StatementHandle,
                                                                     StatementText, TextLength,
                                                                     &Statement::Prepare);
    }

    // After the text has been read, both forms call the same Statement::Prepare with the same kind
    // of string, so the statement never learns which form was used.
    SQLRETURN SQL_API SQLPrepareW(SQLHSTMT hstmt, SQLWCHAR* StatementText, SQLINTEGER TextLength)
    {
        return RunTextWork<SQL_API_SQLPREPARE * 2 + 1, false, true>("SQLPrepareW", hstmt, StatementText,
                                                                    TextLength, &Statement::Prepare);
    }

    // Prepares and executes in one call. Function 11 gives 22 here and 23 for the wide form. ASYNC
    // is true, and because the text has been copied into the shared string before the work begins,
    // the application's buffer is not read by the work itself.
    SQLRETURN SQL_API SQLExecDirect(SQLHSTMT StatementHandle, SQLCHAR* StatementText, SQLINTEGER TextLength)
    {
        return RunTextWork<SQL_API_SQLEXECDIRECT * 2 + 0, true, false>(
            "SQLExecDirect", StatementHandle, StatementText, TextLength, &Statement::ExecuteDirect);
    }

    // The odd ID gives the wide form a task type of its own. A call that is still waiting is taken
    // up again through the dispatcher, so the application should repeat the same form of the
    // function it began with.
    SQLRETURN SQL_API SQLExecDirectW(SQLHSTMT hstmt, SQLWCHAR* StatementText, SQLINTEGER TextLength)
    {
        return RunTextWork<SQL_API_SQLEXECDIRECT * 2 + 1, true, true>("SQLExecDirectW", hstmt, StatementText,
                                                                      TextLength, &Statement::ExecuteDirect);
    }

    // The column name is the only text among the results, and the encoding for it comes first in
    // the method's arguments. Columns are numbered from 1 in ODBC, with 0 meaning the bookmark
    // column; the number is not checked here.
    SQLRETURN SQL_API SQLDescribeCol(SQLHSTMT StatementHandle, SQLUSMALLINT ColumnNumber, SQLCHAR* ColumnName,
                                     SQLSMALLINT BufferLength, SQLSMALLINT* NameLength, SQLSMALLINT* DataType,
                                     SQLULEN* ColumnSize, SQLSMALLINT* DecimalDigits, SQLSMALLINT* Nullable)
    {
        return RunStatementWork<SQL_API_SQLDESCRIBECOL * 2 + 0, false>(
            "SQLDescribeCol", StatementHandle,
            [=](Statement& io_statement)
            {
                return io_statement.DescribeCol(varav_wstring::s_appCharEncoding, ColumnNumber, ColumnName,
                                                BufferLength, NameLength, DataType, ColumnSize, DecimalDigits,
                                                Nullable);
            });
    }

    SQLRETURN SQL_API SQLDescribeColW(SQLHSTMT hstmt, SQLUSMALLINT ColumnNumber, SQLWCHAR* ColumnName,
                                      SQLSMALLINT BufferLength, SQLSMALLINT* NameLength,
                                      SQLSMALLINT* DataType, SQLULEN* ColumnSize, SQLSMALLINT* DecimalDigits,
                                      SQLSMALLINT* Nullable)
    {
        // Function 8 gives 17 for the wide form and 16 for the narrow one. The pointers are copied
        // into the lambda, so the application's variables are written when the work runs.
        return RunStatementWork<SQL_API_SQLDESCRIBECOL * 2 + 1, false>(
            "SQLDescribeColW", hstmt,
            [=](Statement& io_statement)
            {
                return io_statement.DescribeCol(varav_wstring::s_driverManagerEncoding, ColumnNumber,
                                                ColumnName, BufferLength, NameLength, DataType, ColumnSize,
                                                DecimalDigits, Nullable);
            });
    }

    // Returns one property of a column, as text through CharacterAttribute or as a number through
    // NumericAttribute. Which of the two is used follows from FieldIdentifier inside the
    // statement, so both are always passed along.
    SQLRETURN SQL_API SQLColAttribute(SQLHSTMT StatementHandle, SQLUSMALLINT ColumnNumber,
                                      SQLUSMALLINT FieldIdentifier, SQLPOINTER CharacterAttribute,
                                      SQLSMALLINT BufferLength, SQLSMALLINT* StringLength,
                                      SQLLEN* NumericAttribute)
    {
        return RunStatementWork<SQL_API_SQLCOLATTRIBUTE * 2 + 0, false>(
            "SQLColAttribute", StatementHandle,
            [=](Statement& io_statement)
            {
                return io_statement.ColAttribute(varav_wstring::s_appCharEncoding, ColumnNumber,
                                                 FieldIdentifier, CharacterAttribute, BufferLength,
                                                 StringLength, NumericAttribute);
            });
    }

    SQLRETURN SQL_API SQLColAttributeW(SQLHSTMT hstmt, SQLUSMALLINT iCol, SQLUSMALLINT iField,
                                       SQLPOINTER pCharAttr, SQLSMALLINT cbDescMax, SQLSMALLINT* pcbCharAttr,
                                       SQLLEN* pNumAttr)
    {
        // Function 6 gives 13 here and 12 for the narrow form. The encoding is the only argument
        // that differs in substance; the rest are the same values under other names.
        return RunStatementWork<SQL_API_SQLCOLATTRIBUTE * 2 + 1, false>(
            "SQLColAttributeW", hstmt,
            [=](Statement& io_statement)
            {
                return io_statement.ColAttribute(varav_wstring::s_driverManagerEncoding, iCol, iField,
                                                 pCharAttr, cbDescMax, pcbCharAttr, pNumAttr);
            });
    }

    SQLRETURN SQL_API SQLGetTypeInfo(SQLHSTMT StatementHandle, SQLSMALLINT DataType)
    {
        // The single name is a constant, so the reader touches no application memory. The type is
        // signed while the list holds unsigned numbers: SQL_VARCHAR, 12, stays 12, but SQL_BIGINT,
        // -5, becomes 65531, and whoever reads it must convert it back to 16 bits signed. The cast
        // is also required by the braces, which forbid a silent narrowing.
        return RunCatalog<SQL_API_SQLGETTYPEINFO * 2 + 0, CF_GET_TYPE_INFO>(
            "SQLGetTypeInfo", StatementHandle, []() { return Names{varav_wstring("")}; },
            {static_cast<uint16_t>(DataType)});
    }

    SQLRETURN SQL_API SQLGetTypeInfoW(SQLHSTMT StatementHandle, SQLSMALLINT DataType)
    {
        // There is no text argument to convert, so the wide form does exactly what the narrow one
        // does, apart from its name and its ID, 95 instead of 94.
        return RunCatalog<SQL_API_SQLGETTYPEINFO * 2 + 1, CF_GET_TYPE_INFO>(
            "SQLGetTypeInfoW", StatementHandle, []() { return Names{varav_wstring("")}; },
            {static_cast<uint16_t>(DataType)});
    }

    SQLRETURN SQL_API SQLTables(SQLHSTMT StatementHandle, SQLCHAR* CatalogName, SQLSMALLINT CatalogNameLength,
                                SQLCHAR* SchemaName, SQLSMALLINT SchemaNameLength, SQLCHAR* TableName,
                                SQLSMALLINT TableNameLength, SQLCHAR* TableType, SQLSMALLINT TableTypeLength)
    {
        // The capture copies pointers and lengths, and the conversion happens only when the task
        // calls the lambda. Entries of a braced list are evaluated from left to right, so if the
        // schema length is bad, the catalog has been read already and the table name has not.
        return RunCatalog<SQL_API_SQLTABLES * 2 + 0, CF_TABLES>(
            "SQLTables", StatementHandle,
            [=]() { return Names{CatalogArguments::CacheNarrow(CatalogName, CatalogNameLength),
                                 CatalogArguments::CacheNarrow(SchemaName, SchemaNameLength),
                                 CatalogArguments::CacheNarrow(TableName, TableNameLength),
                                 CatalogArguments::CacheNarrow(TableType, TableTypeLength)}; });
    }

    SQLRETURN SQL_API SQLTablesW(SQLHSTMT StatementHandle, SQLWCHAR* CatalogName,
                                 SQLSMALLINT CatalogNameLength, SQLWCHAR* SchemaName,
                                 SQLSMALLINT SchemaNameLength, SQLWCHAR* TableName,
                                 SQLSMALLINT TableNameLength, SQLWCHAR* TableType,
                                 SQLSMALLINT TableTypeLength)
    {
        // The table type goes through a reader of its own, CacheWideTableType, while the narrow
        // form uses the ordinary one for all four. Do not fold it into CacheWide merely to make
        // the lines look alike.
        return RunCatalog<SQL_API_SQLTABLES * 2 + 1, CF_TABLES>(
            "SQLTablesW", StatementHandle,
            [=]() { return Names{CatalogArguments::CacheWide(CatalogName, CatalogNameLength),
                                 CatalogArguments::CacheWide(SchemaName, SchemaNameLength),
                                 CatalogArguments::CacheWide(TableName, TableNameLength),
                                 CatalogArguments::CacheWideTableType(TableType, TableTypeLength)}; });
    }

    // The fourth name is a column name here but a table type in SQLTables. Only CF tells the task
    // how to understand the position, so the ID and CF must be changed together.
    SQLRETURN SQL_API SQLColumns(SQLHSTMT StatementHandle, SQLCHAR* CatalogName,
                                 SQLSMALLINT CatalogNameLength, SQLCHAR* SchemaName,
                                 SQLSMALLINT SchemaNameLength, SQLCHAR* TableName,
                                 SQLSMALLINT TableNameLength, SQLCHAR* ColumnName,
                                 SQLSMALLINT ColumnNameLength)
    {
        return RunCatalog<SQL_API_SQLCOLUMNS * 2 + 0, CF_COLUMNS>(
            "SQLColumns", StatementHandle,
            [=]() { return Names{CatalogArguments::CacheNarrow(CatalogName, CatalogNameLength),
                                 CatalogArguments::CacheNarrow(SchemaName, SchemaNameLength),
                                 CatalogArguments::CacheNarrow(TableName, TableNameLength),
                                 CatalogArguments::CacheNarrow(ColumnName, ColumnNameLength)}; });
    }

    SQLRETURN SQL_API SQLColumnsW(SQLHSTMT StatementHandle, SQLWCHAR* CatalogName,
                                  SQLSMALLINT CatalogNameLength, SQLWCHAR* SchemaName,
                                  SQLSMALLINT SchemaNameLength, SQLWCHAR* TableName,
                                  SQLSMALLINT TableNameLength, SQLWCHAR* ColumnName,
                                  SQLSMALLINT ColumnNameLength)
    {
        // Function 40 gives 81 here and 80 for the narrow form, while CF_COLUMNS is common to
        // both: one catalog result, two task types.
        return RunCatalog<SQL_API_SQLCOLUMNS * 2 + 1, CF_COLUMNS>(
            "SQLColumnsW", StatementHandle,
            [=]() { return Names{CatalogArguments::CacheWide(CatalogName, CatalogNameLength),
                                 CatalogArguments::CacheWide(SchemaName, SchemaNameLength),
                                 CatalogArguments::CacheWide(TableName, TableNameLength),
                                 CatalogArguments::CacheWide(ColumnName, ColumnNameLength)}; });
    }

    // Takes the same four names as SQLColumns and differs only in its ID and CF. In ODBC the table
    // name is an ordinary argument here and not a search pattern; that distinction is not made at
    // this point, where the four are read alike.
    SQLRETURN SQL_API SQLColumnPrivileges(SQLHSTMT StatementHandle, SQLCHAR* CatalogName,
                                          SQLSMALLINT CatalogNameLength, SQLCHAR* SchemaName,
                                          SQLSMALLINT SchemaNameLength, SQLCHAR* TableName,
                                          SQLSMALLINT TableNameLength, SQLCHAR* ColumnName,
                                          SQLSMALLINT ColumnNameLength)
    {
        return RunCatalog<SQL_API_SQLCOLUMNPRIVILEGES * 2 + 0, CF_COLUMN_PRIVILEGES>(
            "SQLColumnPrivileges", StatementHandle,
            [=]() { return Names{CatalogArguments::CacheNarrow(CatalogName, CatalogNameLength),
                                 CatalogArguments::CacheNarrow(SchemaName, SchemaNameLength),
                                 CatalogArguments::CacheNarrow(TableName, TableNameLength),
                                 CatalogArguments::CacheNarrow(ColumnName, ColumnNameLength)}; });
    }

    // Reads all four names with CacheWide. The SQLSMALLINT lengths are handed over unchanged,
    // negative values such as SQL_NTS included.
    SQLRETURN SQL_API SQLColumnPrivilegesW(SQLHSTMT StatementHandle, SQLWCHAR* CatalogName,
                                           SQLSMALLINT CatalogNameLength, SQLWCHAR* SchemaName,
                                           SQLSMALLINT SchemaNameLength, SQLWCHAR* TableName,
                                           SQLSMALLINT TableNameLength, SQLWCHAR* ColumnName,
                                           SQLSMALLINT ColumnNameLength)
    {
        return RunCatalog<SQL_API_SQLCOLUMNPRIVILEGES * 2 + 1, CF_COLUMN_PRIVILEGES>(
            "SQLColumnPrivilegesW", StatementHandle,
            [=]() { return Names{CatalogArguments::CacheWide(CatalogName, CatalogNameLength),
                                 CatalogArguments::CacheWide(SchemaName, SchemaNameLength),
                                 CatalogArguments::CacheWide(TableName, TableNameLength),
                                 CatalogArguments::CacheWide(ColumnName, ColumnNameLength)}; });
    }

    // Three names and no numbers, so the last parameter of RunCatalog takes its default, an empty
    // list. The code behind the task has to expect exactly three entries for CF_TABLE_PRIVILEGES.
    SQLRETURN SQL_API SQLTablePrivileges(SQLHSTMT StatementHandle, SQLCHAR* CatalogName,
                                         SQLSMALLINT CatalogNameLength, SQLCHAR* SchemaName,
                                         SQLSMALLINT SchemaNameLength, SQLCHAR* TableName,
                                         SQLSMALLINT TableNameLength)
    {
        return RunCatalog<SQL_API_SQLTABLEPRIVILEGES * 2 + 0, CF_TABLE_PRIVILEGES>(
            "SQLTablePrivileges", StatementHandle,
            [=]() { return Names{CatalogArguments::CacheNarrow(CatalogName, CatalogNameLength),
                                 CatalogArguments::CacheNarrow(SchemaName, SchemaNameLength),
                                 CatalogArguments::CacheNarrow(TableName, TableNameLength)}; });
    }

    SQLRETURN SQL_API SQLTablePrivilegesW(SQLHSTMT StatementHandle, SQLWCHAR* CatalogName,
                                          SQLSMALLINT CatalogNameLength, SQLWCHAR* SchemaName,
                                          SQLSMALLINT SchemaNameLength, SQLWCHAR* TableName,
                                          SQLSMALLINT TableNameLength)
    {
        // Function 70 gives 141 here and 140 for the narrow form; the order of catalog, schema and
        // table is the same.
        return RunCatalog<SQL_API_SQLTABLEPRIVILEGES * 2 + 1, CF_TABLE_PRIVILEGES>(
            "SQLTablePrivilegesW", StatementHandle,
            [=]() { return Names{CatalogArguments::CacheWide(CatalogName, CatalogNameLength),
                                 CatalogArguments::CacheWide(SchemaName, SchemaNameLength),
                                 CatalogArguments::CacheWide(TableName, TableNameLength)}; });
    }

    SQLRETURN SQL_API SQLStatistics(SQLHSTMT StatementHandle, SQLCHAR* CatalogName,
                                    SQLSMALLINT CatalogNameLength, SQLCHAR* SchemaName,
                                    SQLSMALLINT SchemaNameLength, SQLCHAR* TableName,
                                    SQLSMALLINT TableNameLength, SQLUSMALLINT Option0, SQLUSMALLINT Option1)
    {
        // The two options travel as numbers in parameter order. Braces matter: {1, 0} makes a list
        // holding 1 and 0, whereas a vector built with round brackets from the same values would
        // hold a single 0. No cast is needed, because both options are already unsigned 16-bit
        // values.
        return RunCatalog<SQL_API_SQLSTATISTICS * 2 + 0, CF_STATISTICS>(
            "SQLStatistics", StatementHandle,
            [=]() { return Names{CatalogArguments::CacheNarrow(CatalogName, CatalogNameLength),
                                 CatalogArguments::CacheNarrow(SchemaName, SchemaNameLength),
                                 CatalogArguments::CacheNarrow(TableName, TableNameLength)}; },
            {Option0, Option1});
    }

    SQLRETURN SQL_API SQLStatisticsW(SQLHSTMT StatementHandle, SQLWCHAR* CatalogName,
                                     SQLSMALLINT CatalogNameLength, SQLWCHAR* SchemaName,
                                     SQLSMALLINT SchemaNameLength, SQLWCHAR* TableName,
                                     SQLSMALLINT TableNameLength, SQLUSMALLINT Option0, SQLUSMALLINT Option1)
    {
        // The numbers are the same for both forms, since only text depends on the character width.
        // They are copied when the call is made, while the names wait for the reader.
        return RunCatalog<SQL_API_SQLSTATISTICS * 2 + 1, CF_STATISTICS>(
            "SQLStatisticsW", StatementHandle,
            [=]() { return Names{CatalogArguments::CacheWide(CatalogName, CatalogNameLength),
                                 CatalogArguments::CacheWide(SchemaName, SchemaNameLength),
                                 CatalogArguments::CacheWide(TableName, TableNameLength)}; },
            {Option0, Option1});
    }

    SQLRETURN SQL_API SQLSpecialColumns(SQLHSTMT StatementHandle, SQLUSMALLINT IdentifierType,
                                        SQLCHAR* CatalogName, SQLSMALLINT CatalogNameLength,
                                        SQLCHAR* SchemaName, SQLSMALLINT SchemaNameLength, SQLCHAR* TableName,
                                        SQLSMALLINT TableNameLength, SQLUSMALLINT Option0,
                                        SQLUSMALLINT Option1)
    {
        // A constant stands first, so catalog, schema and table sit at positions 1, 2 and 3 and
        // not at 0, 1 and 2 as in SQLStatistics. IdentifierType comes ahead of the names in the
        // parameter list but is a number, and so leads the other list, followed by the two
        // options.
        return RunCatalog<SQL_API_SQLSPECIALCOLUMNS * 2 + 0, CF_SPECIAL_COLUMNS>(
            "SQLSpecialColumns", StatementHandle,
            [=]() { return Names{varav_wstring(""),
                                 CatalogArguments::CacheNarrow(CatalogName, CatalogNameLength),
                                 CatalogArguments::CacheNarrow(SchemaName, SchemaNameLength),
                                 CatalogArguments::CacheNarrow(TableName, TableNameLength)}; },
            {IdentifierType, Option0, Option1});
    }

    SQLRETURN SQL_API SQLSpecialColumnsW(SQLHSTMT StatementHandle, SQLUSMALLINT IdentifierType,
                                         SQLWCHAR* CatalogName, SQLSMALLINT CatalogNameLength,
                                         SQLWCHAR* SchemaName, SQLSMALLINT SchemaNameLength,
                                         SQLWCHAR* TableName, SQLSMALLINT TableNameLength,
                                         SQLUSMALLINT Option0, SQLUSMALLINT Option1)
    {
        // Must keep the same constant in front as the narrow form. Leaving it out would move each
        // name down by one position, and the table would be read where the schema is expected.
        return RunCatalog<SQL_API_SQLSPECIALCOLUMNS * 2 + 1, CF_SPECIAL_COLUMNS>(
            "SQLSpecialColumnsW", StatementHandle,
            [=]() { return Names{varav_wstring(""),
                                 CatalogArguments::CacheWide(CatalogName, CatalogNameLength),
                                 CatalogArguments::CacheWide(SchemaName, SchemaNameLength),
                                 CatalogArguments::CacheWide(TableName, TableNameLength)}; },
            {IdentifierType, Option0, Option1});
    }

    // Asks about a single table, given by three names. Nothing here checks that a table name is
    // present; a null pointer goes to the reader with its length like any other argument.
    SQLRETURN SQL_API SQLPrimaryKeys(SQLHSTMT StatementHandle, SQLCHAR* CatalogName,
                                     SQLSMALLINT CatalogNameLength, SQLCHAR* SchemaName,
                                     SQLSMALLINT SchemaNameLength, SQLCHAR* TableName,
                                     SQLSMALLINT TableNameLength)
    {
        return RunCatalog<SQL_API_SQLPRIMARYKEYS * 2 + 0, CF_PRIMARY_KEYS>(
            "SQLPrimaryKeys", StatementHandle,
            [=]() { return Names{CatalogArguments::CacheNarrow(CatalogName, CatalogNameLength),
                                 CatalogArguments::CacheNarrow(SchemaName, SchemaNameLength),
                                 CatalogArguments::CacheNarrow(TableName, TableNameLength)}; });
    }

    SQLRETURN SQL_API SQLPrimaryKeysW(SQLHSTMT StatementHandle, SQLWCHAR* CatalogName,
                                      SQLSMALLINT CatalogNameLength, SQLWCHAR* SchemaName,
                                      SQLSMALLINT SchemaNameLength, SQLWCHAR* TableName,
                                      SQLSMALLINT TableNameLength)
    {
        // Function 65 gives 131 for the wide form and 130 for the narrow one.
        return RunCatalog<SQL_API_SQLPRIMARYKEYS * 2 + 1, CF_PRIMARY_KEYS>(
            "SQLPrimaryKeysW", StatementHandle,
            [=]() { return Names{CatalogArguments::CacheWide(CatalogName, CatalogNameLength),
                                 CatalogArguments::CacheWide(SchemaName, SchemaNameLength),
                                 CatalogArguments::CacheWide(TableName, TableNameLength)}; });
    }

    // Six names in two groups: positions 0 to 2 describe the table with the primary key, 3 to 5
    // the one with the foreign key. An application may leave one group out to ask for all keys on
    // the other side, so the places of absent names must still be filled to keep the second group
    // at 3.
    SQLRETURN SQL_API SQLForeignKeys(SQLHSTMT StatementHandle, SQLCHAR* PKCatalogName,
                                     SQLSMALLINT PKCatalogNameLength, SQLCHAR* PKSchemaName,
                                     SQLSMALLINT PKSchemaNameLength, SQLCHAR* PKTableName,
                                     SQLSMALLINT PKTableNameLength, SQLCHAR* FKCatalogName,
                                     SQLSMALLINT FKCatalogNameLength, SQLCHAR* FKSchemaName,
                                     SQLSMALLINT FKSchemaNameLength, SQLCHAR* FKTableName,
                                     SQLSMALLINT FKTableNameLength)
    {
        return RunCatalog<SQL_API_SQLFOREIGNKEYS * 2 + 0, CF_FOREIGN_KEYS>(
            "SQLForeignKeys", StatementHandle,
            [=]() { return Names{CatalogArguments::CacheNarrow(PKCatalogName, PKCatalogNameLength),
                                 CatalogArguments::CacheNarrow(PKSchemaName, PKSchemaNameLength),
                                 CatalogArguments::CacheNarrow(PKTableName, PKTableNameLength),
                                 CatalogArguments::CacheNarrow(FKCatalogName, FKCatalogNameLength),
                                 CatalogArguments::CacheNarrow(FKSchemaName, FKSchemaNameLength),
                                 CatalogArguments::CacheNarrow(FKTableName, FKTableNameLength)}; });
    }

    SQLRETURN SQL_API SQLForeignKeysW(SQLHSTMT StatementHandle, SQLWCHAR* PKCatalogName,
                                      SQLSMALLINT PKCatalogNameLength, SQLWCHAR* PKSchemaName,
                                      SQLSMALLINT PKSchemaNameLength, SQLWCHAR* PKTableName,
                                      SQLSMALLINT PKTableNameLength, SQLWCHAR* FKCatalogName,
                                      SQLSMALLINT FKCatalogNameLength, SQLWCHAR* FKSchemaName,
                                      SQLSMALLINT FKSchemaNameLength, SQLWCHAR* FKTableName,
                                      SQLSMALLINT FKTableNameLength)
    {
        // Same six positions as in the narrow form. All the arguments have the same types, so
        // exchanging the PK and FK groups would compile and quietly turn the question round.
        return RunCatalog<SQL_API_SQLFOREIGNKEYS * 2 + 1, CF_FOREIGN_KEYS>(
            "SQLForeignKeysW", StatementHandle,
            [=]() { return Names{CatalogArguments::CacheWide(PKCatalogName, PKCatalogNameLength),
                                 CatalogArguments::CacheWide(PKSchemaName, PKSchemaNameLength),
                                 CatalogArguments::CacheWide(PKTableName, PKTableNameLength),
                                 CatalogArguments::CacheWide(FKCatalogName, FKCatalogNameLength),
                                 CatalogArguments::CacheWide(FKSchemaName, FKSchemaNameLength),
                                 CatalogArguments::CacheWide(FKTableName, FKTableNameLength)}; });
    }

    // The third name is a procedure and not a table; the way it is read is the same, and
    // CF_PROCEDURES alone gives the position its meaning.
    SQLRETURN SQL_API SQLProcedures(SQLHSTMT StatementHandle, SQLCHAR* CatalogName,
                                    SQLSMALLINT CatalogNameLength, SQLCHAR* SchemaName,
                                    SQLSMALLINT SchemaNameLength, SQLCHAR* ProcName,
                                    SQLSMALLINT ProcNameLength)
    {
        return RunCatalog<SQL_API_SQLPROCEDURES * 2 + 0, CF_PROCEDURES>(
            "SQLProcedures", StatementHandle,
            [=]() { return Names{CatalogArguments::CacheNarrow(CatalogName, CatalogNameLength),
                                 CatalogArguments::CacheNarrow(SchemaName, SchemaNameLength),
                                 CatalogArguments::CacheNarrow(ProcName, ProcNameLength)}; });
    }

    SQLRETURN SQL_API SQLProceduresW(SQLHSTMT StatementHandle, SQLWCHAR* CatalogName,
                                     SQLSMALLINT CatalogNameLength, SQLWCHAR* SchemaName,
                                     SQLSMALLINT SchemaNameLength, SQLWCHAR* ProcName,
                                     SQLSMALLINT ProcNameLength)
    {
        // Function 67 gives 135 here and 134 for the narrow form, next to the 132 and 133 of the
        // procedure columns, so the doubling leaves no overlap between neighbouring functions.
        return RunCatalog<SQL_API_SQLPROCEDURES * 2 + 1, CF_PROCEDURES>(
            "SQLProceduresW", StatementHandle,
            [=]() { return Names{CatalogArguments::CacheWide(CatalogName, CatalogNameLength),
                                 CatalogArguments::CacheWide(SchemaName, SchemaNameLength),
                                 CatalogArguments::CacheWide(ProcName, ProcNameLength)}; });
    }

    // Adds a column name at position 3 to the names of SQLProcedures. As in the other catalog
    // functions, the buffers must stay valid until the task has read them, since nothing has been
    // copied when RunCatalog is entered.
    SQLRETURN SQL_API SQLProcedureColumns(SQLHSTMT StatementHandle, SQLCHAR* CatalogName,
                                          SQLSMALLINT CatalogNameLength, SQLCHAR* SchemaName,
                                          SQLSMALLINT SchemaNameLength, SQLCHAR* ProcName,
                                          SQLSMALLINT ProcNameLength, SQLCHAR* ColumnName,
                                          SQLSMALLINT ColumnNameLength)
    {
        return RunCatalog<SQL_API_SQLPROCEDURECOLUMNS * 2 + 0, CF_PROCEDURE_COLUMNS>(
            "SQLProcedureColumns", StatementHandle,
            [=]() { return Names{CatalogArguments::CacheNarrow(CatalogName, CatalogNameLength),
                                 CatalogArguments::CacheNarrow(SchemaName, SchemaNameLength),
                                 CatalogArguments::CacheNarrow(ProcName, ProcNameLength),
                                 CatalogArguments::CacheNarrow(ColumnName, ColumnNameLength)}; });
    }

    SQLRETURN SQL_API SQLProcedureColumnsW(SQLHSTMT StatementHandle, SQLWCHAR* CatalogName,
                                           SQLSMALLINT CatalogNameLength, SQLWCHAR* SchemaName,
                                           SQLSMALLINT SchemaNameLength, SQLWCHAR* ProcName,
                                           SQLSMALLINT ProcNameLength, SQLWCHAR* ColumnName,
                                           SQLSMALLINT ColumnNameLength)
    {
        // Keeps the narrow form's order of catalog, schema, procedure and column. A new catalog
        // function would follow the same pattern: a pair of entry points, one CF, an even and an
        // odd ID, and readers that match the character width.
        return RunCatalog<SQL_API_SQLPROCEDURECOLUMNS * 2 + 1, CF_PROCEDURE_COLUMNS>(
            "SQLProcedureColumnsW", StatementHandle,
            [=]() { return Names{CatalogArguments::CacheWide(CatalogName, CatalogNameLength),
                                 CatalogArguments::CacheWide(SchemaName, SchemaNameLength),
                                 CatalogArguments::CacheWide(ProcName, ProcNameLength),
                                 CatalogArguments::CacheWide(ColumnName, ColumnNameLength)}; });
    }

} // extern "C"
#pragma GCC visibility pop
