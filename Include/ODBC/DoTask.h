// The one road of the task-based ODBC functions: finds the handle's object, serialises the
// calls on it through its task mutex, answers the polls of a pending asynchronous call, and
// otherwise runs the call here or posts it to the thread pool. Every failure becomes one
// diagnostic record on the handle and SQL_ERROR.
#ifndef VARAV_ODBC_DOTASK_H
#define VARAV_ODBC_DOTASK_H

#include "ODBC/CaughtExceptionText.h"
#include "ODBC/ODBCTaskBase.h"
#include "ODBC/TaskHandleTraits.h"
#include "Support/DiagState.h"
#include "Support/ErrorException.h"
#include "Support/PlatformAbstraction/CriticalSection.h"
#include "Support/PlatformAbstraction/StepUtilities.h"

#include <sql.h>

#include <new>

namespace Varav
{
namespace ODBC
{

// Holds the handle's task mutex from its construction until the call lets it go, however the
// call ends.
template <class H> class TaskLock
{
public:
    explicit TaskLock(H& in_object) : m_object(in_object) { m_object.GetTaskMutex().Lock(); }
    ~TaskLock() { TaskHandleTraits<H>::UnlockTask(m_object); }
    TaskLock(const TaskLock&) = delete;
    TaskLock& operator=(const TaskLock&) = delete;

private:
    H& m_object;
};

// Ends the work of a call run on the caller's thread, however it ends.
template <class H> class WorkScope
{
public:
    explicit WorkScope(H& in_object) : m_object(in_object) {}
    ~WorkScope() { TaskHandleTraits<H>::EndWork(m_object); }
    WorkScope(const WorkScope&) = delete;
    WorkScope& operator=(const WorkScope&) = delete;

private:
    H& m_object;
};

// The call inside the handle's object, which in_call holds: what DoTask does up to the return.
template <class T>
SQLRETURN DoTaskInside(typename TaskHandleTraits<typename T::HandleType>::Call& in_call,
                       const char* in_function, void* in_handle, typename T::TaskParameters& io_parameters)
{
    typedef typename T::HandleType H;
    typedef TaskHandleTraits<H> Traits;
    H* object = Traits::Find(in_handle, in_function, in_call);
    if (nullptr == object)
    {
        return SQL_INVALID_HANDLE;
    }
    TaskLock<H> guard(*object);
    ODBCTaskBase* pending = object->GetTask();
    if (nullptr != pending)
    {
        // Only the function that is running may poll; any other is refused and leaves the
        // pending call and its result alone.
        if (pending->GetFunctionTag() != T::FunctionTag())
        {
            Support::ErrorException error(Support::DIAG_FUNC_SEQUENCE_ERR, 1, L"FuncSeqErr", -1, -1);
            Traits::PostError(*object, error);
            return SQL_ERROR;
        }
        if (!pending->IsFinished())
        {
            return SQL_STILL_EXECUTING;
        }
        Traits::Collect(*object);
        SQLRETURN result = static_cast<T*>(pending)->GetResults(io_parameters);
        object->SetTask(nullptr);
        return result;
    }
    T::ReadArguments(*object, io_parameters);
    if (T::ALLOW_ASYNC && Traits::IsAsyncEnabled(*object))
    {
        Traits::ClearDiagnostics(*object);
        T* task = new T(*object, io_parameters, in_function);
        object->SetTask(task);
        try
        {
            // Begun here, so that a cancel arriving before the worker starts still counts.
            Traits::BeginWork(*object, in_call, true);
            try
            {
                Traits::PostToPool(task);
            }
            catch (...)
            {
                Traits::EndWork(*object);
                throw;
            }
        }
        catch (...)
        {
            // Not queued: take it back, so the handle does not stay pending for ever.
            delete object->TakeTask();
            throw;
        }
        return SQL_STILL_EXECUTING;
    }
    Traits::BeginWork(*object, in_call, false);
    WorkScope<H> scope(*object);
    return T::DoSynchronously(*object, io_parameters);
}

template <class T>
SQLRETURN DoTask(const char* in_function, void* in_handle, typename T::TaskParameters& io_parameters)
{
    typedef typename T::HandleType H;
    typedef TaskHandleTraits<H> Traits;
    try
    {
        SQLRETURN result = SQL_ERROR;
        {
            // Held to the return, outside the task mutex: nothing frees the object under the call.
            typename Traits::Call call;
            result = DoTaskInside<T>(call, in_function, in_handle, io_parameters);
            // A harness may hold the call here: it has let other calls into the handle's object
            // and not left it yet.
            Support::StepUtilities::SendStepMessage("CallLeavingHandle");
        }
        // A harness may hold the call here: it has left the handle's object and not returned yet.
        Support::StepUtilities::SendStepMessage("CallLeftHandle");
        return result;
    }
    catch (Support::ErrorException& e)
    {
        Traits::LogErrorMessage(in_handle, e, in_function);
    }
    catch (const std::bad_alloc&)
    {
        try
        {
            Support::ErrorException error(Support::DIAG_MEM_ALLOC_ERR, 1, L"MemAllocErr", -1, -1);
            Traits::LogErrorMessage(in_handle, error, in_function);
        }
        catch (...)
        {
        }
    }
    catch (...)
    {
        try
        {
            Traits::LogCaughtText(in_function, CaughtExceptionText::Get());
            Support::ErrorException error(Support::DIAG_GENERAL_ERROR, 1, L"GenErr", -1, -1);
            Traits::LogErrorMessage(in_handle, error, in_function);
        }
        catch (...)
        {
        }
    }
    return SQL_ERROR;
}

} // namespace ODBC
} // namespace Varav

#endif
