// The optimizer pass that offers work to the data engine's operation handlers: the condition of
// a searched DELETE or UPDATE to a filter handler for its target table, and a query's operation
// tree, bottom-up, to the handlers of each kind of operation. Every offer is optional; a refusal
// leaves the statement as it was, and so does a handler that throws.
#ifndef VARAV_SQLENGINE_AEOPTIMIZER_AEPASSDOWNOPOPTIMIZER_H
#define VARAV_SQLENGINE_AEOPTIMIZER_AEPASSDOWNOPOPTIMIZER_H

#include "SQLEngine/AEOptimizer/AEOptimizer.h"
#include "SQLEngine/AETree/AENodeType.h"

namespace Varav
{
namespace SQLEngine
{

class AEQuery;
class AERowCountStatement;
class AEStatement;
class DSIExtOperationHandlerFactory;

class AEPassdownOpOptimizer : public AEOptimizer
{
public:
    // Borrows the factory (not null).
    explicit AEPassdownOpOptimizer(DSIExtOperationHandlerFactory* in_factory);

    ~AEPassdownOpOptimizer() override;

    // Rewrites a query, a searched DELETE or a searched UPDATE in place; other statements are
    // left alone.
    void Optimize(AEStatement* in_statement) override;

private:
    // in_conditionType is the node type of the statement's condition, in_statementType the
    // statement's own type (AE_NT_SEARCHED_DELETE or AE_NT_SEARCHED_UPDATE).
    void DoPassdown(AERowCountStatement* in_statement, AENodeType in_conditionType,
                    AENodeType in_statementType);

    void DoPassdown(AEQuery* in_query);

    DSIExtOperationHandlerFactory* m_factory;

    AEPassdownOpOptimizer(const AEPassdownOpOptimizer&) = delete;
    AEPassdownOpOptimizer& operator=(const AEPassdownOpOptimizer&) = delete;
};

} // namespace SQLEngine
} // namespace Varav

#endif
