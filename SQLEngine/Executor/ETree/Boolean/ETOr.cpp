/*
 * Combines two boolean operands with three-valued OR. The left one is evaluated first, and a true
 * left settles the result without touching the right.
 */
#include "SQLEngine/Executor/ETree/Boolean/ETOr.h"

#include "SQLEngine/DSIExt/SEStackCheck.h"
#include "SQLEngine/Executor/ETree/ETNodeVisitor.h"

namespace Varav
{
namespace SQLEngine
{

ETOr::ETOr(Support::AutoPtr<ETBooleanExpr> in_left, Support::AutoPtr<ETBooleanExpr> in_right)
    : ETBinaryBooleanExpr(std::move(in_left), std::move(in_right))
{
}

ETOr::~ETOr() {}

void ETOr::AcceptVisitor(ETNodeVisitor* in_visitor)
{
    in_visitor->VisitOr(this);
}

Support::varav_wstring ETOr::GetLogString() const
{
    return Support::varav_wstring("ETOr");
}

ETBoolean ETOr::Evaluate()
{
    CheckStackLeftPerRow();
    const ETBoolean left = m_leftOperand->Evaluate();
    if (left.IsTrue())
    {
        return ET_TRUE;
    }
    const ETBoolean right = m_rightOperand->Evaluate();
    // Unknown OR true is true; unknown OR false and unknown OR unknown are both unknown.
    if (left.IsUnknown())
    {
        return right.IsTrue() ? ET_TRUE : ET_UNKNOWN;
    }
    // The left is false here, so the right decides alone, unknown included.
    return right;
}

} // namespace SQLEngine
} // namespace Varav
