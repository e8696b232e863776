/*
 * Models NULLIF(a, b) as a node over the single comparison a = b, equal to CASE WHEN a = b THEN
 * NULL ELSE a END. The result type is therefore coerced from a NULL and a by the searched CASE's
 * own routine, at construction and on each metadata update; b is not among the coerced branches.
 */
#include "SQLEngine/AETree/Value/AENullIf.h"

#include "DSI/Client/DSIColumnMetadata.h"
#include "SQLEngine/AEBuilder/AEInvalidAetException.h"
#include "SQLEngine/AETree/AENodeVisitor.h"
#include "SQLEngine/AETree/Value/AENull.h"
#include "SQLEngine/AETree/Value/AESearchedCase.h"
#include "SQLEngine/AETree/Value/AEValueList.h"
#include "Support/SharedPtr.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"

#include <utility>
#include <vector>

namespace Varav
{
namespace SQLEngine
{

namespace
{
const char* const AENULLIF_SOURCE = "AETree/Value/AENullIf";
}

AENullIf::AENullIf(Support::AutoPtr<AEComparison> in_equal, ICoercionHandler* in_handler)
    : AEUnaryExprT<AEValueExpr, AEComparison>(std::move(in_equal)), m_handler(in_handler)
{
    InitializeMetadata();
}

AENullIf::AENullIf(const AENullIf& in_other)
    : AEUnaryExprT<AEValueExpr, AEComparison>(in_other), m_handler(in_other.m_handler)
{
}

void AENullIf::AcceptVisitor(AENodeVisitor& in_visitor)
{
    in_visitor.VisitNullIf(this);
}

Support::varav_wstring AENullIf::GetLogString() const
{
    return Support::varav_wstring("AENullIf");
}

AEValueExpr* AENullIf::GetValue() const
{
    AEValueList* left = (nullptr == GetComparison()) ? nullptr : GetComparison()->GetLeftOperand();
    // A missing comparison or left list, or a left list of other than one value, makes the tree
    // invalid and throws, so callers get an element without checking.
    if ((nullptr == left) || (1 != left->GetChildCount()))
    {
        AETHROW_INVALID_AET_IN(AENULLIF_SOURCE);
    }
    return left->GetElement(0);
}

bool AENullIf::UpdateMetadata(DSIExtDataEngineContext*)
{
    InitializeMetadata();
    return true;
}

void AENullIf::InitializeMetadata()
{
    // The branches of the CASE it stands for: the NULL of an equal pair, then the value.
    Support::SharedPtr<AEValueExpr> equalBranch(new AENull());
    // The vector holds plain pointers, so equalBranch has to live until the coercion returns; this
    // temporary NULL never joins the tree.
    const std::vector<AEValueExpr*> branches = {equalBranch.Get(), GetValue()};
    Support::AutoPtr<Support::SqlTypeMetadata> type;
    Support::AutoPtr<DSI::DSIColumnMetadata> column;
    AESearchedCase::CoerceResultMetadata(branches, m_handler, type, column);
    SetMetadata(std::move(type));
    ColumnMetadata() = *column;
}

} // namespace SQLEngine
} // namespace Varav
