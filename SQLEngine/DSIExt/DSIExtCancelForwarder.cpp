/*
 * Passes cancel requests to the executor registered at the moment. Enter and Leave bracket an
 * execution, and outside it requests have no effect. The mutex is held during the forwarded call,
 * so Leave waits for a cancel in progress and the executor is not called through this object once
 * it has left.
 */
#include "SQLEngine/DSIExt/DSIExtCancelForwarder.h"

#include "SQLEngine/DSIExt/DSIExtQueryExecutor.h"

namespace Varav
{
namespace SQLEngine
{

DSIExtCancelForwarder::DSIExtCancelForwarder() : m_executor(nullptr) {}

DSIExtCancelForwarder::~DSIExtCancelForwarder() {}

void DSIExtCancelForwarder::Enter(DSIExtQueryExecutor* in_executor)
{
    std::lock_guard<std::mutex> guard(m_mutex);
    m_executor = in_executor;
}

void DSIExtCancelForwarder::Leave(DSIExtQueryExecutor* in_executor)
{
    std::lock_guard<std::mutex> guard(m_mutex);
    // If another executor has entered since, its registration must survive the late departure of
    // the earlier one.
    if (m_executor == in_executor)
    {
        m_executor = nullptr;
    }
}

void DSIExtCancelForwarder::CancelExecute()
{
    // The executor's own locks come after this one; it never takes this one itself.
    std::lock_guard<std::mutex> guard(m_mutex);
    if (nullptr != m_executor)
    {
        m_executor->CancelExecute();
    }
}

void DSIExtCancelForwarder::ClearCancel()
{
    std::lock_guard<std::mutex> guard(m_mutex);
    if (nullptr != m_executor)
    {
        m_executor->ForgetCancel();
    }
}

bool DSIExtCancelForwarder::HasExecutor()
{
    std::lock_guard<std::mutex> guard(m_mutex);
    // The answer may be outdated as soon as the lock is released.
    return nullptr != m_executor;
}

} // namespace SQLEngine
} // namespace Varav
