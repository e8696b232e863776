/*
 * Enforces SQL's semantic rules on sort keys, aggregates, sub-queries, predicates and set
 * operations. A broken SQL rule is thrown as SESqlErrorException, while misuse by the caller, such
 * as a null node where one is required, goes through SETHROW_INVALID_ARG_IN; a few checks take
 * null as nothing to check. The checks keep no state between calls: what they know of a query
 * comes from the nodes and the AEQueryScope passed in. For an aggregate, CheckAggrFnArgument
 * judges what the argument contains, and CheckAggrFnColRefs finds out whose columns it reads and
 * whether the clause allows that.
 */
#include "SQLEngine/AETree/AESemantics.h"

#include "DSI/Client/IColumn.h"
#include "SQLEngine/AEBuilder/AEQueryScope.h"
#include "SQLEngine/AETree/AENode.h"
#include "SQLEngine/AETree/AETreeWalker.h"
#include "SQLEngine/AETree/Relational/AEAggregate.h"
#include "SQLEngine/AETree/Value/AEColumn.h"
#include "SQLEngine/AETree/Value/AELiteral.h"
#include "SQLEngine/AETree/Value/AEProxyColumn.h"
#include "SQLEngine/AETree/Value/AEValueList.h"
#include "SQLEngine/AETree/AEQueryOperation.h"
#include "SQLEngine/AETree/AEUtils.h"
#include "SQLEngine/AETree/Relational/AESort.h"
#include "SQLEngine/DSIExt/SESqlErrorException.h"
#include "SQLEngine/DSIExt/SEStackCheck.h"
#include "SQLEngine/DSIExt/SEThrow.h"
#include "SQLEngine/Parser/PSParseNode.h"
#include "Support/NumberConverter.h"
#include "Support/TypedDataWrapper/SqlDataTypeUtilities.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"

#include <sqlext.h>

#include <vector>

using namespace Varav::SQLEngine;
using Varav::Support::SqlDataTypeUtilities;
using Varav::Support::varav_wstring;

namespace
{

// The clause a message names: SQL text, not a message key.
varav_wstring GroupByClauseName()
{
    return varav_wstring("GROUP BY");
}

const char* const AESEMANTICS_SOURCE = "AETree/AESemantics";

// The node kinds that make an expression an aggregate or a sub-query.
const AENodeType kAESemanticsSetFnKinds[] = {AE_NT_AGGR_FUNCTION, AE_NT_COUNT_STAR_AGGR_FUNCTION,
                                             AE_NT_VALUE_SUB_QUERY, AE_NT_SUB_QUERY,
                                             AE_NT_CUSTOM_AGGREGATE_FN};

[[noreturn]] void ThrowSemanticError(SESqlErrorType in_type)
{
    throw SESqlErrorException(SESqlError(in_type));
}

[[noreturn]] void ThrowSemanticError(SESqlErrorType in_type, const varav_wstring& in_parameter)
{
    throw SESqlErrorException(SESqlError(in_type), std::vector<varav_wstring>{in_parameter});
}

// The clause of an outer query that admits an aggregate over its columns.
bool AdmitsOuterAggregate(AEQSClauseType in_clause)
{
    return (AE_QS_HAVING == in_clause) || (AE_QS_SELECT_LIST == in_clause);
}

// The error of an aggregate standing in the clause.
SESqlErrorType AggregateErrorOfClause(AEQSClauseType in_clause)
{
    // FROM maps to the ON error because a join condition is where an expression can stand in that
    // clause; clauses without a message of their own share the default.
    switch (in_clause)
    {
    case AE_QS_FROM:
        return SE_ERR_AGGR_FUNCTION_IN_ON;
    case AE_QS_WHERE:
        return SE_ERR_AGGR_FUNCTION_IN_WHERE;
    default:
        return SE_ERR_AGGR_FUNCTION_NOT_IN_SEL_LIST_OR_HAVING;
    }
}

// The qualified name of a select item or column for a message.
varav_wstring QualifiedNameOf(AEValueExpr* in_value)
{
    AEQColumnName name;
    in_value->GetQColName(name);
    return AEUtils::GetQColString(name);
}

// Returns the width of a relation; a null node or one that is no query operation is the caller's
// mistake, not an SQL error.
uint16_t ColumnCountOf(AENode* in_node)
{
    if ((nullptr == in_node) || !in_node->IsQueryOperation())
    {
        SETHROW_INVALID_ARG_IN(AESEMANTICS_SOURCE);
    }
    return in_node->GetAsQueryOperation()->GetColumnCount();
}

} // namespace

// The LIKE rule is tested first, so LIKE with a binary operand reports that character types are
// required, while another predicate with the same operand reports the binary comparison.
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

// Sort specs hold zero-based columns of the sort's input: over an input of 3 columns, 0 to 2 pass
// and 3 is reported as out of range.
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

// Refuses SQL_LONGVARBINARY alone; the long character types pass this check.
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

// Runs one search of the tree per kind, the root included, so an expression that is itself an
// aggregate counts. A null expression holds nothing and gives false.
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

// Returns quietly for an argument with neither aggregate nor sub-query, null included; otherwise
// it throws, and the rest only chooses which error.
void AESemantics::CheckAggrFnArgument(AENode* in_argument)
{
    if (!FindSetFnsAndSubQueries(in_argument))
    {
        return;
    }
    // A sub-query is named first: an aggregate inside it is no aggregate of this argument.
    const bool holdsSubQuery =
        (nullptr != AEUtils::FindNextAENodeOfType(in_argument, AE_NT_VALUE_SUB_QUERY)) ||
        (nullptr != AEUtils::FindNextAENodeOfType(in_argument, AE_NT_SUB_QUERY));
    ThrowSemanticError(holdsSubQuery ? SE_ERR_SUB_QUERY_IN_AGGR_FUNCTION_NOT_ALLOWED
                                     : SE_ERR_NESTED_AGGR_FUNCTION_NOT_ALLOWED);
}

// A sub-query used as a value or in a predicate must yield exactly one column. A node of another
// kind is refused as a bad argument.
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
        // A value sub-query wraps its relation as child 0, so the columns are counted there; an
        // AE_NT_SUB_QUERY is a query operation itself and is asked directly.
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

// Searches each item to its full depth, so a marker inside an expression is refused as well as one
// standing alone. in_clause is only passed on to the message.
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
        // The parser makes a parameter node of each marker; a tree made by other means may
        // carry the marker as an identifier instead.
        if ((nullptr != item) &&
            ((nullptr != AEUtils::FindNextParseNodeOfType(item, PS_DT_PARAMETER, marker)) ||
             (nullptr != AEUtils::FindNextParseNodeOfType(item, PS_DT_IDENTIFIER, marker))))
        {
            throw SESqlErrorException(SESqlError(SE_ERR_DYN_PARAM_NOT_ALLOWED),
                                      std::vector<varav_wstring>{in_clause});
        }
    }
}

// Columns are paired by position, and each left type must convert to the right one; the opposite
// direction isn't tried.
void AESemantics::ValidateSetOpSelLists(AEQueryOperation* in_left, AEQueryOperation* in_right,
                                        const varav_wstring& in_operation)
{
    if ((nullptr == in_left) || (nullptr == in_right))
    {
        SETHROW_INVALID_ARG_IN(AESEMANTICS_SOURCE);
    }
    // The counts must match before the loop, which uses the left count to index both sides.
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

// Returns the one scope that owns the columns of the expression. Null means either that it has no
// columns with a scope or, with in_failOnMultipleScopes false, that the columns belong to
// different scopes; a caller that must tell these apart passes true and gets an exception for the
// second case.
AEQueryScope* AESemantics::FindUniqueQueryScope(AEValueExpr* in_expr, bool in_failOnMultipleScopes)
{
    if (nullptr == in_expr)
    {
        SETHROW_INVALID_ARG_IN(AESEMANTICS_SOURCE);
    }
    AEQueryScope* result = nullptr;
    AETreeWalker walker(in_expr);
    while (walker.HasMore())
    {
        AENode* node = walker.GetNext();
        const AENodeType type = node->GetNodeType();
        if ((AE_NT_VALUE_SUB_QUERY == type) || (AE_NT_SUB_QUERY == type))
        {
            // Columns inside a sub-query must not count towards this expression. The skip acts on
            // the node GetNext has just returned, so it has to come before the next GetNext.
            walker.SkipCurSubTree();
            continue;
        }
        AEQueryScope* scope = GetOwnQueryScope(node);
        if (nullptr == scope)
        {
            continue;
        }
        if (nullptr == result)
        {
            result = scope;
        }
        else if (scope != result)
        {
            if (in_failOnMultipleScopes)
            {
                ThrowSemanticError(SE_ERR_MULTI_COLUMNS_IN_AGGR_FN);
            }
            return nullptr;
        }
    }
    return result;
}

// Columns and proxy columns are the leaves that carry a scope; null for other kinds lets
// FindUniqueQueryScope pass over them.
AEQueryScope* AESemantics::GetOwnQueryScope(AENode* in_node)
{
    switch (in_node->GetNodeType())
    {
    case AE_NT_COLUMN:
        return in_node->GetAsValueExpr()->GetAsColumn()->GetQueryScopeResolved();
    case AE_NT_PROXY_COLUMN:
        return in_node->GetAsValueExpr()->GetAsProxyColumn()->GetQueryScope();
    default:
        return nullptr;
    }
}

// Decides whether an aggregate may stand where it does and returns the scope owning its columns,
// or null when the argument has none. Columns from two scopes in one argument are refused first,
// by FindUniqueQueryScope.
AEQueryScope* AESemantics::CheckAggrFnColRefs(AEValueExpr* in_argument, AEQueryScope* in_currentScope)
{
    if (nullptr == in_currentScope)
    {
        SETHROW_INVALID_ARG_IN(AESEMANTICS_SOURCE);
    }
    AEQueryScope* owner = FindUniqueQueryScope(in_argument, true);
    const AEQSClauseType clause = in_currentScope->GetCurrentClause();
    // An argument without columns, such as a constant, belongs to the query in which the aggregate
    // stands.
    const bool isOwnScope = (nullptr == owner) || (in_currentScope == owner);
    // GROUP BY admits no aggregate, whichever query owns its columns, so this is tested without
    // regard to the owner.
    if (AE_QS_GROUP_BY == clause)
    {
        ThrowSemanticError(SE_ERR_AGGR_FN_AND_SUB_QUERY_IN_GROUP_BY);
    }
    if (isOwnScope && ((AE_QS_WHERE == clause) || (AE_QS_FROM == clause)))
    {
        ThrowSemanticError(AggregateErrorOfClause(clause));
    }
    // For an aggregate over an outer query's columns, what counts is where the outer query now
    // stands. A sub-query in the outer HAVING may use SUM of an outer column even in its own
    // WHERE; if that sub-query stands in the outer WHERE, the aggregate is refused. The error
    // still follows the clause of the current scope.
    if (!isOwnScope && !AdmitsOuterAggregate(owner->GetCurrentClause()))
    {
        ThrowSemanticError(AggregateErrorOfClause(clause));
    }
    return owner;
}

// Classifies an expression for in_scope: 1 when it holds an aggregate, -1 when it holds a bare
// column of that scope, 0 when it has neither. Mixing the first two in one expression is the error
// this search looks for.
int32_t AESemantics::DetermineExprType(AENode* in_node, AEQueryScope* in_scope, AEColumn*& io_column)
{
    if (nullptr == in_node)
    {
        SETHROW_INVALID_ARG_IN(AESEMANTICS_SOURCE);
    }
    // The method calls itself once per tree level, so a deeply nested expression is checked
    // against the remaining stack.
    SECheckStackLeft();
    switch (in_node->GetNodeType())
    {
    case AE_NT_AGGR_FUNCTION:
    case AE_NT_COUNT_STAR_AGGR_FUNCTION:
    case AE_NT_CUSTOM_AGGREGATE_FN:
        // The argument isn't searched: columns inside an aggregate don't count as bare ones.
        return 1;
    case AE_NT_COLUMN:
    {
        io_column = in_node->GetAsValueExpr()->GetAsColumn();
        if (io_column->GetQueryScopeResolved() == in_scope)
        {
            return -1;
        }
        io_column = nullptr;
        // A column of another query has one value for the whole of this one, so it is as neutral
        // as a literal.
        return 0;
    }
    case AE_NT_PROXY_COLUMN:
        return (in_node->GetAsValueExpr()->GetAsProxyColumn()->GetQueryScope() == in_scope) ? -1 : 0;
    case AE_NT_SUB_QUERY:
    case AE_NT_LITERAL:
    case AE_NT_VALUE_SUB_QUERY:
        // Sub-queries are neutral as a whole and are not entered.
        return 0;
    default:
        break;
    }
    int32_t result = 0;
    const uint32_t count = in_node->GetChildCount();
    for (uint32_t i = 0; i < count; ++i)
    {
        const int32_t childResult = DetermineExprType(in_node->GetChild(i), in_scope, io_column);
        if (0 == childResult)
        {
            continue;
        }
        // The first child that isn't neutral sets the result; later ones may only agree with it or
        // be neutral.
        if (0 == result)
        {
            result = childResult;
        }
        else if (childResult == -result)
        {
            // The results are 1 and -1, so a sign change means a mix: SUM(a) + b gives 1, then -1,
            // and the message names b.
            ThrowSemanticError(SE_ERR_NON_GROUPING_COL_IN_SEL_LIST, AEUtils::GetQColString(io_column));
        }
    }
    return result;
}

// Checks an ORDER BY key, either a position in the select list or an expression that must depend
// on the rows.
void AESemantics::CheckSortKey(AEValueList* in_selectList, const Support::SharedPtr<AEValueExpr>& in_key)
{
    if ((nullptr == in_selectList) || in_key.IsNull())
    {
        SETHROW_INVALID_ARG_IN(AESEMANTICS_SOURCE);
    }
    if ((AE_NT_LITERAL == in_key->GetNodeType()) && (PS_LT_USINT == in_key->GetAsLiteral()->GetLiteralType()))
    {
        const uint32_t position =
            Support::NumberConverter::ConvertWStringToUInt32(in_key->GetAsLiteral()->GetLiteralValue(), true);
        // Positions count from 1, so ORDER BY 0 is out of range, and it must be stopped before the
        // subtraction below wraps around.
        if (0 == position)
        {
            ThrowSemanticError(SE_ERR_ORDER_BY_POSITION_NUMBER_OUT_OF_RANGE);
        }
        if (position > in_selectList->GetChildCount())
        {
            // A position past the select list isn't judged here; ValidateSortNode raises the range
            // error for a sort column its input lacks.
            return;
        }
        AEValueExpr* item = in_selectList->GetChild(position - 1)->GetAsValueExpr();
        if (!item->IsSortable())
        {
            ThrowSemanticError(SE_ERR_INVALID_ORDER_BY_COLUMN, QualifiedNameOf(item));
        }
        return;
    }
    // Parents come before their children, and the first deciding node settles the key. In 1 + a
    // the operator and the literal pass and the column a accepts the key; 1 + 2 runs out of nodes
    // and is refused as a constant.
    AETreeWalker walker(in_key.Get());
    while (walker.HasMore())
    {
        AENode* node = walker.GetNext();
        switch (node->GetNodeType())
        {
        case AE_NT_PARAMETER:
        case AE_NT_SEARCHED_CASE:
        case AE_NT_SIMPLE_CASE:
        case AE_NT_COALESCE:
        case AE_NT_NULLIF:
        case AE_NT_VALUE_SUB_QUERY:
            // ThrowSemanticError doesn't return, so this doesn't fall into the next case.
            ThrowSemanticError(SE_ERR_INVALID_ORDER_BY_EXPRESSION);
        case AE_NT_COLUMN:
        {
            AEValueExpr* column = node->GetAsValueExpr();
            if (!column->IsSortable())
            {
                ThrowSemanticError(SE_ERR_INVALID_ORDER_BY_COLUMN, QualifiedNameOf(column));
            }
            return;
        }
        case AE_NT_AGGR_FUNCTION:
        case AE_NT_COUNT_STAR_AGGR_FUNCTION:
        case AE_NT_CUSTOM_AGGREGATE_FN:
            // An aggregate depends on the rows even without a column (COUNT(*)): no constant.
            return;
        default:
            break;
        }
    }
    ThrowSemanticError(SE_ERR_CONSTANT_ORDER_BY_EXPRESSION);
}

// Looks only at the items of the grouping list themselves: GROUP BY ? is refused, while a
// parameter deeper in an item isn't examined. Null or a node that is no AE_NT_AGGREGATE passes.
void AESemantics::CanDynParamInferType(const AEAggregate* in_aggregate)
{
    if ((nullptr == in_aggregate) || (AE_NT_AGGREGATE != in_aggregate->GetNodeType()))
    {
        return;
    }
    const AEValueList* values = in_aggregate->GetAggregationList();
    const uint32_t count = values->GetChildCount();
    for (uint32_t i = 0; i < count; ++i)
    {
        const AENode* value = values->GetChild(i);
        if ((nullptr != value) && (AE_NT_PARAMETER == value->GetNodeType()))
        {
            ThrowSemanticError(SE_ERR_DYN_PARAM_NOT_ALLOWED, GroupByClauseName());
        }
    }
}
