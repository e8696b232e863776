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
    ETRowCountResultFactory(AEStatement* in_statement, DSIExtExecutorContext* in_context);

    // One row count, unknown before the statement runs.
    Support::AutoPtr<DSI::IResults> CreateResultsForMetadata() override;
};

} // namespace SQLEngine
} // namespace Varav

#endif
