#include "DSI/SharedSingletonManager.h"

#include "DSI/DSIDriverFactory.h"
#include "DSI/DSIDriverSingleton.h"
#include "DSI/IDriver.h"
#include "DSI/UtilityFactory.h"
#include "Support/AutoPtr.h"
#include "Support/PlatformAbstraction/CriticalSection.h"
#include "Support/PlatformAbstraction/CriticalSectionGuard.h"
#include "Support/PlatformAbstraction/DMCharacteristics.h"
#include "Support/PlatformAbstraction/Platform.h"
#include "Support/PlatformAbstraction/StepUtilities.h"
#include "Support/PlatformAbstraction/ThreadPool.h"
#include "Support/PlatformAbstraction/VaravSettingReader.h"
#include "Support/Security/VaravSecurity.h"
#include "Support/SingletonWrapperT.h"
#include "Support/StartupInitException.h"
#include "Support/TypedDataWrapper/SqlCDataPool.h"
#include "Support/TypedDataWrapper/SqlCDataTypeUtilities.h"
#include "Support/TypedDataWrapper/SqlCTypeMetadataFactory.h"
#include "Support/TypedDataWrapper/SqlConverterFactory.h"
#include "Support/TypedDataWrapper/SqlDataFactory.h"
#include "Support/TypedDataWrapper/SqlDataTypeUtilities.h"
#include "Support/TypedDataWrapper/SqlTypeMetadataFactory.h"
#include "Support/varav_wstring.h"

using namespace Varav::Support;

namespace Varav
{
namespace DSI
{

CriticalSection* SharedSingletonManager::s_lock = new CriticalSection();
int32_t SharedSingletonManager::s_initCount = 0;
bool SharedSingletonManager::s_isServer = false;

namespace
{

// Replaces what a slot holds, deleting the earlier object.
template <class T> void Install(T* in_object)
{
    T* old = SingletonWrapperT<T>::s_instance;
    SingletonWrapperT<T>::s_instance = in_object;
    delete old;
}

template <class T> void Remove()
{
    Install<T>(nullptr);
}

// Deletes an installed pool whose workers have all ended; a running pool has workers that
// still use it and is left in place.
void RemoveStoppedPool()
{
    ThreadPool* pool = SingletonWrapperT<ThreadPool>::s_instance;
    if ((nullptr != pool) && pool->IsStopped())
    {
        SingletonWrapperT<ThreadPool>::s_instance = nullptr;
        delete pool;
    }
}

} // namespace

void SharedSingletonManager::Initialize(bool in_isServer)
{
    CriticalSectionGuard guard(*s_lock);
    if (0 != s_initCount)
    {
        ++s_initCount;
        return;
    }
    AutoPtr<StartupInitException> warning;
    try
    {
        StartServices(in_isServer, warning);
    }
    catch (...)
    {
        // Nothing of a failed start stays behind: the next call starts afresh, or fails again
        // the same way. The tracing switch is kept as read so the failure can still be reported.
        RollBackServices();
        throw;
    }
    s_initCount = 1;
    if (!warning.IsNull())
    {
        // The services run on default encodings; the caller is told which setting was ignored.
        throw StartupInitException(*warning);
    }
}

void SharedSingletonManager::StartServices(bool in_isServer, AutoPtr<StartupInitException>& out_warning)
{
    s_isServer = in_isServer;

    if (in_isServer)
    {
        VaravSettingReader::InitializeInstance("kolvoserver.ini", "KOLVOINI", "Server");
    }
    else
    {
        VaravSettingReader::InitializeInstance("varav.ini", "KOLVOINI", "Driver");
        StepUtilities::GetStepKey();
        const DMCharacteristics* standIn = DMCharacteristics::s_standIn;
        Install((nullptr != standIn) ? new DMCharacteristics(*standIn) : new DMCharacteristics());
    }

    uint32_t instanceID = 0;
    IDriver* driver = DSIDriverFactory(instanceID);
    DSIDriverSingleton::SetInstance(driver, instanceID);

    Platform::SetLogToStdErr(VaravSettingReader::GetTraceToStdErr());

    AutoPtr<ThreadPool> pool(new ThreadPool());
    Install(pool.Detach());
    SingletonWrapperT<ThreadPool>::s_instance->SetThreadEventHandler(
        (nullptr == driver) ? nullptr : driver->GetEventHandler());

    // Made here, loaded only by the first GSS-API call.
    Install(new VaravSecurity());

    if (nullptr != driver)
    {
        // All six are made before any is installed, so a failing creator leaves the earlier
        // factories in place.
        AutoPtr<UtilityFactory> factory = driver->CreateUtilityFactory();
        AutoPtr<SqlConverterFactory> converterFactory = factory->CreateSqlConverterFactory();
        AutoPtr<SqlDataFactory> dataFactory = factory->CreateSqlDataFactory();
        AutoPtr<SqlDataTypeUtilities> dataTypeUtilities = factory->CreateSqlDataTypeUtilities();
        AutoPtr<SqlTypeMetadataFactory> typeMetadataFactory = factory->CreateSqlTypeMetadataFactory();
        AutoPtr<SqlCDataTypeUtilities> cDataTypeUtilities = factory->CreateSqlCDataTypeUtilities();
        AutoPtr<SqlCTypeMetadataFactory> cTypeMetadataFactory = factory->CreateSqlCTypeMetadataFactory();

        Install(converterFactory.Detach());
        Install(dataFactory.Detach());
        Install(dataTypeUtilities.Detach());
        Install(typeMetadataFactory.Detach());
        Install(cDataTypeUtilities.Detach());
        Install(cTypeMetadataFactory.Detach());
    }

    // The pool outlives a complete shut-down: views released late still find it.
    if (nullptr == SqlCDataPool::s_poolInstance)
    {
        SqlCDataPool::s_poolInstance = new SqlCDataPool();
    }

    // Settled last, once the driver and the factories exist. An encoding setting that names
    // nothing usable does not stop the driver: the default it would have replaced is used and
    // the first such setting is reported once the start is complete.
    EncodingType managerEncoding = ENC_UTF32_LE;
    try
    {
        managerEncoding = VaravSettingReader::GetDriverManagerEncoding();
    }
    catch (const StartupInitException& e)
    {
        const DMCharacteristics* manager = SingletonWrapperT<DMCharacteristics>::s_instance;
        managerEncoding = (nullptr == manager) ? ENC_UTF32_LE : manager->GetEncoding();
        out_warning.Attach(new StartupInitException(e));
    }
    varav_wstring::SetDriverManagerEncoding(managerEncoding);

    EncodingType appEncoding = ENC_UNSPECIFIED;
    try
    {
        appEncoding = VaravSettingReader::GetAppCharEncoding();
    }
    catch (const StartupInitException& e)
    {
        if (out_warning.IsNull())
        {
            out_warning.Attach(new StartupInitException(e));
        }
    }
    varav_wstring::InitializeAppCharEncoding(appEncoding);
}

void SharedSingletonManager::RollBackServices()
{
    try
    {
        if (nullptr != VaravSettingReader::s_instance)
        {
            Platform::SetLogToStdErr(VaravSettingReader::GetTraceToStdErr());
        }
    }
    catch (...)
    {
    }
    IDriver* driver = DSIDriverSingleton::GetDSIDriver();
    DSIDriverSingleton::SetInstance(nullptr, 0);
    delete driver;
    Remove<DMCharacteristics>();
    Remove<SqlCDataTypeUtilities>();
    Remove<SqlCTypeMetadataFactory>();
    Remove<SqlConverterFactory>();
    Remove<SqlDataFactory>();
    Remove<SqlDataTypeUtilities>();
    Remove<SqlTypeMetadataFactory>();
    Remove<VaravSecurity>();
    RemoveStoppedPool();
    VaravSettingReader::Finalize();
}

void SharedSingletonManager::Uninitialize()
{
    {
        CriticalSectionGuard guard(*s_lock);
        if (0 == s_initCount)
        {
            return; // already torn down
        }
        if (0 != --s_initCount)
        {
            return;
        }
    }

    IDriver* driver = DSIDriverSingleton::GetDSIDriver();
    if ((nullptr != driver) && !driver->IsDriverUnloading())
    {
        driver->SetDriverUnloadingFlag();
    }

    Remove<DMCharacteristics>();
    Remove<SqlCDataTypeUtilities>();
    Remove<SqlCTypeMetadataFactory>();
    Remove<SqlConverterFactory>();
    Remove<SqlDataFactory>();
    Remove<SqlDataTypeUtilities>();
    Remove<SqlTypeMetadataFactory>();
    Remove<VaravSecurity>();
    RemoveStoppedPool();

    VaravSettingReader::Finalize();

    // The driver's destructor may still reach the driver through the holder.
    delete driver;
    DSIDriverSingleton::SetInstance(nullptr, 0);

    // The driver's destruction may have stopped a pool that was still running before.
    RemoveStoppedPool();
}

} // namespace DSI
} // namespace Varav
