// The result factory of a statement that changes data or definitions: one row count.
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_ETROWCOUNTRESULTFACTORY_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_ETROWCOUNTRESULTFACTORY_H

#include "SQLEngine/Executor/ETree/ETResultFactory.h"

namespace Varav
{
namespace SQLEngine
{

class ETRowCountResultFactory : public ETResultFactory
{
public:
    // With the connection's parameter-array answers (a cumulative result set is refused).
    ETRowCountResultFactory(AEStatement* in_statement, DSIExtExecutorContext* in_context,
                            bool in_isCumulativeRowCount = false, bool in_isCumulativeResultSet = false);

    // One row count, unknown before the statement runs.
    Support::AutoPtr<DSI::IResults> CreateResultsForMetadata() override;
};

} // namespace SQLEngine
} // namespace Varav

#endif
