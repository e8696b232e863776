/*
 * A list of value expressions whose parameter flag is not held by the list itself: reading it asks
 * the elements one by one, and setting it passes the value on to them.
 */
#include "SQLEngine/AETree/Value/AEValueList.h"

#include "SQLEngine/AETree/AENodeVisitor.h"

namespace Varav
{
namespace SQLEngine
{

void AEValueList::AcceptVisitor(AENodeVisitor& in_visitor)
{
    in_visitor.VisitValueList(this);
}

// Compares this node alone, by type and number of children. The elements are not looked at, and a
// null argument gives false.
bool AEValueList::IsEqual(const AENode* in_other) const
{
    return (nullptr != in_other) && (AE_NT_VALUE_LIST == in_other->GetNodeType()) &&
           (GetChildCount() == in_other->GetChildCount());
}

bool AEValueList::HasDynamicParameterExpr() const
{
    // An empty list runs no pass and so reports false.
    for (uint32_t i = 0; i < GetChildCount(); ++i)
    {
        if (GetElement(i)->IsDynamicParameterExpr())
        {
            return true;
        }
    }
    return false;
}

void AEValueList::SetDynamicParameterExpr(bool in_isDynamicParameterExpr)
{
    for (uint32_t i = 0; i < GetChildCount(); ++i)
    {
        GetElement(i)->SetDynamicParameterExpr(in_isDynamicParameterExpr);
    }
}

} // namespace SQLEngine
} // namespace Varav
