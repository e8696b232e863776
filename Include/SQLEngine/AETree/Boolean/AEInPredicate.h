// IN with a value list or a sub-query on its right; only the first value of the left list
// takes part in typing. NOT IN is an AENot over it. The compared type and the coerced column
// description are fixed when the node is built, the data engine's coercion handler first.
#ifndef VARAV_SQLENGINE_AETREE_BOOLEAN_AEINPREDICATE_H
#define VARAV_SQLENGINE_AETREE_BOOLEAN_AEINPREDICATE_H

#include "SQLEngine/AETree/AEBinaryExprT.h"
#include "SQLEngine/AETree/Boolean/AEBooleanExpr.h"
#include "SQLEngine/AETree/Value/AEValueList.h"

namespace Varav
{
namespace SQLEngine
{

class DSIExtDataEngineContext;

class AEInPredicate final : public AEBinaryExprT<AEBooleanExpr, AEValueList, AENode>
{
public:
    // Takes both operands over (a null one throws SEInvalidArgumentException). The right one
    // must be a value list or a derived table over the sub-query ("InvalidAET" otherwise), with
    // at least one value or column.
    AEInPredicate(DSIExtDataEngineContext* in_context, Support::AutoPtr<AEValueList> in_left,
                  Support::AutoPtr<AENode> in_right);

    AEInPredicate(const AEInPredicate& in_other);

    void AcceptVisitor(AENodeVisitor& in_visitor) override;
    AENode* Clone() const override { return new AEInPredicate(*this); }
    // Types the comparison again from its operands' types as they are now.
    bool UpdateMetadata() override;
    AENodeType GetNodeType() const override { return AE_NT_IN_PREDICATE; }
    Support::varav_wstring GetLogString() const override { return Support::varav_wstring("AEInPredicate"); }

    bool IsPredicate() const override { return true; }
    AEInPredicate* GetAsInPredicate() override { return this; }
    const AEInPredicate* GetAsInPredicate() const override { return this; }

private:
    void InitializeMetadata();

    DSIExtDataEngineContext* m_context;
};

} // namespace SQLEngine
} // namespace Varav

#endif
