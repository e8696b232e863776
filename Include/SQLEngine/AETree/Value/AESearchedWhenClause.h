// One WHEN condition THEN result pair of a searched CASE. The clause is typed as its result.
#ifndef VARAV_SQLENGINE_AETREE_VALUE_AESEARCHEDWHENCLAUSE_H
#define VARAV_SQLENGINE_AETREE_VALUE_AESEARCHEDWHENCLAUSE_H

#include "SQLEngine/AETree/AEBinaryExprT.h"
#include "SQLEngine/AETree/Boolean/AEBooleanExpr.h"
#include "SQLEngine/AETree/Value/AEValueExpr.h"
#include "Support/AutoPtr.h"
#include "Support/SharedPtr.h"

namespace Varav
{
namespace SQLEngine
{

class AESearchedWhenClause final
    : public AEBinaryExprT<AEValueExpr, AEBooleanExpr, AEValueExpr, Support::AutoPtr<AEBooleanExpr>,
                           Support::SharedPtr<AEValueExpr>>
{
public:
    // Takes the condition and shares the result; a null one throws SEInvalidArgumentException.
    AESearchedWhenClause(Support::AutoPtr<AEBooleanExpr> in_condition,
                         Support::SharedPtr<AEValueExpr> in_result);

    AESearchedWhenClause(const AESearchedWhenClause& in_other);

    void AcceptVisitor(AENodeVisitor& in_visitor) override;
    AENode* Clone() const override { return new AESearchedWhenClause(*this); }
    AENodeType GetNodeType() const override { return AE_NT_SEARCHED_WHEN_CLAUSE; }
    Support::varav_wstring GetLogString() const override;

    AESearchedWhenClause* GetAsSearchedWhenClause() override { return this; }
    const AESearchedWhenClause* GetAsSearchedWhenClause() const override { return this; }

    AEBooleanExpr* GetCondition() const { return GetLeftOperand(); }
    AEValueExpr* GetResult() const { return GetRightOperand(); }

    // The result's; SEInvalidOperationException while the clause has none.
    Support::SqlTypeMetadata* GetMetadata() override;
    DSI::DSIColumnMetadata* GetColumnMetadata() override;

    // The clause has no type of its own to derive: true, so that the CASE above derives its
    // type again from the result's new one.
    bool UpdateMetadata(DSIExtDataEngineContext*) override { return true; }
};

} // namespace SQLEngine
} // namespace Varav

#endif
