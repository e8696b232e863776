#include "ODBC/EntryPointFrame.h"

#include "ODBC/CaughtExceptionText.h"
#include "ODBC/Connection.h"
#include "ODBC/Descriptor.h"
#include "ODBC/Driver.h"
#include "ODBC/Environment.h"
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

template <class H>
H* Find(SQLHANDLE in_handle, const char* in_function, H* (*in_lookup)(Driver*, SQLHANDLE),
        const char* in_invalidText)
{
    Driver* driver = Driver::GetDriver();
    EntryPointFrame::LogEntrance(in_function);
    H* object = driver->IsStarted() ? in_lookup(driver, in_handle) : nullptr;
    if (nullptr == object)
    {
        EntryPointFrame::LogError(in_function, in_invalidText);
    }
    return object;
}

} // namespace

Environment* EntryPointFrame::FindEnvironment(SQLHANDLE in_handle, const char* in_function)
{
    return Find<Environment>(
        in_handle, in_function,
        [](Driver* in_driver, SQLHANDLE in_value) { return in_driver->GetEnvironment(in_value); },
        "Invalid environment handle.");
}

Connection* EntryPointFrame::FindConnection(SQLHANDLE in_handle, const char* in_function)
{
    return Find<Connection>(
        in_handle, in_function,
        [](Driver* in_driver, SQLHANDLE in_value) { return in_driver->GetConnection(in_value); },
        "Invalid connection handle.");
}

Statement* EntryPointFrame::FindStatement(SQLHANDLE in_handle, const char* in_function)
{
    return Find<Statement>(
        in_handle, in_function,
        [](Driver* in_driver, SQLHANDLE in_value) { return in_driver->GetStatement(in_value); },
        "Invalid statement handle.");
}

Descriptor* EntryPointFrame::FindDescriptor(SQLHANDLE in_handle, const char* in_function)
{
    return Find<Descriptor>(
        in_handle, in_function,
        [](Driver* in_driver, SQLHANDLE in_value) { return in_driver->GetDescriptor(in_value); },
        "Invalid descriptor handle.");
}

DiagManager* EntryPointFrame::GetDiagManager(SQLSMALLINT in_handleType, SQLHANDLE in_handle)
{
    Driver* driver = Driver::GetDriver();
    if (!driver->IsStarted())
    {
        return nullptr;
    }
    switch (in_handleType)
    {
    case SQL_HANDLE_ENV:
    {
        Environment* environment = driver->GetEnvironment(in_handle);
        return (nullptr == environment) ? nullptr : &environment->GetDiagManager();
    }
    case SQL_HANDLE_DBC:
    {
        Connection* connection = driver->GetConnection(in_handle);
        return (nullptr == connection) ? nullptr : &connection->GetDiagManager();
    }
    case SQL_HANDLE_STMT:
    {
        Statement* statement = driver->GetStatement(in_handle);
        return (nullptr == statement) ? nullptr : &statement->GetDiagManager();
    }
    case SQL_HANDLE_DESC:
    {
        Descriptor* descriptor = driver->GetDescriptor(in_handle);
        return (nullptr == descriptor) ? nullptr : &descriptor->GetDiagManager();
    }
    default:
        return nullptr;
    }
}

SQLRETURN EntryPointFrame::HandleCaught(SQLSMALLINT in_handleType, SQLHANDLE in_handle,
                                        const char* in_function)
{
    try
    {
        try
        {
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
        ILogger* log = driver->GetDSILog();
        if (nullptr != log)
        {
            log->LogError(NAMESPACE, CLASS, in_function, in_error);
        }
        DiagManager* diagnostics = GetDiagManager(in_handleType, in_handle);
        if (nullptr != diagnostics)
        {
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
            log->LogError(NAMESPACE, CLASS, in_function, "%s", in_text.c_str());
        }
    }
    catch (...)
    {
    }
}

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
