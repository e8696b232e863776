// What the task dispatcher needs of the object behind a handle, given once per handle class
// (Connection, Statement) so that the dispatcher itself stays one template:
//   typedef ... Call;
//       what holds the object found from the lookup to the return (HandleCall);
//   static H* Find(void* handle, const char* function, Call& call);
//       the registered object, held by call, or null (logs the entrance and an unknown
//       handle);
//   static bool IsAsyncEnabled(H& object);
//   static void ClearDiagnostics(H& object);
//   static void PostError(H& object, Support::ErrorException& error);
//       adds one record, keeping the records already there;
//   static void LogErrorMessage(void* handle, Support::ErrorException& error, const char* function);
//       logs the error and, when the handle is still registered, leaves it as the only record;
//   static void LogException(const char* function, Support::ErrorException& error);
//       an Error line with the error;
//   static void LogCaughtText(const char* function, const std::string& text);
//       an Error line with the text of an exception that is no ErrorException;
//   static void PostToPool(ODBCTaskBase* task);
//       queues the task on the thread pool; when it throws, the task is not queued.
//   static void BeginWork(H& object, const Call& call, bool isPosted);
//       the call's work begins (before it is posted to a worker, or before it runs here);
//       throws, with nothing begun, when the call was cancelled before its work began;
//   static void EndWork(H& object);
//       its work has ended (on the worker: before the result is published);
//   static void StartOnWorker(H& object);
//       on the worker, before the work runs; throws when the work was cancelled before the
//       worker started it;
//   static void Collect(H& object);
//       the poll that collects a finished posted call, before its results are read: records
//       a cancel kept from sight become the call's.
//   static void UnlockTask(H& object);
//       lets the object's task mutex go, which the call holds.
// The functions other than Find, PostToPool, BeginWork and StartOnWorker never throw.
#ifndef VARAV_ODBC_TASKHANDLETRAITS_H
#define VARAV_ODBC_TASKHANDLETRAITS_H

namespace Varav
{
namespace ODBC
{

template <class H> struct TaskHandleTraits;

} // namespace ODBC
} // namespace Varav

#endif
