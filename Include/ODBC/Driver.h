// The process's one ODBC driver object: started lazily through the shared-services start on
// the first call that needs it, owner of the handle maps through which every handle the
// application passes is found again (a value that is not registered is never dereferenced).
#ifndef VARAV_ODBC_DRIVER_H
#define VARAV_ODBC_DRIVER_H

#include "ODBC/AppDescriptorHandleMap.h"
#include "ODBC/ConnectionHandleMap.h"
#include "ODBC/EnvironmentHandleMap.h"
#include "ODBC/EventHandlerHelper.h"
#include "ODBC/HandleGenerator.h"
#include "ODBC/ImplDescriptorHandleMap.h"
#include "ODBC/StatementHandleMap.h"
#include "Support/PlatformAbstraction/CriticalSection.h"

#include <sql.h>

#include <atomic>

namespace Varav
{
namespace Support
{
class ILogger;
}

namespace ODBC
{

class Connection;
class Descriptor;
class Environment;
class Statement;

class Driver
{
public:
    // The driver, started if it was not yet; a start that fails leaves it not started (and
    // the next call tries again).
    static Driver* GetDriver();

    // Starts the driver when needed; true when it is started.
    static bool EnsureStarted();

    bool IsStarted() const { return m_isStarted.load(); }

    // The data-store driver's log, or null while the driver is not started.
    Support::ILogger* GetDSILog();

    SQLRETURN CreateEnvironment(SQLHANDLE* out_handle);
    // Frees the environment that the calling entry point holds (HandleCall): retires its handle,
    // waits for the calls of other threads inside it, then deletes it. SQL_INVALID_HANDLE when
    // another thread's free came first; SQL_ERROR (HY010) while it has connections.
    SQLRETURN FreeEnvironment(Environment* in_environment, SQLHANDLE in_handle);

    Environment* GetEnvironment(SQLHANDLE in_handle)
    {
        return m_environments.MapEnvironmentHandle(in_handle);
    }
    Connection* GetConnection(SQLHANDLE in_handle) { return m_connections.MapConnectionHandle(in_handle); }
    Statement* GetStatement(SQLHANDLE in_handle) { return m_statements.MapStatementHandle(in_handle); }

    // An explicitly allocated descriptor, else an implicit one of a statement, else null.
    Descriptor* GetDescriptor(SQLHANDLE in_handle);

    EnvironmentHandleMap& GetEnvironmentMap() { return m_environments; }
    ConnectionHandleMap& GetConnectionMap() { return m_connections; }
    StatementHandleMap& GetStatementMap() { return m_statements; }
    AppDescriptorHandleMap& GetAppDescriptorMap() { return m_appDescriptors; }
    ImplDescriptorHandleMap& GetImplDescriptorMap() { return m_implDescriptors; }

    // The data-store event handler that the entry points notify; null unless one is set.
    static std::atomic<DSIEventHandler> s_dsiEventHandler;

private:
    Driver();

    void Initialize();

    // Takes the data-store driver's encodings, conversion switches and statement concurrency.
    static void ReadDriverFlags();

    static Driver* s_driver;

public:
    // Statement operations skip the connection lock (the data-store driver allows it).
    static bool s_allowIncreasedStmtConc;

private:
    // The encodings and the driver manager the start settled on, at INFO in the driver log.
    // The two version lines, written whenever logging is on at all.
    void LogVersions();
    void LogStartSettings();

    std::atomic<bool> m_isStarted;
    // The start replaced an encoding setting it could not use by its default.
    bool m_hasStartupWarning;
    Support::CriticalSection m_startLock;
    // Held while an environment is added or removed together with what the first one starts and
    // the last one stops.
    Support::CriticalSection m_environmentCountLock;
    HandleGenerator m_generator;
    EnvironmentHandleMap m_environments;
    ConnectionHandleMap m_connections;
    StatementHandleMap m_statements;
    AppDescriptorHandleMap m_appDescriptors;
    ImplDescriptorHandleMap m_implDescriptors;
};

} // namespace ODBC
} // namespace Varav

#endif
