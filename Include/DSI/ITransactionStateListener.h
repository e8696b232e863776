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
};

} // namespace DSI
} // namespace Varav

#endif
