/*
 * The AND node of the execution tree, which combines two boolean operands under SQL's three-valued
 * logic.
 */
#include "SQLEngine/Executor/ETree/Boolean/ETAnd.h"

#include "SQLEngine/DSIExt/SEStackCheck.h"
#include "SQLEngine/Executor/ETree/ETNodeVisitor.h"

namespace Varav
{
namespace SQLEngine
{

ETAnd::ETAnd(Support::AutoPtr<ETBooleanExpr> in_left, Support::AutoPtr<ETBooleanExpr> in_right)
    : ETBinaryBooleanExpr(std::move(in_left), std::move(in_right))
{
}

ETAnd::~ETAnd() {}

void ETAnd::AcceptVisitor(ETNodeVisitor* in_visitor)
{
    in_visitor->VisitAnd(this);
}

Support::varav_wstring ETAnd::GetLogString() const
{
    return Support::varav_wstring("ETAnd");
}

ETBoolean ETAnd::Evaluate()
{
    CheckStackLeftPerRow();
    const ETBoolean left = m_leftOperand->Evaluate();
    // A false left side settles the result, so the right operand is not evaluated at all.
    if (left.IsFalse())
    {
        return ET_FALSE;
    }
    const ETBoolean right = m_rightOperand->Evaluate();
    if (left.IsUnknown())
    {
        // Unknown AND false is false, while unknown AND true stays unknown.
        return right.IsFalse() ? ET_FALSE : ET_UNKNOWN;
    }
    return right;
}

} // namespace SQLEngine
} // namespace Varav
