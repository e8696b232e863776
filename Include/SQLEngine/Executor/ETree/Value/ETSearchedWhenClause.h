// One WHEN condition THEN result of a searched CASE.
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETSEARCHEDWHENCLAUSE_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETSEARCHEDWHENCLAUSE_H

#include "SQLEngine/Executor/ETree/Boolean/ETBooleanExpr.h"
#include "SQLEngine/Executor/ETree/Value/ETCasePartT.h"
#include "Support/AutoPtr.h"
#include "Support/SharedPtr.h"

namespace Varav
{
namespace SQLEngine
{

class ETSearchedWhenClause : public ETCasePartT<Support::AutoPtr<ETBooleanExpr>>
{
public:
    // Takes the condition over and shares the result.
    ETSearchedWhenClause(ETBooleanExpr* in_condition, Support::SharedPtr<ETValueExpr> in_result);

    ~ETSearchedWhenClause() override;

    void AcceptVisitor(ETNodeVisitor* in_visitor) override;
    ETNodeType GetNodeType() const override { return ET_NT_CASE; }
    // Children, Open, Close, Reset and IsOpen: the condition (0), then the result.
    Support::varav_wstring GetLogString() const override;

    // Whether the condition is TRUE (FALSE and UNKNOWN are not).
    bool EvaluateCondition();

    // The result's value.
    bool RetrieveData(ETDataRequest& io_request) override;
};

} // namespace SQLEngine
} // namespace Varav

#endif
