// The execution's cancel flag, as nodes poll it. The flag lives in the executor context and is
// set by the thread that cancels; the executing thread reads it without a lock (relaxed order:
// it carries no data, only the request to stop soon).
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_ETCANCELCHECK_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_ETCANCELCHECK_H

#include <atomic>

namespace Varav
{
namespace SQLEngine
{

class DSIExtExecutorContext;
class ETNode;

class ETCancelCheck
{
public:
    // Throws SESqlEngineException "OperationCanceled" (HY008, row and column -1) when the flag is
    // set.
    static void Check(const std::atomic<bool>& in_isCanceled)
    {
        if (in_isCanceled.load(std::memory_order_relaxed))
        {
            ThrowCanceled();
        }
    }

    // The same; a null flag is never set.
    static void Check(const std::atomic<bool>* in_isCanceled)
    {
        if ((nullptr != in_isCanceled) && in_isCanceled->load(std::memory_order_relaxed))
        {
            ThrowCanceled();
        }
    }

    [[noreturn]] static void ThrowCanceled();

    // Gives every relation of the tree below in_root (in_root included, each node once however
    // many parents share it, the sub-queries of join conditions too) the flag to poll at every
    // move (ETRelationalExpr::SetCancelFlag).
    static void Share(ETNode* in_root, const std::atomic<bool>& in_isCanceled);

    // Called while an exception is in flight: when it is the cancel that an expired time-out of
    // the execution caused, throws the time-out instead (HYT00, "QueryTimeoutExpired" with the
    // time-out in seconds); otherwise returns, and the caller rethrows.
    static void RethrowIfTimedOut(const DSIExtExecutorContext* in_context);
};

} // namespace SQLEngine
} // namespace Varav

#endif
