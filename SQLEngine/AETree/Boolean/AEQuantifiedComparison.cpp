/*
 * Compares a left value with the columns of a sub-query under an operator and a quantifier, and
 * works out the metadata for that comparison. The constructor computes it once, and UpdateMetadata
 * can have it recomputed from the operands' current metadata. A coercion handler may supply the
 * type; otherwise it is built from the left value and the sub-query's columns.
 */
#include "SQLEngine/AETree/Boolean/AEQuantifiedComparison.h"

#include "SQLEngine/AEBuilder/AEInvalidAetException.h"
#include "SQLEngine/AETree/AEMetadataUtils.h"
#include "SQLEngine/AETree/AENodeVisitor.h"
#include "SQLEngine/AETree/AESemantics.h"
#include "SQLEngine/AETree/AESqlTypesLookupTable.h"
#include "SQLEngine/AETree/AEUtils.h"
#include "SQLEngine/AETree/Boolean/AEComparison.h"
#include "SQLEngine/DSIExt/ICoercionHandler.h"
#include "SQLEngine/DSIExt/SEUtils.h"
#include "Support/TypedDataWrapper/SqlTypeMetadataFactory.h"

#include <algorithm>

namespace Varav
{
namespace SQLEngine
{

AEQuantifiedComparison::AEQuantifiedComparison(DSIExtDataEngineContext* in_context,
                                               SEComparisonType in_operator, SEQuantifierType in_quantifier,
                                               Support::AutoPtr<AEValueList> in_left,
                                               Support::AutoPtr<AERelationalExpr> in_right)
    : AEBinaryExprT<AEBooleanExpr, AEValueList, AERelationalExpr>(std::move(in_left), std::move(in_right)),
      m_context(in_context), m_operator(in_operator), m_quantifier(in_quantifier)
{
    // Must come after the members are set, because the computation reads m_context to find the
    // coercion handler.
    InitializeMetadata();
}

AEQuantifiedComparison::AEQuantifiedComparison(const AEQuantifiedComparison& in_other)
    : AEBinaryExprT<AEBooleanExpr, AEValueList, AERelationalExpr>(in_other), m_context(in_other.m_context),
      m_operator(in_other.m_operator), m_quantifier(in_other.m_quantifier)
{
}

void AEQuantifiedComparison::AcceptVisitor(AENodeVisitor& in_visitor)
{
    in_visitor.VisitQuantifiedComparison(this);
}

Support::varav_wstring AEQuantifiedComparison::GetLogString() const
{
    return Support::varav_wstring("AEQuantifiedComparison: ") + SEGetStringForComparisonType(m_operator);
}

// Compares this node's own operator and quantifier only; the operands are not looked at here.
bool AEQuantifiedComparison::IsEqual(const AENode* in_other) const
{
    if ((nullptr == in_other) || (AE_NT_QUANTIFIED_COMPARISON != in_other->GetNodeType()))
    {
        return false;
    }
    const AEQuantifiedComparison* other = static_cast<const AEQuantifiedComparison*>(in_other);
    return (m_operator == other->m_operator) && (m_quantifier == other->m_quantifier);
}

bool AEQuantifiedComparison::UpdateMetadata()
{
    // The recomputation is passed as a callback, so RetypeWithinFamily has control over it.
    // InitializeMetadata starts from the operands again and keeps nothing from an earlier run
    // except the context.
    return RetypeWithinFamily([this]() { InitializeMetadata(); });
}

void AEQuantifiedComparison::InitializeMetadata()
{
    AEValueExpr* left = GetLeftOperand()->GetElement(0);
    Support::SqlTypeMetadata* leftMetadata = left->GetMetadata();
    AERelationalExpr* subQuery = GetRightOperand()->GetChild(0)->GetAsRelationalExpr();
    const uint16_t count = subQuery->GetColumnCount();
    // Column 0 is read unconditionally below and seeds the type, precision and scale, so a
    // sub-query without columns is rejected as an invalid tree.
    if (0 == count)
    {
        AETHROW_INVALID_AET_IN("AETree/Boolean/AEQuantifiedComparison");
    }
    DSI::IColumn* first = subQuery->GetColumn(0);
    // A copy, not a reference, because the loop below may replace it with another column's
    // metadata. When the handler supplies the type, the loop is skipped and the first column's
    // metadata stays.
    DSI::DSIColumnMetadata chosenRight(*first->GetColumnMetadata());
    ICoercionHandler* handler = AEComparison::GetCoercionHandler(m_context);
    Support::AutoPtr<Support::SqlTypeMetadata> type;
    if (nullptr != handler)
    {
        type = handler->CoerceComparisonType(*leftMetadata, *first->GetMetadata(), left->GetColumnSize(),
                                             first->GetColumnSize());
    }
    if (type.IsNull())
    {
        Support::SqlTypeMetadata* current = first->GetMetadata();
        int16_t currentType = current->GetSqlType();
        // One signed column makes this false for the whole right side: an unsigned column followed
        // by a signed one gives false, whatever comes after.
        bool isAllUnsigned = current->IsUnsigned();
        uint32_t largestLength = current->GetLengthOrIntervalPrecision();
        for (uint16_t i = 1; i < count; ++i)
        {
            DSI::IColumn* column = subQuery->GetColumn(i);
            current = column->GetMetadata();
            isAllUnsigned = isAllUnsigned && current->IsUnsigned();
            const int16_t newType = AEUtils::ComputeTypeUsingPrecedence(currentType, current->GetSqlType());
            // The column metadata follows the type that wins. If INTEGER is followed by DOUBLE and
            // the precedence yields DOUBLE, the second column's metadata is taken; a column that
            // leaves the running type unchanged leaves the earlier choice in place.
            if (newType != currentType)
            {
                chosenRight = *column->GetColumnMetadata();
            }
            currentType = newType;
            largestLength = std::max(largestLength, current->GetLengthOrIntervalPrecision());
        }
        AESemantics::ValidatePredicateOperands(leftMetadata->GetSqlType(), currentType,
                                               AE_PREDICATE_KIND_GENERAL);
        const int16_t compareType =
            AEMetadataUtils::IsCharacterStringLiteral(left)
                ? currentType
                : AESqlTypesLookupTable::GetEntry(AE_LUT_BOOLEAN, *leftMetadata, *current);
        type = Support::SqlTypeMetadataFactory::GetInstance().CreateNewSqlTypeMetadata(
            compareType,
            AEUtils::IsCoercedTypeUnsigned(compareType, leftMetadata->IsUnsigned(), isAllUnsigned));
        // Precision is folded over the columns, then with the left value. It has to be finished
        // before the scale, since CalcCompareScale takes the final precision as an argument.
        int16_t precision = first->GetMetadata()->GetPrecision();
        for (uint16_t i = 1; i < count; ++i)
        {
            precision = AEMetadataUtils::CalcComparePrecision(
                compareType, subQuery->GetColumn(i)->GetMetadata()->GetPrecision(), precision);
        }
        precision =
            AEMetadataUtils::CalcComparePrecision(compareType, leftMetadata->GetPrecision(), precision);
        int16_t scale = first->GetMetadata()->GetScale();
        for (uint16_t i = 1; i < count; ++i)
        {
            scale = AEMetadataUtils::CalcCompareScale(
                compareType, precision, subQuery->GetColumn(i)->GetMetadata()->GetScale(), scale);
        }
        scale = AEMetadataUtils::CalcCompareScale(compareType, precision, leftMetadata->GetScale(), scale);
        type->SetPrecision(precision);
        type->SetScale(scale);
        if (type->IsIntervalType())
        {
            // As in a comparison of two values: a text's length is no leading precision.
            std::vector<const Support::SqlTypeMetadata*> operands(1, leftMetadata);
            for (uint16_t i = 0; i < count; ++i)
            {
                operands.push_back(subQuery->GetColumn(i)->GetMetadata());
            }
            type->SetLengthOrIntervalPrecision(
                AEMetadataUtils::CalcCompareLeadingPrecision(compareType, operands));
        }
        else
        {
            // With a left length of 10 and columns of lengths 5 and 20, largestLength is 20 and so
            // is the result.
            type->SetLengthOrIntervalPrecision(
                std::max(leftMetadata->GetLengthOrIntervalPrecision(), largestLength));
        }
        // Has to follow the setters above, which would overwrite a precision, scale or length
        // changed here. The left value and each column are applied in turn to the same type.
        AEMetadataUtils::WidenExactCompareType(*type, *leftMetadata);
        for (uint16_t i = 0; i < count; ++i)
        {
            AEMetadataUtils::WidenExactCompareType(*type, *subQuery->GetColumn(i)->GetMetadata());
        }
    }
    Support::AutoPtr<DSI::DSIColumnMetadata> column(new DSI::DSIColumnMetadata());
    // The third argument is a signed flag, hence the negation of IsUnsigned.
    AEMetadataUtils::CoerceColumnMetadata(SE_OP_COMPARISON, type->GetSqlType(), !type->IsUnsigned(),
                                          *left->GetColumnMetadata(), chosenRight, *column);
    // The handler is consulted for the column metadata even if it returned no type and the
    // fallback above was used.
    if (nullptr != handler)
    {
        handler->CoerceOtherColumnMetadata(*left->GetColumnMetadata(), chosenRight, *column);
    }
    // Detach gives up the local pointer, so the type must not be read through it after this; the
    // column metadata above is therefore computed first.
    SetMetadata(type.Detach());
    SetColumnMetadata(column.Detach());
}

} // namespace SQLEngine
} // namespace Varav
