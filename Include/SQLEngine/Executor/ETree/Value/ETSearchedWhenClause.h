// One WHEN condition THEN result of a searched CASE.
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETSEARCHEDWHENCLAUSE_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETSEARCHEDWHENCLAUSE_H

#include "SQLEngine/Executor/ETree/Boolean/ETBooleanExpr.h"
#include "SQLEngine/Executor/ETree/Value/ETValueExpr.h"
#include "Support/AutoPtr.h"
#include "Support/SharedPtr.h"

namespace Varav
{
namespace SQLEngine
{

class ETSearchedWhenClause : public ETValueExpr
{
public:
    // Takes the condition over and shares the result.
    ETSearchedWhenClause(ETBooleanExpr* in_condition, Support::SharedPtr<ETValueExpr> in_result);

    ~ETSearchedWhenClause() override;

    void AcceptVisitor(ETNodeVisitor* in_visitor) override;
    ETNodeType GetNodeType() const override { return ET_NT_CASE; }
    uint32_t GetChildCount() const override { return 2; }
    // 0: the condition; any other index: the result.
    ETNode* GetChild(uint32_t in_index) const override;
    Support::varav_wstring GetLogString() const override;

    // The condition, then the result.
    void Open() override;
    void Close() override;
    void Reset() override;
    // The condition is open and then the result is.
    bool IsOpen() const override;

    // Whether the condition is TRUE (FALSE and UNKNOWN are not).
    bool EvaluateCondition();

    // The result's value.
    bool RetrieveData(ETDataRequest& io_request) override;

private:
    Support::AutoPtr<ETBooleanExpr> m_condition;
    Support::SharedPtr<ETValueExpr> m_result;
};

} // namespace SQLEngine
} // namespace Varav

#endif
