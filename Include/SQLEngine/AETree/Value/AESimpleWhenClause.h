// One WHEN value THEN result pair of a simple CASE. The clause is typed as its result; it also
// knows the type in which the CASE operand is compared with its WHEN value, which the enclosing
// CASE computes and keeps.
#ifndef VARAV_SQLENGINE_AETREE_VALUE_AESIMPLEWHENCLAUSE_H
#define VARAV_SQLENGINE_AETREE_VALUE_AESIMPLEWHENCLAUSE_H

#include "SQLEngine/AETree/AEBinaryExprT.h"
#include "SQLEngine/AETree/Value/AEValueExpr.h"
#include "Support/SharedPtr.h"

namespace Varav
{
namespace SQLEngine
{

class AESimpleWhenClause final
    : public AEBinaryExprT<AEValueExpr, AEValueExpr, AEValueExpr, Support::SharedPtr<AEValueExpr>,
                           Support::SharedPtr<AEValueExpr>>
{
public:
    // Shares both; a null one throws SEInvalidArgumentException.
    AESimpleWhenClause(Support::SharedPtr<AEValueExpr> in_whenValue,
                       Support::SharedPtr<AEValueExpr> in_result);

    // The copy has no comparison type of its own until its CASE gives one (see
    // GetComparisonMetadata).
    AESimpleWhenClause(const AESimpleWhenClause& in_other);

    void AcceptVisitor(AENodeVisitor& in_visitor) override;
    AENode* Clone() const override { return new AESimpleWhenClause(*this); }
    AENodeType GetNodeType() const override { return AE_NT_SIMPLE_WHEN_CLAUSE; }
    Support::varav_wstring GetLogString() const override;

    AESimpleWhenClause* GetAsSimpleWhenClause() override { return this; }
    const AESimpleWhenClause* GetAsSimpleWhenClause() const override { return this; }

    AEValueExpr* GetWhenValue() const { return GetLeftOperand(); }
    AEValueExpr* GetResult() const { return GetRightOperand(); }

    // The result's; SEInvalidOperationException while the clause has none.
    Support::SqlTypeMetadata* GetMetadata() override;
    DSI::DSIColumnMetadata* GetColumnMetadata() override;

    // The clause has no type of its own to derive: true, so that the CASE above derives its
    // type again from the result's new one.
    bool UpdateMetadata(DSIExtDataEngineContext*) override { return true; }

    // The type the CASE operand and the WHEN value are compared in, owned by the enclosing
    // simple CASE. A clause that was given none (a copy) finds its own entry in the CASE that
    // holds it; null outside a simple CASE.
    virtual Support::SqlTypeMetadata* GetComparisonMetadata();

    // Not owned.
    void SetComparisonMetadata(Support::SqlTypeMetadata* in_metadata) { m_comparisonMetadata = in_metadata; }

private:
    Support::SqlTypeMetadata* m_comparisonMetadata;
};

} // namespace SQLEngine
} // namespace Varav

#endif
