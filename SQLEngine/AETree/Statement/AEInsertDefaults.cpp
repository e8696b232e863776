/*
 * Represents an INSERT that supplies no values of its own: the target table is the single operand,
 * and visitors are sent to VisitInsertDefaults.
 */
#include "SQLEngine/AETree/Statement/AEInsertDefaults.h"

#include "SQLEngine/AETree/AENodeVisitor.h"

namespace Varav
{
namespace SQLEngine
{

AEInsertDefaults::AEInsertDefaults(Support::AutoPtr<AETable> in_table) : AEUnaryExprT(std::move(in_table)) {}

AEInsertDefaults::AEInsertDefaults(const AEInsertDefaults& in_other)
    : AEUnaryExprT(static_cast<const AEUnaryExprT&>(in_other))
{
}

void AEInsertDefaults::AcceptVisitor(AENodeVisitor& in_visitor)
{
    in_visitor.VisitInsertDefaults(this);
}

} // namespace SQLEngine
} // namespace Varav
