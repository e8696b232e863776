#include "ODBC/ODBCTaskContainer.h"

#include "ODBC/ODBCTaskBase.h"

namespace Varav
{
namespace ODBC
{

ODBCTaskContainer::ODBCTaskContainer() : m_task(nullptr) {}

ODBCTaskContainer::~ODBCTaskContainer()
{
    Free(m_task.load());
}

ODBCTaskBase* ODBCTaskContainer::SetTask(ODBCTaskBase* in_task)
{
    ODBCTaskBase* old = m_task.load();
    if ((old != in_task) && (nullptr != old))
    {
        // The worker reads the pending task while it runs: it is replaced only once the worker
        // has published.
        old->WaitUntilFinished();
    }
    m_task = in_task;
    if (old != in_task)
    {
        Free(old);
    }
    return in_task;
}

ODBCTaskBase* ODBCTaskContainer::TakeTask()
{
    return m_task.exchange(nullptr);
}

void ODBCTaskContainer::Free(ODBCTaskBase* in_task)
{
    if (nullptr == in_task)
    {
        return;
    }
    // The worker uses the task (and the handle) until it publishes.
    in_task->WaitUntilFinished();
    delete in_task;
}

} // namespace ODBC
} // namespace Varav
