#include "SQLEngine/DSIExt/SEStackCheck.h"

#include "SQLEngine/DSIExt/SESqlEngineException.h"

#include <pthread.h>

#include <cstdint>

namespace Varav
{
namespace SQLEngine
{

namespace
{

// The lowest address of the calling thread's stack, or 0 when unknown; asked once per thread.
uintptr_t GetStackLowBound()
{
    thread_local bool s_isKnown = false;
    thread_local uintptr_t s_lowBound = 0;
    if (!s_isKnown)
    {
        pthread_attr_t attributes;
        if (0 == pthread_getattr_np(pthread_self(), &attributes))
        {
            void* address = nullptr;
            size_t size = 0;
            if (0 == pthread_attr_getstack(&attributes, &address, &size))
            {
                s_lowBound = reinterpret_cast<uintptr_t>(address);
            }
            pthread_attr_destroy(&attributes);
        }
        s_isKnown = true;
    }
    return s_lowBound;
}

} // namespace

bool SEHasStackLeft()
{
    const uintptr_t lowBound = GetStackLowBound();
    const uintptr_t here = reinterpret_cast<uintptr_t>(__builtin_frame_address(0));
    return (0 == lowBound) || (here >= lowBound + SE_STACK_RESERVE + SE_STACK_COVERED_BYTES);
}

void SECheckStackLeft()
{
    if (!SEHasStackLeft())
    {
        throw SESqlEngineException(Support::DIAG_SYNTAX_ERR_OR_ACCESS_VIOLATION,
                                   Support::varav_wstring("StatementNestedTooDeeply")); // message key
    }
}

} // namespace SQLEngine
} // namespace Varav
