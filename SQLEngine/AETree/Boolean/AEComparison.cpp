/*
 * Compares two value lists with one operator and works out the type in which the comparison is
 * made. Construction derives that type from the first element of each list, and UpdateMetadata
 * derives it again through RetypeWithinFamily. A coercion handler reached through the context gets
 * the first say, with AEMetadataUtils as the fallback. The results are stored in the boolean base
 * class.
 */
#include "SQLEngine/AETree/Boolean/AEComparison.h"

#include "SQLEngine/AETree/AEMetadataUtils.h"
#include "SQLEngine/AETree/AENodeVisitor.h"
#include "SQLEngine/AETree/AEUtils.h"
#include "SQLEngine/DSIExt/DSIExtCustomBehaviorProvider.h"
#include "SQLEngine/DSIExt/DSIExtDataEngineContext.h"
#include "SQLEngine/DSIExt/ICoercionHandler.h"
#include "SQLEngine/DSIExt/SEUtils.h"
#include "Support/TypedDataWrapper/SqlDataTypeUtilities.h"

namespace Varav
{
namespace SQLEngine
{

// Both lists need a first element with metadata already available, because InitializeMetadata
// dereferences them at once.
AEComparison::AEComparison(DSIExtDataEngineContext* in_context, SEComparisonType in_operator,
                           Support::AutoPtr<AEValueList> in_left, Support::AutoPtr<AEValueList> in_right)
    : AEBinaryExprT<AEBooleanExpr, AEValueList, AEValueList>(std::move(in_left), std::move(in_right)),
      m_context(in_context), m_operator(in_operator)
{
    InitializeMetadata();
}

// The context pointer is shared with the source, and the compare type is not derived again.
AEComparison::AEComparison(const AEComparison& in_other)
    : AEBinaryExprT<AEBooleanExpr, AEValueList, AEValueList>(in_other), m_context(in_other.m_context),
      m_operator(in_other.m_operator)
{
}

void AEComparison::AcceptVisitor(AENodeVisitor& in_visitor)
{
    in_visitor.VisitComparison(this);
}

Support::varav_wstring AEComparison::GetLogString() const
{
    return Support::varav_wstring("AEComparison: ") + SEGetStringForComparisonType(m_operator);
}

bool AEComparison::IsEqual(const AENode* in_other) const
{
    // Operands are left out: a = 1 and b = 2 count as equal here. The node type test must come
    // before the static_cast.
    return (nullptr != in_other) && (AE_NT_COMPARISON == in_other->GetNodeType()) &&
           (m_operator == static_cast<const AEComparison*>(in_other)->m_operator);
}

ICoercionHandler* AEComparison::GetCoercionHandler(DSIExtDataEngineContext* in_context)
{
    if (nullptr == in_context)
    {
        return nullptr;
    }
    DSIExtCustomBehaviorProvider* provider = in_context->GetCustomBehaviorProvider();
    return (nullptr == provider) ? nullptr : provider->GetCoercionHandler();
}

bool AEComparison::UpdateMetadata()
{
    // An operand whose type only stood in for a parameter's made the compare type before no
    // choice of the statement's: the bound values decide it.
    const bool hadStandIn = AEUtils::HasStandInType(GetLeftOperand()->GetElement(0)) ||
                            AEUtils::HasStandInType(GetRightOperand()->GetElement(0));
    return RetypeWithinFamily([this]() { InitializeMetadata(); }, hadStandIn);
}

void AEComparison::InitializeMetadata()
{
    AEValueExpr* left = GetLeftOperand()->GetElement(0);
    AEValueExpr* right = GetRightOperand()->GetElement(0);
    ICoercionHandler* handler = GetCoercionHandler(m_context);
    Support::AutoPtr<Support::SqlTypeMetadata> type;
    if (nullptr != handler)
    {
        type = handler->CoerceComparisonType(*left->GetMetadata(), *right->GetMetadata(),
                                             left->GetColumnSize(), right->GetColumnSize());
    }
    // Reached with null both when there is no handler and when the handler returned no type.
    if (type.IsNull())
    {
        type = AEMetadataUtils::CoerceComparisonType(left, right);
    }
    Support::AutoPtr<DSI::DSIColumnMetadata> column(new DSI::DSIColumnMetadata());
    // The column metadata depends on the compare type, so the type must be settled first.
    AEMetadataUtils::CoerceColumnMetadata(SE_OP_COMPARISON, type->GetSqlType(), !type->IsUnsigned(),
                                          *left->GetColumnMetadata(), *right->GetColumnMetadata(), *column);
    if (nullptr != handler)
    {
        // Runs after the default coercion so that the handler works on a column already filled in.
        handler->CoerceOtherColumnMetadata(*left->GetColumnMetadata(), *right->GetColumnMetadata(), *column);
    }
    // Ownership moves to the node only now, so an exception in the steps above leaves its previous
    // metadata in place.
    SetMetadata(type.Detach());
    SetColumnMetadata(column.Detach());
}

} // namespace SQLEngine
} // namespace Varav
