// Told by a data-store connection when a transaction begins or ends.
#ifndef VARAV_DSI_ITRANSACTIONSTATELISTENER_H
#define VARAV_DSI_ITRANSACTIONSTATELISTENER_H

namespace Varav
{
namespace DSI
{

class ITransactionStateListener
{
public:
    virtual ~ITransactionStateListener() {}

    // A transaction began, or ended with a commit or a rollback. The flag travels with the end
    // to the statements, which keep or close their cursors by it.
    virtual void NotifyBegin() = 0;
    virtual void NotifyCommit(bool in_flag) = 0;
    virtual void NotifyRollback(bool in_flag) = 0;
};

} // namespace DSI
} // namespace Varav

#endif
