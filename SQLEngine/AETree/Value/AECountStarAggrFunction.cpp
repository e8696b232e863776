/*
 * A leaf expression node whose value is a count, with a type that depends on no operand. The
 * constructor fixes that type as a signed BIGINT that is not nullable, and GetMetadata returns it
 * through the base class, so nothing has to be worked out again later.
 */
#include "SQLEngine/AETree/Value/AECountStarAggrFunction.h"

#include "DSI/Client/DSIColumnMetadata.h"
#include "SQLEngine/AETree/AENodeVisitor.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"
#include "Support/TypedDataWrapper/SqlTypeMetadataFactory.h"

#include <sql.h>
#include <sqlext.h>

namespace Varav
{
namespace SQLEngine
{

AECountStarAggrFunction::AECountStarAggrFunction()
{
    SetMetadata(Support::SqlTypeMetadataFactory::GetInstance().CreateNewSqlTypeMetadata(SQL_BIGINT, false));
    // A count is a number even over no rows at all.
    ColumnMetadata().m_nullable = SQL_NO_NULLS;
}

AECountStarAggrFunction::AECountStarAggrFunction(const AECountStarAggrFunction& in_other)
    : AETerminalExprT<AEValueExpr>(in_other)
{
}

AECountStarAggrFunction::~AECountStarAggrFunction() {}

void AECountStarAggrFunction::AcceptVisitor(AENodeVisitor& in_visitor)
{
    // Double dispatch: the node picks the visitor method that belongs to its own class.
    in_visitor.VisitCountStarAggrFunction(this);
}

Support::varav_wstring AECountStarAggrFunction::GetLogString() const
{
    return Support::varav_wstring("AECountStarAggrFunction");
}

Support::SqlTypeMetadata* AECountStarAggrFunction::GetMetadata()
{
    return AEValueExpr::GetMetadata();
}

} // namespace SQLEngine
} // namespace Varav
