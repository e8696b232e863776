// What every exported ODBC function shares: the lookup of its handle (the entrance and
// unknown-handle log lines, nothing dereferenced; the object found is held by the call's
// HandleCall until it returns), and the one place where an exception that
// escapes the work becomes a log line, the handle's only diagnostic record and SQL_ERROR.
#ifndef VARAV_ODBC_ENTRYPOINTFRAME_H
#define VARAV_ODBC_ENTRYPOINTFRAME_H

#include <sql.h>

#include <string>

namespace Varav
{
namespace Support
{
class ErrorException;
class ILogger;
} // namespace Support

namespace ODBC
{

class Connection;
class DiagManager;
class Descriptor;
class Environment;
class HandleCall;
class Statement;

class EntryPointFrame
{
public:
    // The registered live object of the handle's kind, held by io_call, or null after an error
    // log line. Starts the driver when needed.
    static Environment* FindEnvironment(SQLHANDLE in_handle, const char* in_function, HandleCall& io_call);
    static Connection* FindConnection(SQLHANDLE in_handle, const char* in_function, HandleCall& io_call);
    static Statement* FindStatement(SQLHANDLE in_handle, const char* in_function, HandleCall& io_call);
    static Descriptor* FindDescriptor(SQLHANDLE in_handle, const char* in_function, HandleCall& io_call);

    // The diagnostics of a registered live handle of the given kind, held by io_call, or null
    // (nothing dereferenced).
    static DiagManager* GetDiagManager(SQLSMALLINT in_handleType, SQLHANDLE in_handle, HandleCall& io_call);

    // Call inside a catch clause: logs the caught exception and, when the handle of this kind
    // is still registered, clears its diagnostics and leaves one record (the ErrorException
    // itself, HY001 for memory exhaustion, HY000 for anything else). Never throws.
    static SQLRETURN HandleCaught(SQLSMALLINT in_handleType, SQLHANDLE in_handle, const char* in_function);

    // Logs the error and, when the handle is still registered, leaves it as the only record.
    static void LogErrorMessage(SQLSMALLINT in_handleType, SQLHANDLE in_handle,
                                Support::ErrorException& in_error, const char* in_function);

    // An Error line with the text of an exception that is no ErrorException (levels that
    // admit errors only).
    static void LogCaughtText(const char* in_function, const std::string& in_text);

    // An Error line with the error; never throws.
    static void LogException(const char* in_function, Support::ErrorException& in_error);

    static void LogEntrance(const char* in_function);
    static void LogError(const char* in_function, const char* in_text);
    static void LogInfo(const char* in_function, const char* in_text);
};

} // namespace ODBC
} // namespace Varav

#endif
