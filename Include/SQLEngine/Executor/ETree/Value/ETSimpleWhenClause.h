// One WHEN value THEN result of a simple CASE; the CASE holds the equality condition.
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETSIMPLEWHENCLAUSE_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETSIMPLEWHENCLAUSE_H

#include "SQLEngine/Executor/ETree/Value/ETValueExpr.h"
#include "Support/SharedPtr.h"

namespace Varav
{
namespace SQLEngine
{

class ETSimpleWhenClause : public ETValueExpr
{
public:
    // Shares the WHEN value and the result.
    ETSimpleWhenClause(Support::SharedPtr<ETValueExpr> in_whenOperand, Support::SharedPtr<ETValueExpr> in_result);

    ~ETSimpleWhenClause() override;

    void AcceptVisitor(ETNodeVisitor* in_visitor) override;
    ETNodeType GetNodeType() const override { return ET_NT_SIMPLE_WHEN_CLAUSE; }
    uint32_t GetChildCount() const override { return 2; }
    // 0: the WHEN value; any other index: the result.
    ETNode* GetChild(uint32_t in_index) const override;
    Support::varav_wstring GetLogString() const override;

    // The WHEN value, then the result.
    void Open() override;
    void Close() override;
    void Reset() override;
    // The WHEN value is open and then the result is.
    bool IsOpen() const override;

    // The result's value.
    bool RetrieveData(ETDataRequest& io_request) override;

    const Support::SharedPtr<ETValueExpr>& GetWhenOperand() const { return m_whenOperand; }
    const Support::SharedPtr<ETValueExpr>& GetResult() const { return m_result; }

private:
    Support::SharedPtr<ETValueExpr> m_whenOperand;
    Support::SharedPtr<ETValueExpr> m_result;
};

} // namespace SQLEngine
} // namespace Varav

#endif
