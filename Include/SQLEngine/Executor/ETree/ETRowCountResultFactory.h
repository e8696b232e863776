// The result factory of a statement that changes data or definitions. It builds the execution
// tree once per execution (kept across executions while the parameter sets and bindings stay
// alike), refreshes the tree's parameter values in place for every further parameter set, runs
// the tree once per set and collects the row counts: one per set, or one summed count when the
// connection reports a single count for a whole parameter array.
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_ETROWCOUNTRESULTFACTORY_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_ETROWCOUNTRESULTFACTORY_H

#include "SQLEngine/Executor/ETree/ETResultFactory.h"
#include "Support/AutoPtr.h"
#include "Support/SharedPtr.h"

#include <vector>

namespace Varav
{
namespace SQLEngine
{

class AERowCountStatement;
class ETParameterData;
class ETRowCountResult;
class ETRowCountStatement;

class ETRowCountResultFactory : public ETResultFactory
{
public:
    // The statement is not owned (the prepared statement owns it); a null statement is refused
    // (InvalidArgument), as is a cumulative result set.
    ETRowCountResultFactory(AERowCountStatement* in_statement, DSIExtExecutorContext* in_context,
                            bool in_isCumulativeRowCount = false, bool in_isCumulativeResultSet = false);

    ~ETRowCountResultFactory() override;

    // One row count, unknown before the statement runs.
    Support::AutoPtr<DSI::IResults> CreateResultsForMetadata() override;

    // Runs the tree for the next parameter set and adds its row count. Without a Reset since the
    // last GetResults, or once every set has run, InvalidOperation (the tree is not touched).
    // The first set of an execution builds the tree when there is none and begins the tree's
    // execution; the last set ends it. An error of the run passes on without a count for the
    // set; the counts of the earlier sets stay.
    void ExecuteCurrentParameterSet(std::vector<DSI::IParameterSource*>& in_inputs,
                                    std::vector<DSI::IParameterSource*>& in_outputs,
                                    PushedParamDataMap* in_pushed) override;

    // The text of the tree; before any, InvalidOperation.
    Support::varav_wstring GetETreeLog() override;

    // Hands the counts over; a second call without a Reset in between is refused
    // (InvalidOperation).
    Support::AutoPtr<DSI::IResults> GetResults() override;

    // Readies new, empty counts for in_paramSetCount sets (0 is refused, InvalidArgument). The
    // tree is dropped when the set count changes, a binding changed, the statement has
    // parameters and the last execution had a single set, or the tree reads a table a data
    // engine computed while the statement was optimized (the rows of that moment).
    void Reset(uint32_t in_paramSetCount, bool in_hasBindingChanged) override;

private:
    // Binds the parameters, optimizes, validates and materializes a copy of the statement, and
    // records where the tree keeps each parameter's value and whether it may serve later
    // executions.
    void MaterializeETree(std::vector<DSI::IParameterSource*>& in_inputs,
                          std::vector<DSI::IParameterSource*>& in_outputs, PushedParamDataMap* in_pushed);

    // Writes the set's input values into the tree's parameter values, a value converted to the
    // type of its parameter's place as the algebra parameter holds it. A source whose number has
    // no value in the tree is refused (InvalidArgument).
    void UpdateETParameters(std::vector<DSI::IParameterSource*>& in_inputs, PushedParamDataMap* in_pushed);

    // Lets the tree, the parameter values and the copy go, from the calling thread.
    void DiscardTree();

    AERowCountStatement* m_statement;
    Support::AutoPtr<AERowCountStatement> m_clone;
    // By parameter number less one; an entry is empty for a number the tree holds no value for.
    std::vector<Support::SharedPtr<ETParameterData>> m_parameterData;
    Support::SharedPtr<ETRowCountStatement> m_tree;
    // False when the tree reads a table that the prepared statement does not name.
    bool m_isTreeReusable = true;
    Support::AutoPtr<ETRowCountResult> m_result;
};

} // namespace SQLEngine
} // namespace Varav

#endif
