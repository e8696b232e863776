// The semantic rules of SQL that the algebra builders and some node constructors apply while a
// tree is built: which operand types a predicate accepts, where parameter markers may stand,
// that a sub-query used as a value has one column, and that the two sides of a set operation
// match. A broken rule throws the SQL error of the engine's table; nothing is changed.
#ifndef VARAV_SQLENGINE_AETREE_AESEMANTICS_H
#define VARAV_SQLENGINE_AETREE_AESEMANTICS_H

#include "SQLEngine/Parser/PSNonTerminalType.h"
#include "Support/SharedPtr.h"
#include "Support/varav_wstring.h"

#include <cstdint>
#include <vector>

namespace Varav
{
namespace DSI
{
class IColumn;
}

namespace SQLEngine
{

class AEAggregate;
class AEColumn;
class AENode;
class AEQueryOperation;
class AEQueryScope;
class AESort;
class AEValueExpr;
class AEValueList;
class PSParseNode;

// The predicate kind of comparisons, IN and quantified comparisons: names no parse-node type.
const PSNonTerminalType AE_PREDICATE_KIND_GENERAL = static_cast<PSNonTerminalType>(139);

class AESemantics
{
public:
    // LIKE (PS_NT_LIKE) needs character operands ("LikePredicateRequiresCharTypes"); no
    // predicate takes a binary operand ("CompareBinaryTypesNotSupported").
    static void ValidatePredicateOperands(int16_t in_leftType, int16_t in_rightType,
                                          PSNonTerminalType in_kind);

    // The sort specifications of a sort node against the columns of its input (child 0, not the
    // sort's own count): a position at or past the input's column count fails with
    // "OrderByPositionNumberOutOfRange".
    static void ValidateSortNode(const AESort* in_sort);

    // A LONGVARBINARY value (an ORDER BY or GROUP BY key, here a value expression seen as its
    // column) fails with "LOBInOrderByOrGroupBy"; other long types pass.
    static void RejectLongVarBinInValExpr(DSI::IColumn* in_expr);

    // Whether the expression (null: false) is or contains an aggregate, COUNT(*), a custom
    // aggregate or a sub-query.
    static bool FindSetFnsAndSubQueries(AENode* in_expr);

    // The argument of an aggregate holds neither an aggregate nor a sub-query: fails with
    // "SubQueryInAggrFunctionNotAllowed" where it holds a sub-query, else with
    // "NestedAggrFunctionNotAllowed" where it holds an aggregate.
    static void CheckAggrFnArgument(AENode* in_argument);

    // The one query scope in which the columns of the expression (outside its sub-queries) were
    // resolved; null when none was. Columns of several scopes fail with "MultiColumnsInAggrFn"
    // when asked to fail, and give null otherwise.
    static AEQueryScope* FindUniqueQueryScope(AEValueExpr* in_expr, bool in_failOnMultipleScopes);

    // The query scope the node itself names: a column's resolved scope or a proxy column's;
    // null for any other node.
    static AEQueryScope* GetOwnQueryScope(AENode* in_node);

    // The query scope an aggregate function over the argument belongs to (null: the current
    // one, for an argument without columns); fails where that scope's clause admits no
    // aggregate ("AggrFunctionInWhere", "AggrFunctionInOn", "AggrFnAndSubQueryInGroupBy",
    // "AggrFunctionNotInSelListOrHaving").
    static AEQueryScope* CheckAggrFnColRefs(AEValueExpr* in_argument, AEQueryScope* in_currentScope);

    // 1 when the expression is or holds an aggregate, -1 when it holds a column of the scope
    // outside aggregates (the last such column is left in io_column), 0 otherwise; both at once
    // fail with "NonGroupingColInSelList" naming the column.
    static int32_t DetermineExprType(AENode* in_node, AEQueryScope* in_scope, AEColumn*& io_column);

    // An ORDER BY key against the select list: a position of 0 fails
    // ("OrderByPositionNumberOutOfRange"), a position naming a value that cannot be sorted fails
    // ("InvalidOrderByColumn"); an expression is accepted at its first sortable column or
    // aggregate, refused at a parameter, CASE or value sub-query before one
    // ("InvalidOrderByExpression") or without either ("ConstantOrderByExpression").
    static void CheckSortKey(AEValueList* in_selectList, const Support::SharedPtr<AEValueExpr>& in_key);

    // An aggregation node with a parameter marker as a value of its aggregation list (not
    // inside one) fails with "DynParamNotAllowed" naming GROUP BY.
    static void CanDynParamInferType(const AEAggregate* in_aggregate);

    // A value sub-query, or a sub-query, of other than one column fails with
    // "MultiExprsInSubQuery"; any other node with SEInvalidArgumentException.
    static void RejectSQWithMultiExprs(AENode* in_node);

    // The first item of the parse list holding a parameter marker fails with
    // "DynParamNotAllowed" naming the clause.
    static void RejectDynParamsInList(PSParseNode* in_list, const Support::varav_wstring& in_clause);

    // The two sides of a set operation: the same column count ("InvalidNumberColumnsSet") and
    // convertible types at each position ("IncompatibleSetColumnTypes").
    static void ValidateSetOpSelLists(AEQueryOperation* in_left, AEQueryOperation* in_right,
                                      const Support::varav_wstring& in_operation);
};

} // namespace SQLEngine
} // namespace Varav

#endif
