#include "ODBC/Driver.h"

#include "DSI/DSIDriverSingleton.h"
#include "DSI/IDriver.h"
#include "DSI/IEnvironment.h"
#include "DSI/SharedSingletonManager.h"
#include "ODBC/AppDescriptor.h"
#include "ODBC/CaughtExceptionText.h"
#include "ODBC/Environment.h"
#include "ODBC/ODBCIniReader.h"
#include "Support/AutoPtr.h"
#include "Support/ErrorException.h"
#include "Support/PlatformAbstraction/CriticalSectionGuard.h"
#include "Support/PlatformAbstraction/Platform.h"
#include "Support/PlatformAbstraction/ThreadPool.h"
#include "Support/SingletonWrapperT.h"

using namespace Varav::Support;

namespace Varav
{
namespace ODBC
{

// Made when the library is loaded and kept until the process ends, so that no call can find
// it destroyed.
Driver* Driver::s_driver = new Driver();
std::atomic<DSIEventHandler> Driver::s_dsiEventHandler(nullptr);

Driver::Driver()
    : m_isStarted(false), m_environments(m_generator), m_connections(m_generator), m_statements(m_generator),
      m_appDescriptors(m_generator), m_implDescriptors(m_generator)
{
}

Driver* Driver::GetDriver()
{
    EnsureStarted();
    return s_driver;
}

bool Driver::EnsureStarted()
{
    if (!s_driver->m_isStarted.load())
    {
        CriticalSectionGuard guard(s_driver->m_startLock);
        if (!s_driver->m_isStarted.load())
        {
            s_driver->Initialize();
        }
    }
    return s_driver->m_isStarted.load();
}

void Driver::Initialize()
{
    try
    {
        if (nullptr == Platform::s_platform)
        {
            Platform::InitializePlatform(false);
        }
        DSI::SharedSingletonManager::Initialize(false);
        m_isStarted = true;
    }
    catch (ErrorException& e)
    {
        Platform::LogToStdErr("[ODBC] Driver initialization error: " + e.GetMessageKeyOrText().GetAsUTF8());
    }
    catch (...)
    {
        Platform::LogToStdErr("[ODBC] Driver initialization error: " + CaughtExceptionText::Get());
    }
}

ILogger* Driver::GetDSILog()
{
    if (!m_isStarted.load())
    {
        return nullptr;
    }
    DSI::IDriver* driver = DSI::DSIDriverSingleton::GetDSIDriver();
    return (nullptr == driver) ? nullptr : driver->GetDriverLog();
}

SQLRETURN Driver::CreateEnvironment(SQLHANDLE* out_handle)
{
    DSI::IDriver* driver = DSI::DSIDriverSingleton::GetDSIDriver();
    if ((nullptr == driver) || (nullptr == out_handle))
    {
        return SQL_ERROR;
    }
    AutoPtr<Environment> environment(new Environment(driver->CreateEnvironment()));
    SQLHANDLE handle = m_environments.AddEnvironment(environment.Get());
    environment.Detach();
    if (1 == m_environments.GetCount())
    {
        ThreadPool* pool = SingletonWrapperT<ThreadPool>::s_instance;
        if (nullptr != pool)
        {
            pool->Start();
        }
    }
    *out_handle = handle;
    return SQL_SUCCESS;
}

SQLRETURN Driver::FreeEnvironment(SQLHANDLE in_handle)
{
    Environment* environment = m_environments.MapEnvironmentHandle(in_handle);
    if (nullptr == environment)
    {
        return SQL_INVALID_HANDLE;
    }
    if (!environment->CanBeFreed())
    {
        return SQL_ERROR;
    }
    m_environments.RemoveEnvironment(in_handle);
    delete environment;
    if (0 == m_environments.GetCount())
    {
        ThreadPool* pool = SingletonWrapperT<ThreadPool>::s_instance;
        if (nullptr != pool)
        {
            pool->Stop();
        }
        // The next data-source read looks the installer function up again.
        ODBCIniReader::UnloadODBCInstLib();
    }
    return SQL_SUCCESS;
}

Descriptor* Driver::GetDescriptor(SQLHANDLE in_handle)
{
    AppDescriptor* explicitDescriptor = m_appDescriptors.MapDescriptorHandle(in_handle);
    if (nullptr != explicitDescriptor)
    {
        return explicitDescriptor;
    }
    return m_implDescriptors.MapDescriptorHandle(in_handle);
}

} // namespace ODBC
} // namespace Varav
