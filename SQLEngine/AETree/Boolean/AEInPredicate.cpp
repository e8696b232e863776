#include "SQLEngine/AETree/Boolean/AEInPredicate.h"

#include "SQLEngine/AEBuilder/AEInvalidAetException.h"
#include "SQLEngine/AETree/AEMetadataUtils.h"
#include "SQLEngine/AETree/AENodeVisitor.h"
#include "SQLEngine/AETree/AESemantics.h"
#include "SQLEngine/AETree/AESqlTypesLookupTable.h"
#include "SQLEngine/AETree/AEUtils.h"
#include "SQLEngine/AETree/Boolean/AEComparison.h"
#include "SQLEngine/AETree/Relational/AERelationalExpr.h"
#include "SQLEngine/DSIExt/ICoercionHandler.h"
#include "Support/TypedDataWrapper/SqlDataTypeUtilities.h"
#include "Support/TypedDataWrapper/SqlTypeMetadataFactory.h"

#include <sqlext.h>

#include <algorithm>
#include <vector>

namespace Varav
{
namespace SQLEngine
{

namespace
{
const char* const AEINPREDICATE_SOURCE = "AETree/Boolean/AEInPredicate";

// The right side of IN, one entry per value or sub-query column.
struct InRightSide
{
    std::vector<Support::SqlTypeMetadata*> m_types;
    std::vector<uint32_t> m_sizes;
    // The entries themselves: only the column description of the one whose type wins is read.
    std::vector<DSI::IColumn*> m_columns;
    // Whether the entry's own type is the one compared: not a parameter's stand-in, nor a
    // character literal, which takes the other side's type.
    std::vector<bool> m_isTyped;

    void Add(DSI::IColumn* in_column, bool in_isTyped)
    {
        m_types.push_back(in_column->GetMetadata());
        m_sizes.push_back(in_column->GetColumnSize());
        m_columns.push_back(in_column);
        m_isTyped.push_back(in_isTyped);
    }
};

bool IsTypedOperand(AEValueExpr* in_value)
{
    return !AEUtils::HasStandInType(in_value) && !AEMetadataUtils::IsCharacterStringLiteral(in_value);
}

// A date, time or timestamp beside a number: a pair no comparison takes.
bool IsDatetimeAndNumber(int16_t in_first, int16_t in_second)
{
    const Support::SqlDataTypeUtilities& types = Support::SqlDataTypeUtilities::GetInstance();
    return (types.IsDatetimeType(in_first) && types.IsNumericType(in_second)) ||
           (types.IsNumericType(in_first) && types.IsDatetimeType(in_second));
}
// Whether a comparison takes the two types in one order or the other (the table refuses an
// interval before text, not after it).
bool IsComparableEitherWay(const Support::SqlTypeMetadata& in_first,
                           const Support::SqlTypeMetadata& in_second)
{
    const int first = AESqlTypesLookupTable::GetIndexForType(in_first.GetSqlType());
    const int second = AESqlTypesLookupTable::GetIndexForType(in_second.GetSqlType());
    const int16_t* table = AESqlTypesLookupTable::s_booleanExprCoercionTableVaz;
    return (AE_LUT_NOT_ALLOWED != table[first * AE_LUT_TYPE_COUNT + second]) ||
           (AE_LUT_NOT_ALLOWED != table[second * AE_LUT_TYPE_COUNT + first]);
}
} // namespace

AEInPredicate::AEInPredicate(DSIExtDataEngineContext* in_context, Support::AutoPtr<AEValueList> in_left,
                             Support::AutoPtr<AENode> in_right)
    : AEBinaryExprT<AEBooleanExpr, AEValueList, AENode>(std::move(in_left), std::move(in_right)),
      m_context(in_context)
{
    InitializeMetadata();
}

AEInPredicate::AEInPredicate(const AEInPredicate& in_other)
    : AEBinaryExprT<AEBooleanExpr, AEValueList, AENode>(in_other), m_context(in_other.m_context)
{
}

void AEInPredicate::AcceptVisitor(AENodeVisitor& in_visitor)
{
    in_visitor.VisitInPredicate(this);
}

bool AEInPredicate::UpdateMetadata()
{
    // An operand whose type only stood in for a parameter's made the compare type before no
    // choice of the statement's: the bound values decide it.
    bool hadStandIn = AEUtils::HasStandInType(GetLeftOperand()->GetElement(0));
    if (AE_NT_VALUE_LIST == GetRightOperand()->GetNodeType())
    {
        AEValueList* list = GetRightOperand()->GetAsValueList();
        for (uint32_t i = 0; !hadStandIn && (i < list->GetChildCount()); ++i)
        {
            hadStandIn = AEUtils::HasStandInType(list->GetElement(i));
        }
    }
    return RetypeWithinFamily([this]() { InitializeMetadata(); }, hadStandIn);
}

void AEInPredicate::InitializeMetadata()
{
    AEValueExpr* left = GetLeftOperand()->GetElement(0);
    Support::SqlTypeMetadata* leftMetadata = left->GetMetadata();
    AENode* rightNode = GetRightOperand();
    InRightSide right;
    if (AE_NT_SUB_QUERY == rightNode->GetNodeType())
    {
        AERelationalExpr* subQuery = rightNode->GetChild(0)->GetAsRelationalExpr();
        for (uint16_t i = 0; i < subQuery->GetColumnCount(); ++i)
        {
            right.Add(subQuery->GetColumn(i), true);
        }
    }
    else if (AE_NT_VALUE_LIST == rightNode->GetNodeType())
    {
        AEValueList* list = rightNode->GetAsValueList();
        for (uint32_t i = 0; i < list->GetChildCount(); ++i)
        {
            right.Add(list->GetElement(i), IsTypedOperand(list->GetElement(i)));
        }
    }
    else
    {
        AETHROW_INVALID_AET_IN(AEINPREDICATE_SOURCE);
    }
    // An SQL IN list and a select list are never empty; an empty one is a broken tree.
    if (right.m_types.empty())
    {
        AETHROW_INVALID_AET_IN(AEINPREDICATE_SOURCE);
    }
    ICoercionHandler* handler = AEComparison::GetCoercionHandler(m_context);
    Support::AutoPtr<Support::SqlTypeMetadata> type;
    if (nullptr != handler)
    {
        type = handler->CoerceInType(*leftMetadata, right.m_types, left->GetColumnSize(), right.m_sizes);
    }
    size_t chosen = 0;
    if (type.IsNull())
    {
        bool isRightUnsigned = true;
        for (const Support::SqlTypeMetadata* entry : right.m_types)
        {
            isRightUnsigned = isRightUnsigned && entry->IsUnsigned();
        }
        // An unsigned integer beside signed values counts as the next wider type, as a comparison
        // of the two widens it: the list's type holds each of its values.
        const auto listType = [&right, isRightUnsigned](size_t in_index) {
            const Support::SqlTypeMetadata& entry = *right.m_types[in_index];
            if (!isRightUnsigned && entry.IsUnsigned() && entry.IsIntegerType())
            {
                return AESqlTypesLookupTable::GetEntry(AE_LUT_BOOLEAN, entry.GetSqlType(), true,
                                                       entry.GetSqlType(), false);
            }
            return entry.GetSqlType();
        };
        int16_t rightType = listType(0);
        for (size_t i = 1; i < right.m_types.size(); ++i)
        {
            const int16_t newType = AEUtils::ComputeTypeUsingPrecedence(rightType, listType(i));
            if (newType != rightType)
            {
                chosen = i;
            }
            rightType = newType;
        }
        // An approximate value beside exact ones keeps its fraction: the list compares as a
        // DOUBLE, as a comparison of the two would (an exact type of the others' scale would
        // cut 2.5 to 2).
        const Varav::Support::SqlDataTypeUtilities& types = Varav::Support::SqlDataTypeUtilities::GetInstance();
        if (types.IsExactNumericType(rightType))
        {
            for (size_t i = 0; i < right.m_types.size(); ++i)
            {
                if (types.IsApproximateNumericType(right.m_types[i]->GetSqlType()))
                {
                    rightType = SQL_DOUBLE;
                    chosen = i;
                    break;
                }
            }
        }
        // Every value is checked, not only the type that wins: a binary value must not hide
        // behind a type of higher precedence.
        // A date compared with a number is refused as a comparison refuses it, whichever value of
        // the list wins the precedence.
        const bool isLeftTyped = IsTypedOperand(left);
        for (size_t i = 0; i < right.m_types.size(); ++i)
        {
            const Support::SqlTypeMetadata& entry = *right.m_types[i];
            AESemantics::ValidatePredicateOperands(leftMetadata->GetSqlType(), entry.GetSqlType(),
                                                   AE_PREDICATE_KIND_GENERAL);
            if (isLeftTyped && right.m_isTyped[i] &&
                IsDatetimeAndNumber(leftMetadata->GetSqlType(), entry.GetSqlType()))
            {
                // The table refuses the pair with the error of every comparison of it.
                static_cast<void>(AESqlTypesLookupTable::GetEntry(AE_LUT_BOOLEAN, *leftMetadata, entry));
            }
        }
        // The values of the list are compared in one type: two of them that no comparison
        // takes (an interval beside a number, a date beside a time) are refused as that
        // comparison is. Each type is checked once, so that a long list stays cheap.
        std::vector<const Support::SqlTypeMetadata*> distinct;
        for (size_t i = 0; i < right.m_types.size(); ++i)
        {
            const Support::SqlTypeMetadata& entry = *right.m_types[i];
            const auto isSeen = [&entry](const Support::SqlTypeMetadata* in_seen) {
                return (in_seen->GetSqlType() == entry.GetSqlType()) &&
                       (in_seen->IsUnsigned() == entry.IsUnsigned());
            };
            if (!right.m_isTyped[i] || std::any_of(distinct.begin(), distinct.end(), isSeen))
            {
                continue;
            }
            for (const Support::SqlTypeMetadata* seen : distinct)
            {
                if (!IsComparableEitherWay(*seen, entry))
                {
                    // The table refuses the pair with the error of every comparison of it.
                    static_cast<void>(AESqlTypesLookupTable::GetEntry(AE_LUT_BOOLEAN, *seen, entry));
                }
            }
            distinct.push_back(&entry);
        }
        const int16_t compareType =
            AEMetadataUtils::IsCharacterStringLiteral(left)
                ? rightType
                : AESqlTypesLookupTable::GetEntry(AE_LUT_BOOLEAN, leftMetadata->GetSqlType(),
                                                  leftMetadata->IsUnsigned(), rightType, isRightUnsigned);
        type = Support::SqlTypeMetadataFactory::GetInstance().CreateNewSqlTypeMetadata(
            compareType,
            AEUtils::IsCoercedTypeUnsigned(compareType, leftMetadata->IsUnsigned(), isRightUnsigned));
        int16_t precision = right.m_types[0]->GetPrecision();
        uint32_t length = std::max(right.m_types[0]->GetLengthOrIntervalPrecision(),
                                   leftMetadata->GetLengthOrIntervalPrecision());
        for (size_t i = 1; i < right.m_types.size(); ++i)
        {
            precision = AEMetadataUtils::CalcComparePrecision(compareType, right.m_types[i]->GetPrecision(),
                                                              precision);
            length = std::max(length, right.m_types[i]->GetLengthOrIntervalPrecision());
        }
        precision =
            AEMetadataUtils::CalcComparePrecision(compareType, leftMetadata->GetPrecision(), precision);
        int16_t scale = right.m_types[0]->GetScale();
        for (size_t i = 1; i < right.m_types.size(); ++i)
        {
            scale = AEMetadataUtils::CalcCompareScale(compareType, precision, right.m_types[i]->GetScale(),
                                                      scale);
        }
        scale = AEMetadataUtils::CalcCompareScale(compareType, precision, leftMetadata->GetScale(), scale);
        if (type->IsIntervalType())
        {
            // As in a comparison of two values.
            std::vector<const Support::SqlTypeMetadata*> operands(right.m_types.begin(), right.m_types.end());
            operands.push_back(leftMetadata);
            length = AEMetadataUtils::CalcCompareLeadingPrecision(compareType, operands);
        }
        type->SetPrecision(precision);
        type->SetScale(scale);
        type->SetLengthOrIntervalPrecision(length);
        AEMetadataUtils::WidenExactCompareType(*type, *leftMetadata);
        for (size_t i = 0; i < right.m_types.size(); ++i)
        {
            AEMetadataUtils::WidenExactCompareType(*type, *right.m_types[i]);
        }
    }
    Support::AutoPtr<DSI::DSIColumnMetadata> column(new DSI::DSIColumnMetadata());
    const DSI::DSIColumnMetadata& chosenColumn = *right.m_columns[chosen]->GetColumnMetadata();
    AEMetadataUtils::CoerceColumnMetadata(SE_OP_COMPARISON, type->GetSqlType(), !type->IsUnsigned(),
                                          *left->GetColumnMetadata(), chosenColumn, *column);
    if (nullptr != handler)
    {
        handler->CoerceOtherColumnMetadata(*left->GetColumnMetadata(), chosenColumn, *column);
    }
    SetMetadata(type.Detach());
    SetColumnMetadata(column.Detach());
}

} // namespace SQLEngine
} // namespace Varav
