// One WHEN value THEN result of a simple CASE; the CASE holds the equality condition.
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETSIMPLEWHENCLAUSE_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETSIMPLEWHENCLAUSE_H

#include "SQLEngine/Executor/ETree/Value/ETCasePartT.h"
#include "Support/SharedPtr.h"

namespace Varav
{
namespace SQLEngine
{

class ETSimpleWhenClause : public ETCasePartT<Support::SharedPtr<ETValueExpr>>
{
public:
    // Shares the WHEN value and the result.
    ETSimpleWhenClause(Support::SharedPtr<ETValueExpr> in_whenOperand, Support::SharedPtr<ETValueExpr> in_result);

    ~ETSimpleWhenClause() override;

    void AcceptVisitor(ETNodeVisitor* in_visitor) override;
    ETNodeType GetNodeType() const override { return ET_NT_SIMPLE_WHEN_CLAUSE; }
    // Children, Open, Close, Reset and IsOpen: the WHEN value (0), then the result.
    Support::varav_wstring GetLogString() const override;

    // The result's value.
    bool RetrieveData(ETDataRequest& io_request) override;

    const Support::SharedPtr<ETValueExpr>& GetWhenOperand() const { return m_first; }
    const Support::SharedPtr<ETValueExpr>& GetResult() const { return m_second; }
};

} // namespace SQLEngine
} // namespace Varav

#endif
