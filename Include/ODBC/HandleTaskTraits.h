// The task dispatcher's view of connection and statement handles.
#ifndef VARAV_ODBC_HANDLETASKTRAITS_H
#define VARAV_ODBC_HANDLETASKTRAITS_H

#include "ODBC/Connection.h"
#include "ODBC/EntryPointFrame.h"
#include "ODBC/HandleCall.h"
#include "ODBC/ODBCTaskBase.h"
#include "ODBC/Statement.h"
#include "ODBC/TaskHandleTraits.h"
#include "Support/ErrorException.h"

#include <sql.h>

#include <string>

namespace Varav
{
namespace ODBC
{

// Queues a task on the process's thread pool; throws (and queues nothing) when it cannot.
void PostTaskToPool(ODBCTaskBase* in_task);

// Adapts connections and statements to one static interface, so that a single dispatcher template
// can run calls on either. The base supplies what both kinds share: diagnostics, logging, posting
// to the pool, and empty hooks around the work. The specializations of TaskHandleTraits derive
// from it, add the handle lookup and the async test, and for statements replace the hooks. Nothing
// here holds state; each function forwards to the object, to EntryPointFrame or to the pool.
template <class H, SQLSMALLINT KIND> struct HandleTaskTraitsBase
{
    static void ClearDiagnostics(H& in_object) { in_object.GetDiagManager().Clear(); }
    static void PostError(H& in_object, Support::ErrorException& in_error)
    {
        // Posting can itself throw, for instance when memory runs out. The exception ends here, so
        // a caller that is already reporting in_error does not get a second one; that diagnostic
        // may then be missing.
        try
        {
            in_object.GetDiagManager().PostError(in_error);
        }
        catch (...)
        {
        }
    }
    static void LogErrorMessage(void* in_handle, Support::ErrorException& in_error, const char* in_function)
    {
        // The handle arrives as an untyped pointer, so KIND is what tells the log which sort of
        // handle it is.
        EntryPointFrame::LogErrorMessage(KIND, in_handle, in_error, in_function);
    }
    static void LogException(const char* in_function, Support::ErrorException& in_error)
    {
        EntryPointFrame::LogException(in_function, in_error);
    }
    static void LogCaughtText(const char* in_function, const std::string& in_text)
    {
        EntryPointFrame::LogCaughtText(in_function, in_text);
    }
    typedef HandleCall Call;
    // Unlike PostError, this lets the exception through: the caller must learn that no worker will
    // run the task.
    static void PostToPool(ODBCTaskBase* in_task) { PostTaskToPool(in_task); }
    // Connection calls cannot be cancelled.
    static void BeginWork(H&, const HandleCall&, bool) {}
    static void EndWork(H&) {}
    static void StartOnWorker(H&) {}
    static void Collect(H&) {}
    static void UnlockTask(H& in_object) { in_object.GetTaskMutex().Unlock(); }
};

// Inherits the empty hooks, so starting, ending or collecting work does nothing for a connection.
template <> struct TaskHandleTraits<Connection> : HandleTaskTraitsBase<Connection, SQL_HANDLE_DBC>
{
    static Connection* Find(void* in_handle, const char* in_function, HandleCall& io_call)
    {
        return EntryPointFrame::FindConnection(in_handle, in_function, io_call);
    }
    static bool IsAsyncEnabled(Connection& in_object) { return in_object.IsAsyncEnabled(); }
};

// The hooks below hide the base's static functions by name; nothing is virtual. They take effect
// only when called through TaskHandleTraits<Statement>, and a call through the base would silently
// do nothing or just unlock the mutex.
template <> struct TaskHandleTraits<Statement> : HandleTaskTraitsBase<Statement, SQL_HANDLE_STMT>
{
    static Statement* Find(void* in_handle, const char* in_function, HandleCall& io_call)
    {
        return EntryPointFrame::FindStatement(in_handle, in_function, io_call);
    }
    static bool IsAsyncEnabled(Statement& in_object) { return in_object.IsAsyncEnabled(); }
    // Every task-based statement function is work that SQLCancel may stop.
    static void BeginWork(Statement& in_object, const HandleCall& in_call, bool in_isPosted)
    {
        in_object.BeginCancelableWork(in_call, in_isPosted);
    }
    static void EndWork(Statement& in_object) { in_object.EndCancelableWork(); }
    static void StartOnWorker(Statement& in_object) { in_object.EnterWorker(); }
    static void Collect(Statement& in_object) { in_object.CollectPostedWork(); }
    // A need-data phase that a cancel met while the call held the mutex ends first.
    static void UnlockTask(Statement& in_object) { in_object.UnlockTask(); }
};

} // namespace ODBC
} // namespace Varav

#endif
