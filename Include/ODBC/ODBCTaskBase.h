// The part of every asynchronous ODBC call that the dispatcher and the owning handle see: the
// published result code and finished flag, and a way to wait for a worker that still runs it.
#ifndef VARAV_ODBC_ODBCTASKBASE_H
#define VARAV_ODBC_ODBCTASKBASE_H

#include "Support/PlatformAbstraction/ITask.h"

#include <sql.h>

#include <condition_variable>
#include <mutex>

namespace Varav
{
namespace ODBC
{

class ODBCTaskBase : public Support::ITask
{
public:
    ODBCTaskBase() : m_resultCode(SQL_STILL_EXECUTING), m_isFinished(false) {}

    // Identifies the function that posted the task: only that function may poll it.
    virtual const void* GetFunctionTag() const = 0;

    bool IsFinished()
    {
        std::lock_guard<std::mutex> lock(m_resultLock);
        return m_isFinished;
    }

    // SQL_STILL_EXECUTING until the worker has published.
    SQLRETURN GetResultCode()
    {
        std::lock_guard<std::mutex> lock(m_resultLock);
        return m_resultCode;
    }

    // Blocks until the worker has published; the task may be deleted afterwards.
    void WaitUntilFinished()
    {
        std::unique_lock<std::mutex> lock(m_resultLock);
        m_finishedCondition.wait(lock, [this] { return m_isFinished; });
    }

protected:
    // Stores the code and the flag in one hold of the lock; the worker touches the task no
    // more afterwards.
    void Publish(SQLRETURN in_resultCode)
    {
        std::lock_guard<std::mutex> lock(m_resultLock);
        m_resultCode = in_resultCode;
        m_isFinished = true;
        m_finishedCondition.notify_all();
    }

private:
    std::mutex m_resultLock;
    std::condition_variable m_finishedCondition;
    SQLRETURN m_resultCode;
    bool m_isFinished;
};

} // namespace ODBC
} // namespace Varav

#endif
