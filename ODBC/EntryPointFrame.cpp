/*
 * Serves the start and the failure path of calls that arrive with a raw handle. At the start, a
 * Find method logs the entrance and resolves the handle to its object through the caller's
 * HandleCall. On failure, HandleCaught turns the exception in flight into a log line, a diagnostic
 * on the handle and SQL_ERROR. The log comes from the driver and may be null, so each logging
 * method tests it first.
 */
#include "ODBC/EntryPointFrame.h"

#include "ODBC/CaughtExceptionText.h"
#include "ODBC/Connection.h"
#include "ODBC/Descriptor.h"
#include "ODBC/Driver.h"
#include "ODBC/Environment.h"
#include "ODBC/HandleCall.h"
#include "ODBC/Statement.h"
#include "Support/ErrorException.h"
#include "Support/ILogger.h"

#include <new>

using namespace Varav::Support;

namespace Varav
{
namespace ODBC
{

namespace
{

const char NAMESPACE[] = "";
const char CLASS[] = "CInterface";

// The object the call holds, after the entrance line; null, after an error line, when the handle
// is no registered live object of the kind.
template <class H>
H* Find(SQLSMALLINT in_handleType, SQLHANDLE in_handle, const char* in_function, HandleCall& io_call,
        H* (HandleCall::*in_get)() const, const char* in_invalidText)
{
    // Called for its effect, not its result: it starts the driver if that has not happened yet.
    Driver::GetDriver();
    EntryPointFrame::LogEntrance(in_function);
    // The HandleCall belongs to the caller because the object is held through it and must stay
    // held after this returns.
    io_call.Enter(in_handleType, in_handle);
    // The getter must match in_handleType, which is why the four public methods fix both together.
    // On null only the log is written; no diagnostic is posted, and the caller has to test the
    // result.
    H* object = (io_call.*in_get)();
    if (nullptr == object)
    {
        EntryPointFrame::LogError(in_function, in_invalidText);
    }
    return object;
}

} // namespace

Environment* EntryPointFrame::FindEnvironment(SQLHANDLE in_handle, const char* in_function,
                                              HandleCall& io_call)
{
    return Find<Environment>(SQL_HANDLE_ENV, in_handle, in_function, io_call, &HandleCall::GetEnvironment,
                             "Invalid environment handle.");
}

Connection* EntryPointFrame::FindConnection(SQLHANDLE in_handle, const char* in_function, HandleCall& io_call)
{
    return Find<Connection>(SQL_HANDLE_DBC, in_handle, in_function, io_call, &HandleCall::GetConnection,
                            "Invalid connection handle.");
}

Statement* EntryPointFrame::FindStatement(SQLHANDLE in_handle, const char* in_function, HandleCall& io_call)
{
    return Find<Statement>(SQL_HANDLE_STMT, in_handle, in_function, io_call, &HandleCall::GetStatement,
                           "Invalid statement handle.");
}

Descriptor* EntryPointFrame::FindDescriptor(SQLHANDLE in_handle, const char* in_function, HandleCall& io_call)
{
    return Find<Descriptor>(SQL_HANDLE_DESC, in_handle, in_function, io_call, &HandleCall::GetDescriptor,
                            "Invalid descriptor handle.");
}

DiagManager* EntryPointFrame::GetDiagManager(SQLSMALLINT in_handleType, SQLHANDLE in_handle,
                                             HandleCall& io_call)
{
    // Writes no entrance or error line, unlike the Find methods, so LogErrorMessage can use it
    // without adding lines to the log. A null result means there is nowhere to post.
    io_call.Enter(in_handleType, in_handle);
    return io_call.GetDiagManager();
}

SQLRETURN EntryPointFrame::HandleCaught(SQLSMALLINT in_handleType, SQLHANDLE in_handle,
                                        const char* in_function)
{
    // The outer try covers the handling itself: building an ErrorException can throw too, for
    // instance when memory has run out. Whatever happens, the caller gets SQL_ERROR and no
    // exception leaves.
    try
    {
        try
        {
            // Rethrows the exception being handled, so HandleCaught may only be called from inside
            // a catch block; with no active exception this would end the process.
            throw;
        }
        catch (ErrorException& e)
        {
            LogErrorMessage(in_handleType, in_handle, e, in_function);
        }
        catch (const std::bad_alloc&)
        {
            ErrorException error(DIAG_MEM_ALLOC_ERR, 1, L"MemAllocErr", -1, -1);
            LogErrorMessage(in_handleType, in_handle, error, in_function);
        }
        catch (...)
        {
            // The text of an unknown exception goes to the log alone; the diagnostic posted below
            // carries just the general error.
            LogCaughtText(in_function, CaughtExceptionText::Get());
            ErrorException error(DIAG_GENERAL_ERROR, 1, L"GenErr", -1, -1);
            LogErrorMessage(in_handleType, in_handle, error, in_function);
        }
    }
    catch (...)
    {
    }
    return SQL_ERROR;
}

void EntryPointFrame::LogErrorMessage(SQLSMALLINT in_handleType, SQLHANDLE in_handle,
                                      ErrorException& in_error, const char* in_function)
{
    try
    {
        Driver* driver = Driver::GetDriver();
        // Null until the driver has started, so after a failed start the error is not logged here.
        // Logging comes before the handle lookup, so an error on an invalid handle is still
        // logged.
        ILogger* log = driver->GetDSILog();
        if (nullptr != log)
        {
            log->LogError(NAMESPACE, CLASS, in_function, in_error);
        }
        // Only the raw handle was passed in, so it is entered afresh; this local keeps the object
        // held until the error is posted.
        HandleCall call;
        DiagManager* diagnostics = GetDiagManager(in_handleType, in_handle, call);
        if (nullptr != diagnostics)
        {
            // Earlier records are dropped, including warnings posted by the same call, and this
            // error stands alone.
            diagnostics->Clear();
            diagnostics->PostError(in_error);
        }
    }
    catch (...)
    {
    }
}

void EntryPointFrame::LogCaughtText(const char* in_function, const std::string& in_text)
{
    try
    {
        ILogger* log = Driver::GetDriver()->GetDSILog();
        if ((nullptr != log) && (LOG_ERROR <= log->GetLogLevel()))
        {
            // Passed as an argument rather than as the format, so a percent sign in the text is
            // printed as it is.
            log->LogError(NAMESPACE, CLASS, in_function, "%s", in_text.c_str());
        }
    }
    catch (...)
    {
    }
}

// Logs and nothing more: unlike LogErrorMessage it takes no handle and leaves diagnostics
// untouched. Failures while logging are swallowed.
void EntryPointFrame::LogException(const char* in_function, ErrorException& in_error)
{
    try
    {
        ILogger* log = Driver::GetDriver()->GetDSILog();
        if (nullptr != log)
        {
            log->LogError(NAMESPACE, CLASS, in_function, in_error);
        }
    }
    catch (...)
    {
    }
}

// Has no catch of its own, unlike LogException, and neither has Find, so an exception from the log
// reaches the caller.
void EntryPointFrame::LogEntrance(const char* in_function)
{
    ILogger* log = Driver::GetDriver()->GetDSILog();
    if ((nullptr != log) && (LOG_TRACE <= log->GetLogLevel()))
    {
        log->LogFunctionEntrance(NAMESPACE, CLASS, in_function);
    }
}

void EntryPointFrame::LogError(const char* in_function, const char* in_text)
{
    ILogger* log = Driver::GetDriver()->GetDSILog();
    if (nullptr != log)
    {
        log->LogError(NAMESPACE, CLASS, in_function, "%s", in_text);
    }
}

// Tests no level here, unlike LogEntrance; the line is handed to the log whenever there is one.
void EntryPointFrame::LogInfo(const char* in_function, const char* in_text)
{
    ILogger* log = Driver::GetDriver()->GetDSILog();
    if (nullptr != log)
    {
        log->LogInfo(NAMESPACE, CLASS, in_function, "%s", in_text);
    }
}

} // namespace ODBC
} // namespace Varav
