#include "SQLEngine/AETree/AESemantics.h"

#include "DSI/Client/IColumn.h"
#include "SQLEngine/AETree/AENode.h"
#include "SQLEngine/AETree/AEQueryOperation.h"
#include "SQLEngine/AETree/AEUtils.h"
#include "SQLEngine/AETree/Relational/AESort.h"
#include "SQLEngine/DSIExt/SESqlErrorException.h"
#include "SQLEngine/DSIExt/SEThrow.h"
#include "SQLEngine/Parser/PSParseNode.h"
#include "Support/TypedDataWrapper/SqlDataTypeUtilities.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"

#include <sqlext.h>

#include <vector>

using namespace Varav::SQLEngine;
using Varav::Support::SqlDataTypeUtilities;
using Varav::Support::varav_wstring;

namespace
{
const char* const AESEMANTICS_SOURCE = "AETree/AESemantics";

// The node kinds that make an expression an aggregate or a sub-query.
const AENodeType kAESemanticsSetFnKinds[] = {AE_NT_AGGR_FUNCTION, AE_NT_COUNT_STAR_AGGR_FUNCTION,
                                             AE_NT_VALUE_SUB_QUERY, AE_NT_SUB_QUERY,
                                             AE_NT_CUSTOM_AGGREGATE_FN};

[[noreturn]] void ThrowSemanticError(SESqlErrorType in_type)
{
    throw SESqlErrorException(SESqlError(in_type));
}

uint16_t ColumnCountOf(AENode* in_node)
{
    if ((nullptr == in_node) || !in_node->IsQueryOperation())
    {
        SETHROW_INVALID_ARG_IN(AESEMANTICS_SOURCE);
    }
    return in_node->GetAsQueryOperation()->GetColumnCount();
}

} // namespace

void AESemantics::ValidatePredicateOperands(int16_t in_leftType, int16_t in_rightType,
                                            PSNonTerminalType in_kind)
{
    const SqlDataTypeUtilities& types = SqlDataTypeUtilities::GetInstance();
    if ((PS_NT_LIKE == in_kind) &&
        (!types.IsAnyCharacterType(in_leftType) || !types.IsAnyCharacterType(in_rightType)))
    {
        ThrowSemanticError(SE_ERR_LIKE_PREDICATE_REQUIRES_CHAR_TYPES);
    }
    if (types.IsBinaryType(in_leftType) || types.IsBinaryType(in_rightType))
    {
        ThrowSemanticError(SE_ERR_COMPARE_BINARY_TYPES_NOT_SUPPORTED);
    }
}

void AESemantics::ValidateSortNode(const AESort* in_sort)
{
    if (nullptr == in_sort)
    {
        SETHROW_INVALID_ARG_IN(AESEMANTICS_SOURCE);
    }
    const AENode* input = in_sort->GetChild(0);
    if ((nullptr == input) || !input->IsQueryOperation())
    {
        SETHROW_INVALID_ARG_IN(AESEMANTICS_SOURCE);
    }
    const uint16_t count = input->GetAsQueryOperation()->GetColumnCount();
    for (const SESortSpec& spec : in_sort->GetSortSpecs())
    {
        if (spec.m_column >= count)
        {
            ThrowSemanticError(SE_ERR_ORDER_BY_POSITION_NUMBER_OUT_OF_RANGE);
        }
    }
}

void AESemantics::RejectLongVarBinInValExpr(Varav::DSI::IColumn* in_expr)
{
    if ((nullptr == in_expr) || (nullptr == in_expr->GetMetadata()))
    {
        SETHROW_INVALID_ARG_IN(AESEMANTICS_SOURCE);
    }
    if (SQL_LONGVARBINARY == in_expr->GetMetadata()->GetSqlType())
    {
        ThrowSemanticError(SE_ERR_LOB_IN_ORDER_BY_OR_GROUP_BY);
    }
}

bool AESemantics::FindSetFnsAndSubQueries(AENode* in_expr)
{
    if (nullptr == in_expr)
    {
        return false;
    }
    for (AENodeType kind : kAESemanticsSetFnKinds)
    {
        if (nullptr != AEUtils::FindNextAENodeOfType(in_expr, kind))
        {
            return true;
        }
    }
    return false;
}

void AESemantics::RejectSQWithMultiExprs(AENode* in_node)
{
    if (nullptr == in_node)
    {
        SETHROW_INVALID_ARG_IN(AESEMANTICS_SOURCE);
    }
    uint16_t count = 0;
    switch (in_node->GetNodeType())
    {
    case AE_NT_VALUE_SUB_QUERY:
        count = ColumnCountOf(in_node->GetChild(0));
        break;
    case AE_NT_SUB_QUERY:
        count = ColumnCountOf(in_node);
        break;
    default:
        SETHROW_INVALID_ARG_IN(AESEMANTICS_SOURCE);
    }
    if (1 != count)
    {
        ThrowSemanticError(SE_ERR_MULTI_EXPRS_IN_SUB_QUERY);
    }
}

void AESemantics::RejectDynParamsInList(PSParseNode* in_list, const varav_wstring& in_clause)
{
    if (nullptr == in_list)
    {
        SETHROW_INVALID_ARG_IN(AESEMANTICS_SOURCE);
    }
    const varav_wstring marker(L"?");
    const uint32_t count = in_list->GetChildCount();
    for (uint32_t i = 0; i < count; ++i)
    {
        PSParseNode* item = in_list->GetChild(i);
        if ((nullptr != item) &&
            (nullptr != AEUtils::FindNextParseNodeOfType(item, PS_DT_IDENTIFIER, marker)))
        {
            throw SESqlErrorException(SESqlError(SE_ERR_DYN_PARAM_NOT_ALLOWED),
                                      std::vector<varav_wstring>{in_clause});
        }
    }
}

void AESemantics::ValidateSetOpSelLists(AEQueryOperation* in_left, AEQueryOperation* in_right,
                                        const varav_wstring& in_operation)
{
    if ((nullptr == in_left) || (nullptr == in_right))
    {
        SETHROW_INVALID_ARG_IN(AESEMANTICS_SOURCE);
    }
    const uint16_t count = in_left->GetColumnCount();
    if (count != in_right->GetColumnCount())
    {
        throw SESqlErrorException(SESqlError(SE_ERR_INVALID_NUMBER_COLUMNS_SET),
                                  std::vector<varav_wstring>{in_operation});
    }
    for (uint16_t i = 0; i < count; ++i)
    {
        const int16_t leftType = in_left->GetColumn(i)->GetMetadata()->GetSqlType();
        const int16_t rightType = in_right->GetColumn(i)->GetMetadata()->GetSqlType();
        if (!AEUtils::IsConversionLegal(leftType, rightType))
        {
            const SqlDataTypeUtilities& types = SqlDataTypeUtilities::GetInstance();
            throw SESqlErrorException(SESqlError(SE_ERR_INCOMPATIBLE_SET_COLUMN_TYPES),
                                      std::vector<varav_wstring>{in_operation,
                                                                 types.GetStringForSqlType(leftType),
                                                                 types.GetStringForSqlType(rightType)});
        }
    }
}
