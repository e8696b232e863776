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

namespace
{

// Whether more than in_reserve bytes of the calling thread's stack lie below the caller's caller.
bool HasStackLeftBeyond(uintptr_t in_here, size_t in_reserve)
{
    const uintptr_t lowBound = GetStackLowBound();
    return (0 == lowBound) || (in_here >= lowBound + in_reserve);
}

void RefuseAsTooDeep()
{
    throw SESqlEngineException(Support::DIAG_SYNTAX_ERR_OR_ACCESS_VIOLATION,
                               Support::varav_wstring("StatementNestedTooDeeply")); // message key
}

} // namespace

bool SEHasStackLeft()
{
    return HasStackLeftBeyond(reinterpret_cast<uintptr_t>(__builtin_frame_address(0)), SE_STACK_RESERVE);
}

void SECheckStackLeft()
{
    if (!HasStackLeftBeyond(reinterpret_cast<uintptr_t>(__builtin_frame_address(0)), SE_STACK_RESERVE))
    {
        RefuseAsTooDeep();
    }
}

void SECheckRowStackLeft()
{
    if (!HasStackLeftBeyond(reinterpret_cast<uintptr_t>(__builtin_frame_address(0)),
                            SE_STACK_RESERVE + SE_STACK_COVERED_BYTES))
    {
        RefuseAsTooDeep();
    }
}

} // namespace SQLEngine
} // namespace Varav
