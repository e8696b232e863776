// The result factory of a query: for every parameter set it binds the parameters, optimizes the
// query (a copy of it when the statement has parameters or the execution several sets), builds
// the execution tree and adds one result set over it to the execution's results. It keeps the
// tree of the last set so that its text can be asked for.
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_ETRESULTSETFACTORY_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_ETRESULTSETFACTORY_H

#include "SQLEngine/Executor/ETree/ETResultFactory.h"
#include "SQLEngine/Executor/ETree/Statement/ETQuery.h"
#include "Support/SharedPtr.h"

namespace Varav
{
namespace DSI
{
class DSIResults;
}

namespace SQLEngine
{

class AEQuery;

class ETResultSetFactory : public ETResultFactory
{
public:
    // The query is not owned (the prepared statement owns it); a null query is refused
    // (InvalidArgument), as is a cumulative result set.
    ETResultSetFactory(AEQuery* in_query, DSIExtExecutorContext* in_context, bool in_isCumulativeRowCount,
                       bool in_isCumulativeResultSet);

    ~ETResultSetFactory() override;

    // One result set, without rows, whose columns stand for the query's select list.
    Support::AutoPtr<DSI::IResults> CreateResultsForMetadata() override;

    // Runs the query for the current set and adds its result set to the results. Without a
    // Reset since the last GetResults, or once every set has run, InvalidOperation. Parameter,
    // optimizer and materializer errors pass on; the results keep the sets that succeeded.
    void ExecuteCurrentParameterSet(std::vector<DSI::IParameterSource*>& in_inputs,
                                    std::vector<DSI::IParameterSource*>& in_outputs,
                                    PushedParamDataMap* in_pushed) override;

    // The text of the last execution tree, also after GetResults; before any, InvalidOperation.
    Support::varav_wstring GetETreeLog() override;

    // Hands the results over; a second call without a Reset in between is refused
    // (InvalidOperation).
    Support::AutoPtr<DSI::IResults> GetResults() override;

    // Readies new, empty results for in_paramSetCount sets (0 is refused, InvalidArgument).
    void Reset(uint32_t in_paramSetCount, bool in_hasBindingChanged) override;

private:
    // Lets the last tree go, from the calling thread.
    void ReleaseStatement();

    AEQuery* m_query;
    Support::AutoPtr<DSI::DSIResults> m_results;
    Support::SharedPtr<ETQuery> m_statement;
};

} // namespace SQLEngine
} // namespace Varav

#endif
