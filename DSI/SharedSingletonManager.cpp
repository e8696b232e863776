#include "DSI/SharedSingletonManager.h"

#include "DSI/DSIDriverSingleton.h"
#include "DSI/IDriver.h"
#include "Support/AutoPtr.h"
#include "Support/PlatformAbstraction/CriticalSection.h"
#include "Support/PlatformAbstraction/CriticalSectionGuard.h"
#include "Support/PlatformAbstraction/Platform.h"
#include "Support/PlatformAbstraction/StepUtilities.h"
#include "Support/PlatformAbstraction/ThreadPool.h"
#include "Support/PlatformAbstraction/VaravSettingReader.h"
#include "Support/Security/VaravSecurity.h"
#include "Support/SingletonWrapperT.h"
#include "Support/TypedDataWrapper/SqlCDataPool.h"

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

} // namespace

void SharedSingletonManager::Initialize(bool in_isServer)
{
    CriticalSectionGuard guard(*s_lock);
    if (0 != s_initCount++)
    {
        return;
    }
    s_isServer = in_isServer;

    if (in_isServer)
    {
        VaravSettingReader::InitializeInstance("kolvoserver.ini", "KOLVOINI", "Server");
    }
    else
    {
        VaravSettingReader::InitializeInstance("varav.ini", "KOLVOINI", "Driver");
        StepUtilities::GetStepKey();
    }

    Platform::SetLogToStdErr(VaravSettingReader::GetTraceToStdErr());

    AutoPtr<ThreadPool> pool(new ThreadPool());
    Install(pool.Detach());
    IDriver* driver = DSIDriverSingleton::GetDSIDriver();
    SingletonWrapperT<ThreadPool>::s_instance->SetThreadEventHandler(
        (nullptr == driver) ? nullptr : driver->GetEventHandler());

    // Made here, loaded only by the first GSS-API call.
    Install(new VaravSecurity());

    // The pool outlives a complete shut-down: views released late still find it.
    if (nullptr == SqlCDataPool::s_poolInstance)
    {
        SqlCDataPool::s_poolInstance = new SqlCDataPool();
    }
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

    VaravSecurity* security = SingletonWrapperT<VaravSecurity>::s_instance;
    SingletonWrapperT<VaravSecurity>::s_instance = nullptr;
    delete security;

    // A pool that still runs has workers that use it: it is left in place.
    ThreadPool* pool = SingletonWrapperT<ThreadPool>::s_instance;
    if ((nullptr != pool) && pool->IsStopped())
    {
        SingletonWrapperT<ThreadPool>::s_instance = nullptr;
        delete pool;
    }

    VaravSettingReader::Finalize();
}

} // namespace DSI
} // namespace Varav
