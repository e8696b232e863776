/*
 * Negates a boolean operand under three-valued logic. The operand's result goes through
 * ETBoolean's operator!, so an unknown operand stays unknown instead of becoming true.
 */
#include "SQLEngine/Executor/ETree/Boolean/ETNot.h"

#include "SQLEngine/DSIExt/SEStackCheck.h"
#include "SQLEngine/Executor/ETree/ETNodeVisitor.h"

namespace Varav
{
namespace SQLEngine
{

ETNot::ETNot(Support::AutoPtr<ETBooleanExpr> in_operand) : ETUnaryBooleanExpr(std::move(in_operand)) {}

ETNot::~ETNot() {}

void ETNot::AcceptVisitor(ETNodeVisitor* in_visitor)
{
    in_visitor->VisitNot(this);
}

Support::varav_wstring ETNot::GetLogString() const
{
    return Support::varav_wstring("ETNot");
}

ETBoolean ETNot::Evaluate()
{
    // Runs before the descent, because nested operands deepen the call stack with each level.
    CheckStackLeftPerRow();
    return !m_operand->Evaluate();
}

} // namespace SQLEngine
} // namespace Varav
