// In-place edits of an algebra tree that keep parent links and ownership straight: placing a
// filter conjunct at the relational node chosen for it, putting a boolean expression in a child's
// place, and the structural rewrites (join and cross-join conversion, removal of selects, operand,
// sub-query and value replacement). No state; every operation is static.
//
// Edits free nodes: after any call, a pointer the caller kept to a node the edit took apart (an
// AND that collapsed, a select that was spliced out, a converted join) is invalid; re-fetch from
// a node that is known to survive.
#ifndef VARAV_SQLENGINE_AEMANIPULATOR_AETREEMANIPULATOR_H
#define VARAV_SQLENGINE_AEMANIPULATOR_AETREEMANIPULATOR_H

#include "SQLEngine/AETree/Value/AEValueExpr.h"
#include "Support/AutoPtr.h"
#include "Support/SharedPtr.h"

namespace Varav
{
namespace SQLEngine
{

class AEBinaryRelationalExpr;
class AEBooleanExpr;
class AEJoin;
class AENode;
class AEQuery;
class AERelationalExpr;
class AESelect;
class AESubQuery;
class AEUnaryRelationalExpr;
class DSIExtPassdownInformation;

class AETreeManipulator
{
public:
    // Filter placement. in_filter is a conjunct still in the tree: the whole condition of a
    // select or join, or an operand of an AND in one. A filter that was placed, or that must stay
    // where it is, comes back marked as optimized.

    // Moves in_filter towards in_target by the target's kind (cross join, join, select,
    // sub-query, table); for any other kind nothing changes and the filter is not marked.
    static void PushDownFilter(DSIExtPassdownInformation* in_passdownInfo, AEBooleanExpr* in_filter,
                               AERelationalExpr* in_target);

    // Puts in_filter in a new select directly above the table (or into the select already there).
    // Below a join, when the data engine can evaluate the join but not the filter, the filter
    // stays where it is, marked.
    static void PushToTable(DSIExtPassdownInformation* in_passdownInfo, AEBooleanExpr* in_filter,
                            AERelationalExpr* in_table);

    // Adds in_filter to an inner join's condition (replacing a TRUE condition). Nothing moves
    // (the filter is only marked) when the condition already holds an equivalent conjunct, or
    // when the join is an outer join: a filter added to an outer join's ON would turn the rows
    // it removes into NULL-extended rows.
    static void PushToJoin(AEBooleanExpr* in_filter, AERelationalExpr* in_join);

    // Puts in_filter in a select directly above the cross join (joining an existing one), which
    // the filter optimizer's post-processing turns into an inner join.
    static void PushToCrossJoin(AEBooleanExpr* in_filter, AERelationalExpr* in_crossJoin);

    // Puts in_filter in a new select directly above the sub-query.
    static void PushToSubQuery(AEBooleanExpr* in_filter, AERelationalExpr* in_subQuery);

    // Adds a detached filter to the select's condition (replacing a TRUE condition).
    static void PushToSelect(Support::AutoPtr<AEBooleanExpr> in_filter, AERelationalExpr* in_select);

    // Takes in_filter out of its place (collapsing an AND, splicing out a select whose whole
    // condition it was, leaving a marked TRUE in a join) and hands it over marked. A filter below
    // an OR or a NOT cannot be taken: SEInvalidOperationException, nothing changes.
    static Support::AutoPtr<AEBooleanExpr> ProcessFilter(AEBooleanExpr* in_filter);

    // The taking-out step of ProcessFilter, given the filter's parent.
    static Support::AutoPtr<AEBooleanExpr> CleanUpAtFilterRemoval(AENode* in_parent,
                                                                  AEBooleanExpr* in_filter);

    // Wrap the holder's operand (the named one of a binary holder; the query's operation) in a
    // new select carrying the filter.
    static void InsertSelectInUnaryRelExpr(AEUnaryRelationalExpr* in_holder,
                                           Support::AutoPtr<AEBooleanExpr> in_filter);
    static void InsertSelectInBinaryRelExpr(AEBinaryRelationalExpr* in_holder, AERelationalExpr* in_operand,
                                            Support::AutoPtr<AEBooleanExpr> in_filter);
    static void InsertSelectInQueryStatement(AEQuery* in_query, Support::AutoPtr<AEBooleanExpr> in_filter);

    // Puts in_expr in the place of a boolean child of in_parent and deletes what was there: the
    // left or right operand of an AND or OR, the operand of a NOT, the condition of a select or
    // join.
    static void InsertFilter(AENode* in_parent, Support::AutoPtr<AEBooleanExpr> in_expr, bool in_isLeft);
    static void InsertFilterBelowBooleanExpr(AEBooleanExpr* in_parent,
                                             Support::AutoPtr<AEBooleanExpr> in_expr, bool in_isLeft);
    static void InsertFilterBelowRelationalExpr(AERelationalExpr* in_parent,
                                                Support::AutoPtr<AEBooleanExpr> in_expr);

    // Whether in_node is the left operand of a binary boolean or relational parent; true for every
    // other parent.
    static bool IsLeftOperand(AENode* in_parent, AENode* in_node);

    // Structural rewrites.

    // Puts a cross join of an inner join's operands (left before right) in the join's place and
    // deletes the join. The join must be in the tree, of the inner kind, with a TRUE condition;
    // the cross join is returned.
    static AERelationalExpr* ConvertJoinToCrossJoin(AERelationalExpr* in_join);

    // Puts an inner join of the cross join's operands with the select's condition in the place of
    // the select directly above the cross join; deletes both and returns the join.
    static AEJoin* ConvertCrossJoinToJoin(AERelationalExpr* in_crossJoin, AERelationalExpr* in_select);

    // Whether RemoveSelectNode can take the select out: its parent is a join, a cross join, a set
    // operation, an aggregation, a DISTINCT, a projection or another select.
    static bool CanRemoveSelectNode(const AESelect* in_select);

    // Takes the select out of the tree (its operand takes its place) and deletes it with its
    // condition.
    static void RemoveSelectNode(AESelect* in_select);

    // Puts in_new in in_holder's slot that holds in_old (by identity; a statement's operation or
    // a relational node's operand) and hands in_old back.
    static Support::AutoPtr<AERelationalExpr>
    ReplaceRelExprOperand(AENode* in_holder, AERelationalExpr* in_old,
                          Support::AutoPtr<AERelationalExpr> in_new);

    // Puts in_new in the place of the sub-query below an IN, quantified comparison or EXISTS and
    // hands the sub-query back.
    static Support::AutoPtr<AERelationalExpr> ReplaceSubQueryNode(AESubQuery* in_subQuery,
                                                                  Support::AutoPtr<AERelationalExpr> in_new);

    // Puts in_new in in_old's place in its parent (a value list, a value node over one or two
    // operands, a WHEN clause's result, a CASE's operand or ELSE value, a LIKE's match value,
    // pattern or escape, a SET clause's value) and hands in_old back. A null
    // argument, a value without parent, or a parent of another kind throws
    // SEInvalidArgumentException or SEInvalidOperationException and changes nothing.
    static Support::SharedPtr<AEValueExpr> ReplaceValueExpr(AEValueExpr* in_old,
                                                            Support::SharedPtr<AEValueExpr> in_new);

private:
    AETreeManipulator() = delete;
};

} // namespace SQLEngine
} // namespace Varav

#endif
