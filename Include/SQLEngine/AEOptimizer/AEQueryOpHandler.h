// Hands a query's operation tree to the relational-expression handler and keeps the node that
// is to replace it.
#ifndef VARAV_SQLENGINE_AEOPTIMIZER_AEQUERYOPHANDLER_H
#define VARAV_SQLENGINE_AEOPTIMIZER_AEQUERYOPHANDLER_H

#include "SQLEngine/AETree/AENodeVisitor.h"
#include "SQLEngine/AETree/AEQueryOperation.h"
#include "Support/AutoPtr.h"

namespace Varav
{
namespace SQLEngine
{

class DSIExtOperationHandlerFactory;

class AEQueryOpHandler : private AENodeVisitor
{
public:
    // Borrows the factory.
    explicit AEQueryOpHandler(DSIExtOperationHandlerFactory* in_factory);

    ~AEQueryOpHandler() override;

    // The node that replaces in_operation, or null when it stays. An operation that is not a
    // relational expression throws SEInvalidOperationException.
    Support::AutoPtr<AEQueryOperation> Passdown(AEQueryOperation* in_operation);

private:
    DSIExtOperationHandlerFactory* m_factory;
    Support::AutoPtr<AEQueryOperation> m_result;

    AEQueryOpHandler(const AEQueryOpHandler&) = delete;
    AEQueryOpHandler& operator=(const AEQueryOpHandler&) = delete;
};

} // namespace SQLEngine
} // namespace Varav

#endif
