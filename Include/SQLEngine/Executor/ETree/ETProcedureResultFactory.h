// The result factory of a procedure call: the results the procedure declares.
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_ETPROCEDURERESULTFACTORY_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_ETPROCEDURERESULTFACTORY_H

#include "SQLEngine/Executor/ETree/ETResultFactory.h"

namespace Varav
{
namespace SQLEngine
{

class AEProcedureCall;

class ETProcedureResultFactory : public ETResultFactory
{
public:
    // With the connection's parameter-array answers (a cumulative result set is refused).
    ETProcedureResultFactory(AEProcedureCall* in_call, DSIExtExecutorContext* in_context,
                             bool in_isCumulativeRowCount = false, bool in_isCumulativeResultSet = false);

    // One entry per result of the procedure, in order: a result set without rows whose
    // columns stand for the procedure's result columns, or a row count of unknown size.
    Support::AutoPtr<DSI::IResults> CreateResultsForMetadata() override;

private:
    AEProcedureCall* m_call;
};

} // namespace SQLEngine
} // namespace Varav

#endif
