// A comparison of two row value lists under one of the six comparison operators; only the first
// value of each list types it. The type the operands are compared in and the coerced column
// description are fixed when the node is built, the data engine's coercion handler first.
#ifndef VARAV_SQLENGINE_AETREE_BOOLEAN_AECOMPARISON_H
#define VARAV_SQLENGINE_AETREE_BOOLEAN_AECOMPARISON_H

#include "SQLEngine/AETree/AEBinaryExprT.h"
#include "SQLEngine/AETree/Boolean/AEBooleanExpr.h"
#include "SQLEngine/AETree/Value/AEValueList.h"
#include "SQLEngine/DSIExt/SEComparisonType.h"

namespace Varav
{
namespace SQLEngine
{

class DSIExtDataEngineContext;
class ICoercionHandler;

class AEComparison final : public AEBinaryExprT<AEBooleanExpr, AEValueList, AEValueList>
{
public:
    // Takes both lists over (a null one throws SEInvalidArgumentException) and types the
    // comparison; an illegal pair of types throws its SQL error.
    AEComparison(DSIExtDataEngineContext* in_context, SEComparisonType in_operator,
                 Support::AutoPtr<AEValueList> in_left, Support::AutoPtr<AEValueList> in_right);

    AEComparison(const AEComparison& in_other);

    void AcceptVisitor(AENodeVisitor& in_visitor) override;
    AENode* Clone() const override { return new AEComparison(*this); }
    // Types the comparison again from its operands' types as they are now.
    bool UpdateMetadata() override;
    AENodeType GetNodeType() const override { return AE_NT_COMPARISON; }
    Support::varav_wstring GetLogString() const override;
    bool IsEqual(const AENode* in_other) const override;

    bool IsPredicate() const override { return true; }
    AEComparison* GetAsComparison() override { return this; }
    const AEComparison* GetAsComparison() const override { return this; }

    SEComparisonType GetComparisonOp() const { return m_operator; }

    // The data engine's coercion handler, or null when the context has none.
    static ICoercionHandler* GetCoercionHandler(DSIExtDataEngineContext* in_context);

private:
    void InitializeMetadata();

    DSIExtDataEngineContext* m_context;
    SEComparisonType m_operator;
};

} // namespace SQLEngine
} // namespace Varav

#endif
