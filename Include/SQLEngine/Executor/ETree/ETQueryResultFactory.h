// The result factory of a query: one result set with the query's output columns.
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_ETQUERYRESULTFACTORY_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_ETQUERYRESULTFACTORY_H

#include "SQLEngine/Executor/ETree/ETResultFactory.h"

namespace Varav
{
namespace SQLEngine
{

class AEQuery;

class ETQueryResultFactory : public ETResultFactory
{
public:
    ETQueryResultFactory(AEQuery* in_query, DSIExtExecutorContext* in_context);

    // One result set, without rows, whose columns stand for the query's select list.
    Support::AutoPtr<DSI::IResults> CreateResultsForMetadata() override;

private:
    AEQuery* m_query;
};

} // namespace SQLEngine
} // namespace Varav

#endif
