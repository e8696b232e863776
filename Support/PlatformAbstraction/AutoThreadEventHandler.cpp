#include "Support/PlatformAbstraction/AutoThreadEventHandler.h"

#include "PlatformAbstraction/ThreadExceptionReporter.h"
#include "Support/PlatformAbstraction/ThreadPool.h"
#include "Support/SingletonWrapperT.h"

namespace Varav
{
namespace Support
{

AutoThreadEventHandler::AutoThreadEventHandler() : m_handler(nullptr)
{
    ThreadPool* pool = SingletonWrapperT<ThreadPool>::s_instance;
    if (nullptr != pool)
    {
        m_handler = pool->GetThreadEventHandler();
    }
    Begin();
}

AutoThreadEventHandler::AutoThreadEventHandler(const ThreadPool& in_pool)
    : m_handler(in_pool.GetThreadEventHandler())
{
    Begin();
}

// A handler that throws must not take the worker down with it: the worker still has to
// take part in the pool's bookkeeping, or stopping the pool would wait for it forever.
void AutoThreadEventHandler::Begin()
{
    if (nullptr != m_handler)
    {
        try
        {
            m_handler(THREAD_START, nullptr);
        }
        catch (...)
        {
            ThreadExceptionReporter::ReportCurrentException("AutoThreadEventHandler", "AutoThreadEventHandler");
        }
    }
}

AutoThreadEventHandler::~AutoThreadEventHandler()
{
    if (nullptr != m_handler)
    {
        try
        {
            m_handler(THREAD_END, nullptr);
        }
        catch (...)
        {
            ThreadExceptionReporter::ReportCurrentException("AutoThreadEventHandler", "~AutoThreadEventHandler");
        }
    }
}

} // namespace Support
} // namespace Varav
