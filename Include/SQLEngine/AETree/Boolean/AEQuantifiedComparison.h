// A comparison of a value with the rows of a sub-query under ALL or ANY, as in
// a > ALL (SELECT ...). The compared type and the coerced column description are fixed when the
// node is built, the data engine's coercion handler first.
#ifndef VARAV_SQLENGINE_AETREE_BOOLEAN_AEQUANTIFIEDCOMPARISON_H
#define VARAV_SQLENGINE_AETREE_BOOLEAN_AEQUANTIFIEDCOMPARISON_H

#include "SQLEngine/AETree/AEBinaryExprT.h"
#include "SQLEngine/AETree/Boolean/AEBooleanExpr.h"
#include "SQLEngine/AETree/Relational/AERelationalExpr.h"
#include "SQLEngine/AETree/Value/AEValueList.h"
#include "SQLEngine/DSIExt/SEComparisonType.h"
#include "SQLEngine/DSIExt/SEQuantifierType.h"

namespace Varav
{
namespace SQLEngine
{

class DSIExtDataEngineContext;

class AEQuantifiedComparison final : public AEBinaryExprT<AEBooleanExpr, AEValueList, AERelationalExpr>
{
public:
    // Takes both operands over (a null one throws SEInvalidArgumentException); the right one is
    // the derived table over the sub-query. A sub-query without columns throws "InvalidAET".
    AEQuantifiedComparison(DSIExtDataEngineContext* in_context, SEComparisonType in_operator,
                           SEQuantifierType in_quantifier, Support::AutoPtr<AEValueList> in_left,
                           Support::AutoPtr<AERelationalExpr> in_right);

    AEQuantifiedComparison(const AEQuantifiedComparison& in_other);

    void AcceptVisitor(AENodeVisitor& in_visitor) override;
    AENode* Clone() const override { return new AEQuantifiedComparison(*this); }
    // Types the comparison again from its operands' types as they are now.
    bool UpdateMetadata() override;
    AENodeType GetNodeType() const override { return AE_NT_QUANTIFIED_COMPARISON; }
    Support::varav_wstring GetLogString() const override;
    bool IsEqual(const AENode* in_other) const override;

    bool IsPredicate() const override { return true; }
    AEQuantifiedComparison* GetAsQuantifiedComparison() override { return this; }
    const AEQuantifiedComparison* GetAsQuantifiedComparison() const override { return this; }

    SEComparisonType GetComparisonOp() const { return m_operator; }
    SEQuantifierType GetQuantifierType() const { return m_quantifier; }

private:
    void InitializeMetadata();

    DSIExtDataEngineContext* m_context;
    SEComparisonType m_operator;
    SEQuantifierType m_quantifier;
};

} // namespace SQLEngine
} // namespace Varav

#endif
