#include "SQLEngine/AETree/Value/AECountStarAggrFunction.h"

#include "SQLEngine/AETree/AENodeVisitor.h"

namespace Varav
{
namespace SQLEngine
{

AECountStarAggrFunction::AECountStarAggrFunction() {}

AECountStarAggrFunction::AECountStarAggrFunction(const AECountStarAggrFunction& in_other)
    : AETerminalExprT<AEValueExpr>(in_other)
{
}

void AECountStarAggrFunction::AcceptVisitor(AENodeVisitor& in_visitor)
{
    in_visitor.VisitCountStarAggrFunction(this);
}

Support::varav_wstring AECountStarAggrFunction::GetLogString() const
{
    return Support::varav_wstring("AECountStarAggrFunction");
}

} // namespace SQLEngine
} // namespace Varav
