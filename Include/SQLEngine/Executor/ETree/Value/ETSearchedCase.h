// CASE WHEN condition THEN result ... [ELSE result] END: the result of the first WHEN whose
// condition is TRUE, else the ELSE result, NULL when there is no ELSE. Conditions are
// evaluated in order and only up to the first TRUE; only the chosen result is read.
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETSEARCHEDCASE_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETSEARCHEDCASE_H

#include "SQLEngine/Executor/ETree/Value/ETCasePartT.h"
#include "SQLEngine/Executor/ETree/Value/ETValueList.h"
#include "Support/AutoPtr.h"
#include "Support/SharedPtr.h"

namespace Varav
{
namespace SQLEngine
{

class ETSearchedCase : public ETCasePartT<Support::AutoPtr<ETValueList>>
{
public:
    // Takes the list over; its items are ETSearchedWhenClause nodes (InvalidArgument
    // otherwise, as for a null list). A null ELSE becomes the NULL constant.
    ETSearchedCase(ETValueList* in_whenClauses, Support::SharedPtr<ETValueExpr> in_else);

    ~ETSearchedCase() override;

    void AcceptVisitor(ETNodeVisitor* in_visitor) override;
    ETNodeType GetNodeType() const override { return ET_NT_CASE; }
    // 0: the when list; 1: the ELSE (InvalidOperation otherwise).
    ETNode* GetChild(uint32_t in_index) const override;
    Support::varav_wstring GetLogString() const override;

    // Open, Close, Reset and IsOpen: the when clauses in order, then the ELSE.

    bool RetrieveData(ETDataRequest& io_request) override;
};

} // namespace SQLEngine
} // namespace Varav

#endif
