// An ordered list of shared value expressions: select lists, grouping and sort lists, row value
// constructors, the values of a table constructor and the arguments of a function call. The
// list is a node, not a value: it has no type.
#ifndef VARAV_SQLENGINE_AETREE_VALUE_AEVALUELIST_H
#define VARAV_SQLENGINE_AETREE_VALUE_AEVALUELIST_H

#include "SQLEngine/AETree/AENodeListT.h"
#include "SQLEngine/AETree/Value/AEValueExpr.h"

namespace Varav
{
namespace SQLEngine
{

class AEValueList final : public AENodeListT<AENode, AEValueExpr>
{
public:
    AEValueList() {}

    // Through the shape's own copy constructor, which clones the elements (the shape's
    // forwarding constructor would take the list for a base argument).
    AEValueList(const AEValueList& in_other)
        : AENodeListT<AENode, AEValueExpr>(static_cast<const AENodeListT<AENode, AEValueExpr>&>(in_other))
    {
    }

    void AcceptVisitor(AENodeVisitor& in_visitor) override;
    AENode* Clone() const override { return new AEValueList(*this); }
    AENodeType GetNodeType() const override { return AE_NT_VALUE_LIST; }
    Support::varav_wstring GetLogString() const override { return Support::varav_wstring("AEValueList"); }

    AEValueList* GetAsValueList() override { return this; }
    const AEValueList* GetAsValueList() const override { return this; }

    // The same kind of node with as many elements; the elements are compared by IsEquivalent.
    bool IsEqual(const AENode* in_other) const override;

    // Whether any element depends on a dynamic parameter.
    bool HasDynamicParameterExpr() const;

    // Sets the flag in every element's whole value subtree.
    void SetDynamicParameterExpr(bool in_isDynamicParameterExpr);
};

} // namespace SQLEngine
} // namespace Varav

#endif
