// One ODBC call run on a thread-pool worker. T, the concrete task class, derives from
// ODBCTask<H, T> and gives:
//   typedef ... TaskParameters;            the call's arguments after the handle
//   static const bool ALLOW_ASYNC;         whether the call may run on the pool at all
//   static SQLRETURN DoSynchronously(H&, TaskParameters&);
//   SQLRETURN RunWork();                    the call on the worker (by default DoSynchronously
//                                           on the copied parameters)
//   SQLRETURN GetResults(TaskParameters&);  the collecting poll's result (copies outputs back)
//   static void ReadArguments(H&, TaskParameters&);  reads the application's buffers on the
//                                           caller's thread before the call runs (by default
//                                           nothing); what it throws is the call's error
// Run() never lets an exception out: every failure of the work becomes one error record on
// the handle and the published result -1.
#ifndef VARAV_ODBC_ODBCTASK_H
#define VARAV_ODBC_ODBCTASK_H

#include "ODBC/CaughtExceptionText.h"
#include "ODBC/ODBCTaskBase.h"
#include "ODBC/TaskHandleTraits.h"
#include "Support/DiagState.h"
#include "Support/ErrorException.h"

#include <new>

namespace Varav
{
namespace ODBC
{

template <class H, class T> class ODBCTask : public ODBCTaskBase
{
public:
    typedef H HandleType;

    ODBCTask(H& in_handle, const char* in_function) : m_handle(in_handle), m_function(in_function) {}

    // One address per task class: the poll of another function is told apart by it.
    static const void* FunctionTag()
    {
        static const char tag = 0;
        return &tag;
    }

    const void* GetFunctionTag() const override { return FunctionTag(); }

    void Run() override
    {
        SQLRETURN result = SQL_ERROR;
        try
        {
            TaskHandleTraits<H>::StartOnWorker(m_handle);
            result = static_cast<T*>(this)->RunWork();
        }
        catch (Support::ErrorException& e)
        {
            try
            {
                TaskHandleTraits<H>::LogException(m_function, e);
            }
            catch (...)
            {
            }
            ReportError(e);
        }
        catch (const std::bad_alloc&)
        {
            ReportError(Support::DIAG_MEM_ALLOC_ERR, L"MemAllocErr");
        }
        catch (...)
        {
            try
            {
                TaskHandleTraits<H>::LogCaughtText(m_function, CaughtExceptionText::Get());
            }
            catch (...)
            {
            }
            ReportError(Support::DIAG_GENERAL_ERROR, L"GenErr");
        }
        // Before publishing: once published, the handle may be freed at any moment.
        TaskHandleTraits<H>::EndWork(m_handle);
        Publish(result);
    }

    // Tasks whose arguments are application buffers read them here, checked, before the work
    // runs on this thread or on a worker.
    template <class P> static void ReadArguments(H&, P&) {}

    // The poll that collects a finished task; tasks with outputs of their own copy them here.
    template <class P> SQLRETURN GetResults(P&) { return GetResultCode(); }

protected:
    H& GetHandle() { return m_handle; }

private:
    void ReportError(Support::ErrorException& in_error)
    {
        try
        {
            TaskHandleTraits<H>::ClearDiagnostics(m_handle);
            TaskHandleTraits<H>::PostError(m_handle, in_error);
        }
        catch (...)
        {
        }
    }

    void ReportError(Support::DiagState in_state, const wchar_t* in_key)
    {
        try
        {
            Support::ErrorException error(in_state, 1, in_key, -1, -1);
            TaskHandleTraits<H>::LogException(m_function, error);
            ReportError(error);
        }
        catch (...)
        {
        }
    }

    H& m_handle;
    const char* m_function;
};

} // namespace ODBC
} // namespace Varav

#endif
