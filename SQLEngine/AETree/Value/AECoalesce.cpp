/*
 * Derives the result type and column metadata of a COALESCE node from its whole argument list. The
 * arguments are gathered as branches and typed by the same coercion a searched CASE uses, with the
 * node's handler passed along. This runs at construction and again on every metadata update.
 */
#include "SQLEngine/AETree/Value/AECoalesce.h"

#include "DSI/Client/DSIColumnMetadata.h"
#include "SQLEngine/AETree/AENodeVisitor.h"
#include "SQLEngine/AETree/Value/AESearchedCase.h"
#include "SQLEngine/DSIExt/SEThrow.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"

#include <sql.h>

#include <utility>
#include <vector>

namespace Varav
{
namespace SQLEngine
{

AECoalesce::AECoalesce(Support::AutoPtr<AEValueList> in_arguments, ICoercionHandler* in_handler)
    : AEUnaryExprT<AEValueExpr, AEValueList>(std::move(in_arguments)), m_handler(in_handler)
{
    // Checked before InitializeMetadata, so the coercion is not started with an empty branch list.
    if (0 == GetArguments()->GetChildCount())
    {
        SETHROW_INVALID_ARG_IN("AETree/Value/AECoalesce");
    }
    InitializeMetadata();
}

AECoalesce::AECoalesce(const AECoalesce& in_other)
    : AEUnaryExprT<AEValueExpr, AEValueList>(in_other), m_handler(in_other.m_handler)
{
}

void AECoalesce::AcceptVisitor(AENodeVisitor& in_visitor)
{
    in_visitor.VisitCoalesce(this);
}

Support::varav_wstring AECoalesce::GetLogString() const
{
    return Support::varav_wstring("AECoalesce");
}

bool AECoalesce::UpdateMetadata(DSIExtDataEngineContext*)
{
    InitializeMetadata();
    // Reports a change even if the recomputed type equals the old one; no comparison is made here.
    return true;
}

void AECoalesce::InitializeMetadata()
{
    AEValueList* arguments = GetArguments();
    std::vector<AEValueExpr*> branches;
    const uint32_t count = arguments->GetChildCount();
    branches.reserve(count);
    for (uint32_t i = 0; i < count; ++i)
    {
        branches.push_back(arguments->GetElement(i));
    }
    Support::AutoPtr<Support::SqlTypeMetadata> type;
    Support::AutoPtr<DSI::DSIColumnMetadata> column;
    AESearchedCase::CoerceResultMetadata(branches, m_handler, type, column);
    // Every argument NULL gives NULL, whatever the arguments' columns allow.
    if (SQL_NO_NULLS == column->m_nullable)
    {
        column->m_nullable = SQL_NULLABLE;
    }
    SetMetadata(std::move(type));
    // The type is handed over by move, while the column metadata is copied because the local
    // object ends with this method.
    ColumnMetadata() = *column;
}

} // namespace SQLEngine
} // namespace Varav
