// The result factory of a query: for every parameter set it binds the parameters, optimizes a
// copy of the query (the prepared query stays as the statement's text made it), builds
// the execution tree and adds one result set over it to the execution's results. It keeps the
// tree of the last set so that its text can be asked for. An execution of one set runs the tree
// the execution before built again, with only the new parameter values pushed into it, when
// nothing that shaped the tree can have changed: the bindings are the same, the optimizer read
// no parameter value, no data engine computed a part of it in advance and every node of the
// tree reads its inputs afresh when it opens.
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_ETRESULTSETFACTORY_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_ETRESULTSETFACTORY_H

#include "SQLEngine/Executor/ETree/ETResultFactory.h"
#include "SQLEngine/Executor/ETree/Statement/ETQuery.h"
#include "Support/SharedPtr.h"

#include <memory>
#include <vector>

namespace Varav
{
namespace DSI
{
class DSIResults;
}

namespace SQLEngine
{

class AEQuery;
class DSIExtResultSet;
class ETParameterData;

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

    // Readies new, empty results for in_paramSetCount sets (0 is refused, InvalidArgument). A
    // changed binding makes the next execution build its tree afresh.
    void Reset(uint32_t in_paramSetCount, bool in_hasBindingChanged) override;

private:
    // Lets the last tree go, from the calling thread, and with it the query it was built from.
    void ReleaseStatement();

    // Whether the current set may run the kept tree.
    bool CanReuseTree(std::vector<DSI::IParameterSource*>& in_inputs,
                      std::vector<DSI::IParameterSource*>& in_outputs) const;

    // Whether the tree just built from in_query may serve later executions.
    bool IsTreeReusable(AEQuery* in_query);

    // Pushes the current set's values into the kept tree's parameter values.
    void PushParameterValues(std::vector<DSI::IParameterSource*>& in_inputs, PushedParamDataMap* in_pushed);

    AEQuery* m_query;
    Support::AutoPtr<DSI::DSIResults> m_results;
    Support::SharedPtr<ETQuery> m_statement;
    // The copy of the query the kept tree was built from when the tree is kept to run again
    // (null: it is not); shared with the result sets over the tree, it goes after the tree.
    std::shared_ptr<AEQuery> m_builtQuery;
    // The kept tree's parameter values by parameter number (from 1); an entry may be null.
    std::vector<Support::SharedPtr<ETParameterData>> m_parameterData;
    bool m_hasBindingChanged;
};

} // namespace SQLEngine
} // namespace Varav

#endif
