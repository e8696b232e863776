// CASE WHEN condition THEN result ... [ELSE result] END: the result of the first WHEN whose
// condition is TRUE, else the ELSE result, NULL when there is no ELSE. Conditions are
// evaluated in order and only up to the first TRUE; only the chosen result is read.
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETSEARCHEDCASE_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETSEARCHEDCASE_H

#include "SQLEngine/Executor/ETree/Value/ETValueExpr.h"
#include "SQLEngine/Executor/ETree/Value/ETValueList.h"
#include "Support/AutoPtr.h"
#include "Support/SharedPtr.h"

namespace Varav
{
namespace SQLEngine
{

class ETSearchedCase : public ETValueExpr
{
public:
    // Takes the list over; its items are ETSearchedWhenClause nodes (InvalidArgument
    // otherwise, as for a null list). A null ELSE becomes the NULL constant.
    ETSearchedCase(ETValueList* in_whenClauses, Support::SharedPtr<ETValueExpr> in_else);

    ~ETSearchedCase() override;

    void AcceptVisitor(ETNodeVisitor* in_visitor) override;
    ETNodeType GetNodeType() const override { return ET_NT_CASE; }
    uint32_t GetChildCount() const override { return 2; }
    // 0: the when list; 1: the ELSE (InvalidOperation otherwise).
    ETNode* GetChild(uint32_t in_index) const override;
    Support::varav_wstring GetLogString() const override;

    // The when clauses in order, then the ELSE.
    void Open() override;
    void Close() override;
    void Reset() override;
    bool IsOpen() const override;

    bool RetrieveData(ETDataRequest& io_request) override;

private:
    Support::SharedPtr<ETValueExpr> m_else;
    Support::AutoPtr<ETValueList> m_whenClauses;
};

} // namespace SQLEngine
} // namespace Varav

#endif
