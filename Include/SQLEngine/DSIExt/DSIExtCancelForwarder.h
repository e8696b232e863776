// Carries a cancel from another thread to the executor of a statement's latest prepare. A data
// engine makes one; its executors enter and leave it as they are made and destroyed, and the
// data-store statement keeps a share of it to forward IStatement::OnCancel, so that whichever
// of them goes first, the others never reach a destroyed object.
#ifndef VARAV_SQLENGINE_DSIEXT_DSIEXTCANCELFORWARDER_H
#define VARAV_SQLENGINE_DSIEXT_DSIEXTCANCELFORWARDER_H

#include "Support/ThreadSafeSharedObject.h"

#include <mutex>

namespace Varav
{
namespace SQLEngine
{

class DSIExtQueryExecutor;

class DSIExtCancelForwarder : public Support::ThreadSafeSharedObject
{
public:
    DSIExtCancelForwarder();

    ~DSIExtCancelForwarder() override;

    // The executor that cancels now go to; it replaces an earlier one.
    void Enter(DSIExtQueryExecutor* in_executor);

    // Called by an executor that is being destroyed; nothing when another one entered since.
    void Leave(DSIExtQueryExecutor* in_executor);

    // Cancels the current executor's execution; nothing without one.
    void CancelExecute();

    // Resets the cancel of the current executor (a cancel that met an earlier call is spent;
    // the deadline of its execution stays); nothing without one.
    void ClearCancel();

    // Whether an executor is entered.
    bool HasExecutor();

private:
    // Held while the executor is called: an executor leaving waits for a cancel under way.
    std::mutex m_mutex;
    DSIExtQueryExecutor* m_executor;
};

} // namespace SQLEngine
} // namespace Varav

#endif
