// The result factory of a procedure call. For each parameter set it copies the algebra call,
// optimizes and materializes the copy into a fresh execution tree, runs the procedure and keeps
// what it produced: one row count per set (or their sum), or one result set per set.
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_ETPROCEDURERESULTFACTORY_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_ETPROCEDURERESULTFACTORY_H

#include "SQLEngine/Executor/ETree/ETResultFactory.h"
#include "Support/SharedPtr.h"

namespace Varav
{
namespace SQLEngine
{

class AEProcedureCall;
class ETProcedureCall;

class ETProcedureResultFactory : public ETResultFactory
{
public:
    // With the connection's parameter-array answers (a cumulative result set is refused). The
    // call is not owned; a null one is refused (InvalidArgument).
    ETProcedureResultFactory(AEProcedureCall* in_call, DSIExtExecutorContext* in_context,
                             bool in_isCumulativeRowCount = false, bool in_isCumulativeResultSet = false);

    // Lets the last tree go, then the results not handed over.
    ~ETProcedureResultFactory() override;

    // One entry per result of the procedure, in order: a result set without rows whose
    // columns stand for the procedure's result columns, or a row count of unknown size.
    Support::AutoPtr<DSI::IResults> CreateResultsForMetadata() override;

    // Runs the procedure for the current set. The kind of result (row count or result set) is
    // the one the procedure reports before the first set runs; a procedure that reports none,
    // or another kind in a later set or after running, is refused with InvalidArgument (HY000)
    // naming the procedure, and the results of the earlier sets stay.
    void ExecuteCurrentParameterSet(std::vector<DSI::IParameterSource*>& in_inputs,
                                    std::vector<DSI::IParameterSource*>& in_outputs,
                                    PushedParamDataMap* in_pushed) override;

    // The text of the last tree; before any, InvalidOperation.
    Support::varav_wstring GetETreeLog() override;

    // Hands the results over; without any (nothing ran since the last Reset or GetResults)
    // InvalidOperation.
    Support::AutoPtr<DSI::IResults> GetResults() override;

    // Drops results not handed over; 0 sets are refused (InvalidArgument).
    void Reset(uint32_t in_paramSetCount, bool in_hasBindingChanged) override;

private:
    // InvalidArgument naming the procedure.
    [[noreturn]] void ThrowResultTypeError(int in_line) const;

    // The number of sets whose results were kept.
    uint32_t GetResultsAdded() const;

    void ReleaseTree();

    AEProcedureCall* m_call;
    Support::AutoPtr<DSI::IResults> m_results;
    // Whether m_results holds row counts (an ETRowCountResult) rather than result sets.
    bool m_isRowCount;
    Support::SharedPtr<ETProcedureCall> m_tree;
};

} // namespace SQLEngine
} // namespace Varav

#endif
