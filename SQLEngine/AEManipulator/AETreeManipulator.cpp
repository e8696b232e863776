/*
 * Edits an algebra tree in place: it replaces value or relational operands, pushes filters down
 * towards tables and joins, and turns joins into cross joins and back. PushDownFilter chooses a
 * push method by the target's kind; that method has ProcessFilter detach the filter from its old
 * place and then adds it to a condition or to a new select above the target. Relational operands
 * are swapped through a few helpers that find the slot by pointer identity, empty it and fill it
 * again. Detaching can free nodes, so parents are read again afterwards. Nodes own their operands,
 * and a replaced node is freed unless the caller keeps the returned pointer.
 */
#include "SQLEngine/AEManipulator/AETreeManipulator.h"

#include "SQLEngine/AETree/Boolean/AEBooleanExpr.h"
#include "SQLEngine/AEManipulator/AENodeExtractor.h"
#include "SQLEngine/AEManipulator/AETreeSearcher.h"
#include "SQLEngine/AEBuilder/AEInvalidAetException.h"
#include "SQLEngine/AETree/Boolean/AEAnd.h"
#include "SQLEngine/AETree/Boolean/AEBooleanTrue.h"
#include "SQLEngine/AETree/Boolean/AEExistsPredicate.h"
#include "SQLEngine/AETree/Boolean/AEInPredicate.h"
#include "SQLEngine/AETree/Boolean/AENot.h"
#include "SQLEngine/AETree/Boolean/AEQuantifiedComparison.h"
#include "SQLEngine/AETree/Relational/AEBinaryRelationalExpr.h"
#include "SQLEngine/AETree/Relational/AECrossJoin.h"
#include "SQLEngine/AETree/Relational/AESubQuery.h"
#include "SQLEngine/AETree/Relational/AEUnaryRelationalExpr.h"
#include "SQLEngine/AETree/Statement/AESetClause.h"
#include "SQLEngine/AETree/Value/AEValueSubQuery.h"
#include "SQLEngine/DSIExt/DSIExtPassdownInformation.h"
#include "SQLEngine/DSIExt/SELogicErrorException.h"
#include "SQLEngine/AETree/Boolean/AELikePredicate.h"
#include "SQLEngine/AETree/Relational/AEJoin.h"
#include "SQLEngine/AETree/Relational/AESelect.h"
#include "SQLEngine/AETree/Statement/AEQuery.h"
#include "SQLEngine/AETree/Value/AEBinaryValueExpr.h"
#include "SQLEngine/AETree/Value/AESearchedCase.h"
#include "SQLEngine/AETree/Value/AESearchedWhenClause.h"
#include "SQLEngine/AETree/Value/AESimpleCase.h"
#include "SQLEngine/AETree/Value/AEUnaryValueExpr.h"
#include "SQLEngine/AETree/Value/AEValueList.h"
#include "SQLEngine/DSIExt/SEThrow.h"

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

namespace
{

const char kTreeManipulatorPath[] = "AEManipulator/AETreeManipulator";

// Used as the parent's kind when there is no parent, so that one test covers both cases. This
// holds as long as 1 is not the number of a kind those tests accept.
const AENodeType kManipulatorNoNode = static_cast<AENodeType>(1);

// Narrower than the slot lookup below: sorts and tops are not in it, so a table or sub-query
// directly under one is refused as a target. A select parent is tested separately by the callers.
bool ManipulatorIsUnaryHolder(AENodeType in_type)
{
    return (AE_NT_AGGREGATE == in_type) || (AE_NT_DISTINCT == in_type) || (AE_NT_PROJECT == in_type);
}

bool ManipulatorIsJoinHolder(AENodeType in_type)
{
    return (AE_NT_CROSS_JOIN == in_type) || (AE_NT_JOIN == in_type);
}

// The slots a relational operand can sit in.
enum ManipulatorSlot
{
    MANIPULATOR_SLOT_NONE,
    MANIPULATOR_SLOT_ONLY,
    MANIPULATOR_SLOT_LEFT,
    MANIPULATOR_SLOT_RIGHT
};

// Which slot of in_parent holds in_node (by identity).
ManipulatorSlot ManipulatorFindSlot(AENode* in_parent, const AENode* in_node)
{
    // A null parent counts as holding nothing, so callers may pass the result of GetParent()
    // unchecked.
    if ((nullptr == in_parent) || (nullptr == in_node))
    {
        return MANIPULATOR_SLOT_NONE;
    }
    switch (in_parent->GetNodeType())
    {
    case AE_NT_QUERY:
        return (static_cast<AEQuery*>(in_parent)->GetOperand() == in_node) ? MANIPULATOR_SLOT_ONLY
                                                                           : MANIPULATOR_SLOT_NONE;
    case AE_NT_SUB_QUERY:
        return (static_cast<AESubQuery*>(in_parent)->GetOperand() == in_node) ? MANIPULATOR_SLOT_ONLY
                                                                              : MANIPULATOR_SLOT_NONE;
    case AE_NT_VALUE_SUB_QUERY:
        return (static_cast<AEValueSubQuery*>(in_parent)->GetOperand() == in_node) ? MANIPULATOR_SLOT_ONLY
                                                                                   : MANIPULATOR_SLOT_NONE;
    case AE_NT_EXISTS_PREDICATE:
        return (static_cast<AEExistsPredicate*>(in_parent)->GetOperand() == in_node) ? MANIPULATOR_SLOT_ONLY
                                                                                     : MANIPULATOR_SLOT_NONE;
    // For IN and quantified comparisons only the right operand is looked at, because that is where
    // the relation stands.
    case AE_NT_IN_PREDICATE:
        return (static_cast<AEInPredicate*>(in_parent)->GetRightOperand() == in_node) ? MANIPULATOR_SLOT_RIGHT
                                                                                      : MANIPULATOR_SLOT_NONE;
    case AE_NT_QUANTIFIED_COMPARISON:
        return (static_cast<AEQuantifiedComparison*>(in_parent)->GetRightOperand() == in_node)
                   ? MANIPULATOR_SLOT_RIGHT
                   : MANIPULATOR_SLOT_NONE;
    default:
        break;
    }
    // The remaining holders are recognised by shape, one or two operands, and not by kind, so a
    // sort or a union needs no case of its own.
    if (!in_parent->IsRelationalExpr())
    {
        return MANIPULATOR_SLOT_NONE;
    }
    AERelationalExpr* parent = in_parent->GetAsRelationalExpr();
    if (parent->IsUnaryRelationalExpr())
    {
        return (parent->GetAsUnaryRelationalExpr()->GetOperand() == in_node) ? MANIPULATOR_SLOT_ONLY
                                                                             : MANIPULATOR_SLOT_NONE;
    }
    if (parent->IsBinaryRelationalExpr())
    {
        AEBinaryRelationalExpr* binary = parent->GetAsBinaryRelationalExpr();
        if (binary->GetLeftOperand() == in_node)
        {
            return MANIPULATOR_SLOT_LEFT;
        }
        return (binary->GetRightOperand() == in_node) ? MANIPULATOR_SLOT_RIGHT : MANIPULATOR_SLOT_NONE;
    }
    return MANIPULATOR_SLOT_NONE;
}

bool ManipulatorHoldsRelation(AENode* in_parent, const AENode* in_node)
{
    return MANIPULATOR_SLOT_NONE != ManipulatorFindSlot(in_parent, in_node);
}

// A relational node held as a more general kind, handed over as a relational expression.
template <class T> AutoPtr<AERelationalExpr> ManipulatorAsRelation(AutoPtr<T> in_node)
{
    // The converted pointer is fetched while in_node still owns the node; ownership then moves to
    // the new pointer with no step in between that could lose it.
    AERelationalExpr* node = in_node->GetAsRelationalExpr();
    in_node.Detach();
    return AutoPtr<AERelationalExpr>(node);
}

// Takes the operand out of the slot (found by ManipulatorFindSlot) and leaves the slot empty.
AutoPtr<AERelationalExpr> ManipulatorTake(AENode* in_parent, ManipulatorSlot in_slot)
{
    // The slot matters only for relational parents, whose sides must be told apart. The kinds
    // listed here have one relational slot and ignore it.
    switch (in_parent->GetNodeType())
    {
    case AE_NT_QUERY:
        return ManipulatorAsRelation(static_cast<AEQuery*>(in_parent)->TakeOperand());
    case AE_NT_SUB_QUERY:
        return static_cast<AESubQuery*>(in_parent)->TakeOperand();
    case AE_NT_VALUE_SUB_QUERY:
        return static_cast<AEValueSubQuery*>(in_parent)->TakeOperand();
    case AE_NT_EXISTS_PREDICATE:
        return static_cast<AEExistsPredicate*>(in_parent)->TakeOperand();
    case AE_NT_IN_PREDICATE:
        return ManipulatorAsRelation(static_cast<AEInPredicate*>(in_parent)->TakeRightOperand());
    case AE_NT_QUANTIFIED_COMPARISON:
        return static_cast<AEQuantifiedComparison*>(in_parent)->TakeRightOperand();
    default:
        break;
    }
    AERelationalExpr* parent = in_parent->GetAsRelationalExpr();
    if (MANIPULATOR_SLOT_ONLY == in_slot)
    {
        return parent->GetAsUnaryRelationalExpr()->TakeOperand();
    }
    if (MANIPULATOR_SLOT_LEFT == in_slot)
    {
        return parent->GetAsBinaryRelationalExpr()->TakeLeftOperand();
    }
    // Everything but ONLY and LEFT ends here, NONE included, so callers have to rule out NONE
    // first.
    return parent->GetAsBinaryRelationalExpr()->TakeRightOperand();
}

// Fills the emptied slot.
void ManipulatorPut(AENode* in_parent, ManipulatorSlot in_slot, AutoPtr<AERelationalExpr> in_node)
{
    switch (in_parent->GetNodeType())
    {
    case AE_NT_QUERY:
    {
        // The query's slot takes the more general AEQueryOperation, so ownership is converted
        // through a local pointer before it is handed over.
        AutoPtr<AEQueryOperation> operation(std::move(in_node));
        static_cast<AEQuery*>(in_parent)->SetOperand(operation);
        return;
    }
    case AE_NT_SUB_QUERY:
        static_cast<AESubQuery*>(in_parent)->SetOperand(in_node);
        return;
    case AE_NT_VALUE_SUB_QUERY:
        static_cast<AEValueSubQuery*>(in_parent)->SetOperand(in_node);
        return;
    case AE_NT_EXISTS_PREDICATE:
        static_cast<AEExistsPredicate*>(in_parent)->SetOperand(in_node);
        return;
    case AE_NT_IN_PREDICATE:
    {
        AutoPtr<AENode> node(std::move(in_node));
        static_cast<AEInPredicate*>(in_parent)->SetRightOperand(node);
        return;
    }
    case AE_NT_QUANTIFIED_COMPARISON:
        static_cast<AEQuantifiedComparison*>(in_parent)->SetRightOperand(in_node);
        return;
    default:
        // As in ManipulatorTake, what remains is a relational parent whose side is told by the
        // slot.
        break;
    }
    AERelationalExpr* parent = in_parent->GetAsRelationalExpr();
    if (MANIPULATOR_SLOT_ONLY == in_slot)
    {
        parent->GetAsUnaryRelationalExpr()->SetOperand(in_node);
    }
    else if (MANIPULATOR_SLOT_LEFT == in_slot)
    {
        parent->GetAsBinaryRelationalExpr()->SetLeftOperand(in_node);
    }
    else
    {
        parent->GetAsBinaryRelationalExpr()->SetRightOperand(in_node);
    }
}

// Puts in_new in the slot of in_parent that holds in_old and hands in_old back.
AutoPtr<AERelationalExpr> ManipulatorSwapRelation(AENode* in_parent, const AENode* in_old,
                                                  AutoPtr<AERelationalExpr> in_new)
{
    // Looked up before anything moves: once the old node is out, identity can no longer tell which
    // slot was its own.
    const ManipulatorSlot slot = ManipulatorFindSlot(in_parent, in_old);
    if (MANIPULATOR_SLOT_NONE == slot)
    {
        SETHROW_INVALID_OPR_IN("ReplaceRelExprOperand", kTreeManipulatorPath);
    }
    AutoPtr<AERelationalExpr> old = ManipulatorTake(in_parent, slot);
    ManipulatorPut(in_parent, slot, std::move(in_new));
    // The old subtree is now detached; without this it would still point to a parent that no
    // longer holds it.
    old->SetParent(nullptr);
    return old;
}

// Places a detached filter directly above in_node: into the select that is its parent when
// in_joinSelect, else in a new select that takes in_node's slot. The parent is read here, after
// the filter was taken out, since that may have spliced out the node's former parent.
void ManipulatorPlaceAbove(AutoPtr<AEBooleanExpr> in_filter, AERelationalExpr* in_node, bool in_joinSelect)
{
    AENode* parent = in_node->GetParent();
    // Joining the existing select avoids a stack of two selects. With in_joinSelect false a new
    // select is made even below an existing one.
    if (in_joinSelect && (nullptr != parent) && (AE_NT_SELECT == parent->GetNodeType()))
    {
        AETreeManipulator::PushToSelect(std::move(in_filter), parent->GetAsRelationalExpr());
        return;
    }
    const ManipulatorSlot slot = ManipulatorFindSlot(parent, in_node);
    if (MANIPULATOR_SLOT_NONE == slot)
    {
        // Every caller checked the parent before the filter was taken out.
        throw SELogicErrorException(SE_EK_LOGIC_ERROR, AEPlaceParams(kTreeManipulatorPath, __LINE__));
    }
    in_filter->SetHasBeenOptimized(true);
    // The node must leave its slot before the new select can own it. The slot value found above is
    // reused, because the slot is empty at that moment. A project over a table becomes a project
    // over a select over the table.
    AutoPtr<AERelationalExpr> node = ManipulatorTake(parent, slot);
    AutoPtr<AERelationalExpr> select(new AESelect(std::move(node), std::move(in_filter)));
    ManipulatorPut(parent, slot, std::move(select));
}

// Each puts io_new in in_old's place when in_old is the parent's operand of that kind, and says
// whether it did; out_old receives in_old.
template <class ParentT>
bool ReplaceLeftValue(ParentT* in_parent, AEValueExpr* in_old, SharedPtr<AEValueExpr>& io_new,
                      SharedPtr<AEValueExpr>& out_old)
{
    // Also false for a null parent, so a failed cast may be passed straight in. On false nothing
    // has been changed and the caller can try the next slot.
    if ((nullptr == in_parent) || (in_parent->GetLeftOperand() != in_old))
    {
        return false;
    }
    out_old = in_parent->TakeLeftOperand();
    in_parent->SetLeftOperand(io_new);
    return true;
}

template <class ParentT>
bool ReplaceRightValue(ParentT* in_parent, AEValueExpr* in_old, SharedPtr<AEValueExpr>& io_new,
                       SharedPtr<AEValueExpr>& out_old)
{
    if ((nullptr == in_parent) || (in_parent->GetRightOperand() != in_old))
    {
        return false;
    }
    out_old = in_parent->TakeRightOperand();
    in_parent->SetRightOperand(io_new);
    return true;
}

template <class CaseT>
bool ReplaceElseClause(CaseT* in_parent, AEValueExpr* in_old, SharedPtr<AEValueExpr>& io_new,
                       SharedPtr<AEValueExpr>& out_old)
{
    // Without an ELSE clause the getter is compared with a non-null in_old and cannot match, so no
    // clause is added by mistake.
    if ((nullptr == in_parent) || (in_parent->GetElseClause() != in_old))
    {
        return false;
    }
    out_old = in_parent->TakeElseClause();
    in_parent->SetElseClause(io_new);
    return true;
}

} // namespace

// Finds which slot of the parent holds in_old, puts in_new there and returns the old node, so the
// caller decides how long it lives. The parent's kind selects the branch; within a branch the slot
// is matched by identity. If the parent is of another kind, or does not hold in_old in a slot
// known here, control falls through to the exception at the end with the tree unchanged.
SharedPtr<AEValueExpr> AETreeManipulator::ReplaceValueExpr(AEValueExpr* in_old, SharedPtr<AEValueExpr> in_new)
{
    if ((nullptr == in_old) || in_new.IsNull() || (nullptr == in_old->GetParent()))
    {
        SETHROW_INVALID_ARG_IN(kTreeManipulatorPath);
    }
    AENode* parent = in_old->GetParent();
    SharedPtr<AEValueExpr> old;
    if (AE_NT_VALUE_LIST == parent->GetNodeType())
    {
        AEValueList* list = static_cast<AEValueList*>(parent);
        for (uint32_t i = 0; i < list->GetChildCount(); ++i)
        {
            // The first entry that is the same node is replaced, and ReplaceNode hands back what
            // stood there.
            if (list->GetChild(i) == in_old)
            {
                return list->ReplaceNode(i, in_new);
            }
        }
    }
    else if (AEUnaryValueExpr* unary = dynamic_cast<AEUnaryValueExpr*>(parent))
    {
        if (unary->GetOperand() == in_old)
        {
            old = unary->TakeOperand();
            unary->SetOperand(in_new);
            return old;
        }
    }
    // Arithmetic and the WHEN value / THEN result pair of a simple CASE.
    else if (AEBinaryValueExpr::ShapeT* binary = dynamic_cast<AEBinaryValueExpr::ShapeT*>(parent))
    {
        // The right slot is tried only when the left one did not match, so in_new goes in once
        // even if both slots hold the same node.
        if (ReplaceLeftValue(binary, in_old, in_new, old) || ReplaceRightValue(binary, in_old, in_new, old))
        {
            return old;
        }
    }
    else if (AE_NT_SEARCHED_WHEN_CLAUSE == parent->GetNodeType())
    {
        // Only the THEN result is a value here; the clause's other part is a boolean condition and
        // is not replaced by this method.
        if (ReplaceRightValue(static_cast<AESearchedWhenClause*>(parent), in_old, in_new, old))
        {
            return old;
        }
    }
    else if (AE_NT_SIMPLE_CASE == parent->GetNodeType())
    {
        AESimpleCase* simpleCase = static_cast<AESimpleCase*>(parent);
        // The WHEN clauses of a CASE are not looked for here: they sit in a value list and are
        // reached through the list branch.
        if (simpleCase->GetCaseOperand() == in_old)
        {
            old = simpleCase->TakeCaseOperand();
            simpleCase->SetCaseOperand(in_new);
            return old;
        }
        if (ReplaceElseClause(simpleCase, in_old, in_new, old))
        {
            return old;
        }
    }
    else if (AE_NT_SEARCHED_CASE == parent->GetNodeType())
    {
        if (ReplaceElseClause(static_cast<AESearchedCase*>(parent), in_old, in_new, old))
        {
            return old;
        }
    }
    else if (AE_NT_LIKE_PREDICATE == parent->GetNodeType())
    {
        AELikePredicate* like = static_cast<AELikePredicate*>(parent);
        if (ReplaceLeftValue(like, in_old, in_new, old) || ReplaceRightValue(like, in_old, in_new, old))
        {
            return old;
        }
        if (like->GetEscapeCharacter() == in_old)
        {
            // The old escape is already out when the setter may refuse the new one, which is why
            // this slot needs a way back that the others do without.
            old = like->TakeEscapeCharacter();
            try
            {
                like->SetEscapeCharacter(in_new);
            }
            catch (...)
            {
                // A value that cannot be an escape leaves the old one in place.
                like->SetEscapeCharacter(old);
                throw;
            }
            return old;
        }
    }
    else if (AE_NT_SET_CLAUSE == parent->GetNodeType())
    {
        // Only the assigned value, on the right, can be replaced; the left side of the assignment
        // is not considered.
        if (ReplaceRightValue(static_cast<AESetClause*>(parent), in_old, in_new, old))
        {
            return old;
        }
    }
    SETHROW_INVALID_OPR_IN("ReplaceValueExpr", kTreeManipulatorPath);
}

// Moves one filter to the given target. The filter may be freestanding or still part of a
// condition; in the second case it is removed from there. A target kind without a case leaves the
// tree as it is and raises nothing, and in_passdownInfo is used for tables alone.
void AETreeManipulator::PushDownFilter(DSIExtPassdownInformation* in_passdownInfo, AEBooleanExpr* in_filter,
                                       AERelationalExpr* in_target)
{
    if ((nullptr == in_filter) || (nullptr == in_target))
    {
        SETHROW_INVALID_ARG_IN(kTreeManipulatorPath);
    }
    switch (in_target->GetNodeType())
    {
    case AE_NT_CROSS_JOIN:
        PushToCrossJoin(in_filter, in_target);
        break;
    case AE_NT_JOIN:
        PushToJoin(in_filter, in_target);
        break;
    case AE_NT_SELECT:
        if (in_filter->GetParent() == in_target)
        {
            // Already the select's whole condition: taking it out would splice out (and free)
            // the very select it is to go into.
            in_filter->SetHasBeenOptimized(true);
            break;
        }
        // Detach first, then add. With the condition a AND b and b as the filter, detaching leaves
        // a in the select, and PushToSelect then makes it b AND a.
        PushToSelect(ProcessFilter(in_filter), in_target);
        break;
    case AE_NT_SUB_QUERY:
        PushToSubQuery(in_filter, in_target);
        break;
    case AE_NT_TABLE:
        PushToTable(in_passdownInfo, in_filter, in_target);
        break;
    default:
        break;
    }
}

void AETreeManipulator::PushToTable(DSIExtPassdownInformation* in_passdownInfo, AEBooleanExpr* in_filter,
                                    AERelationalExpr* in_table)
{
    if ((nullptr == in_filter) || (nullptr == in_table))
    {
        SETHROW_INVALID_ARG_IN(kTreeManipulatorPath);
    }
    if (AE_NT_TABLE != in_table->GetNodeType())
    {
        SETHROW_INVALID_OPR_IN("PushToTable", kTreeManipulatorPath);
    }
    AENode* parent = in_table->GetParent();
    const AENodeType parentType = (nullptr == parent) ? kManipulatorNoNode : parent->GetNodeType();
    // Checked before the filter is detached, because ManipulatorPlaceAbove needs a usable parent
    // and can no longer refuse without losing the filter's old place. A table with no parent is
    // refused here as well.
    if (!ManipulatorIsUnaryHolder(parentType) && !ManipulatorIsJoinHolder(parentType) &&
        (AE_NT_SELECT != parentType))
    {
        SETHROW_INVALID_ARG_IN(kTreeManipulatorPath);
    }
    // Marked before the early return below, so that a filter left above the join also counts as
    // handled.
    in_filter->SetHasBeenOptimized(true);
    // All three must hold for the filter to stay put: the table is directly under a join, the
    // engine cannot take the filter, and it can take the join. Without passdown information the
    // filter is pushed. A select placed on the table would come between the join and its operand.
    if (ManipulatorIsJoinHolder(parentType) && (nullptr != in_passdownInfo) &&
        !in_passdownInfo->CanHandlePassdown(in_filter) &&
        in_passdownInfo->CanHandlePassdown(parent->GetAsRelationalExpr()))
    {
        // The data engine evaluates the join but not this filter: keep it above the join.
        return;
    }
    // Taking the filter out may splice out the select that held it (the table's parent among
    // them): place it by the table's parent as it is afterwards.
    ManipulatorPlaceAbove(ProcessFilter(in_filter), in_table, true);
}

void AETreeManipulator::PushToJoin(AEBooleanExpr* in_filter, AERelationalExpr* in_join)
{
    if ((nullptr == in_filter) || (nullptr == in_join))
    {
        SETHROW_INVALID_ARG_IN(kTreeManipulatorPath);
    }
    if (AE_NT_JOIN != in_join->GetNodeType())
    {
        SETHROW_INVALID_OPR_IN("PushToJoin", kTreeManipulatorPath);
    }
    AEJoin* join = static_cast<AEJoin*>(in_join);
    // Set ahead of the early returns, so the filter counts as handled even where it is not moved.
    in_filter->SetHasBeenOptimized(true);
    if (AE_INNER_JOIN != join->GetJoinType())
    {
        // Added to an outer join's ON, the filter would turn the rows it removes into
        // NULL-extended rows; it stays where it is.
        return;
    }
    AEBooleanExpr* condition = join->GetJoinCond();
    // A filter that equals the ON condition or is found within it is not added a second time. It
    // also stays where it stood, so no row test is lost.
    if ((nullptr != condition) && (in_filter->IsEquivalent(condition) ||
                                   (nullptr != AETreeSearcher::FindSubtree(condition, in_filter))))
    {
        return;
    }
    AutoPtr<AEBooleanExpr> filter = ProcessFilter(in_filter);
    // Re-read: nothing above can have been the join's condition, but read it fresh all the same.
    condition = join->GetJoinCond();
    // A TRUE condition is replaced, not combined, which avoids building f AND TRUE.
    if ((nullptr == condition) || (AE_NT_BOOLEAN_TRUE == condition->GetNodeType()))
    {
        if (nullptr != condition)
        {
            // Taken only to empty the slot; the TRUE node is freed at the end of this block.
            AutoPtr<AEBooleanExpr> none = join->TakeJoinCond();
        }
        join->SetJoinCond(std::move(filter));
        return;
    }
    // With ON p and filter f the condition becomes f AND p. The old condition must be out of the
    // join before the AND can own it.
    AutoPtr<AEBooleanExpr> old = join->TakeJoinCond();
    AutoPtr<AEBooleanExpr> both(new AEAnd(std::move(filter), std::move(old)));
    both->SetHasBeenOptimized(true);
    join->SetJoinCond(std::move(both));
}

void AETreeManipulator::PushToCrossJoin(AEBooleanExpr* in_filter, AERelationalExpr* in_crossJoin)
{
    if ((nullptr == in_filter) || (nullptr == in_crossJoin))
    {
        SETHROW_INVALID_ARG_IN(kTreeManipulatorPath);
    }
    // Used for the checks only. Detaching the filter may free this very parent, so
    // ManipulatorPlaceAbove reads the parent again.
    AENode* parent = in_crossJoin->GetParent();
    if ((nullptr == parent) || !ManipulatorHoldsRelation(parent, in_crossJoin))
    {
        SETHROW_INVALID_ARG_IN(kTreeManipulatorPath);
    }
    if (AE_NT_SELECT == parent->GetNodeType())
    {
        AEBooleanExpr* condition = static_cast<AESelect*>(parent)->GetSelectCond();
        // The select above already has an equal condition, possibly this same filter. Detaching it
        // would remove the select only for a new one to be built, so it is just marked.
        if ((nullptr != condition) && in_filter->IsEquivalent(condition))
        {
            in_filter->SetHasBeenOptimized(true);
            return;
        }
    }
    // An inner condition is not formed here: the filter goes into a select over the cross join,
    // the shape ConvertCrossJoinToJoin expects.
    ManipulatorPlaceAbove(ProcessFilter(in_filter), in_crossJoin, true);
}

void AETreeManipulator::PushToSubQuery(AEBooleanExpr* in_filter, AERelationalExpr* in_subQuery)
{
    if ((nullptr == in_filter) || (nullptr == in_subQuery))
    {
        SETHROW_INVALID_ARG_IN(kTreeManipulatorPath);
    }
    if (AE_NT_SUB_QUERY != in_subQuery->GetNodeType())
    {
        SETHROW_INVALID_OPR_IN("PushToSubQuery", kTreeManipulatorPath);
    }
    AENode* parent = in_subQuery->GetParent();
    const AENodeType parentType = (nullptr == parent) ? kManipulatorNoNode : parent->GetNodeType();
    // The same parents are accepted as for a table. The test has to precede ProcessFilter, after
    // which a refusal would come too late.
    if (!ManipulatorIsUnaryHolder(parentType) && !ManipulatorIsJoinHolder(parentType) &&
        (AE_NT_SELECT != parentType))
    {
        SETHROW_INVALID_ARG_IN(kTreeManipulatorPath);
    }
    // A new select directly above the sub-query, even below an existing select.
    ManipulatorPlaceAbove(ProcessFilter(in_filter), in_subQuery, false);
}

// Takes ownership of a filter that is already detached. A filter still held by a condition must go
// through ProcessFilter first, or two owners would hold the same node.
void AETreeManipulator::PushToSelect(AutoPtr<AEBooleanExpr> in_filter, AERelationalExpr* in_select)
{
    if (in_filter.IsNull() || (nullptr == in_select))
    {
        SETHROW_INVALID_ARG_IN(kTreeManipulatorPath);
    }
    if (AE_NT_SELECT != in_select->GetNodeType())
    {
        SETHROW_INVALID_OPR_IN("PushToSelect", kTreeManipulatorPath);
    }
    AESelect* select = static_cast<AESelect*>(in_select);
    in_filter->SetHasBeenOptimized(true);
    AEBooleanExpr* condition = select->GetSelectCond();
    // No condition and a TRUE condition are treated alike: the filter becomes the whole condition,
    // with no AND around it.
    if ((nullptr == condition) || (AE_NT_BOOLEAN_TRUE == condition->GetNodeType()))
    {
        if (nullptr != condition)
        {
            AutoPtr<AEBooleanExpr> none = select->TakeSelectCond();
        }
        select->SetSelectCond(std::move(in_filter));
        return;
    }
    // The old condition is taken out so that the new AND can own both parts; filter f on condition
    // p gives f AND p.
    AutoPtr<AEBooleanExpr> old = select->TakeSelectCond();
    AutoPtr<AEBooleanExpr> both(new AEAnd(std::move(in_filter), std::move(old)));
    both->SetHasBeenOptimized(true);
    select->SetSelectCond(std::move(both));
}

// Returns the filter as a detached node owned by the caller and marked optimized. Pointers the
// caller holds to the filter's former AND or select may be dead afterwards, since closing the gap
// frees those nodes.
AutoPtr<AEBooleanExpr> AETreeManipulator::ProcessFilter(AEBooleanExpr* in_filter)
{
    if (nullptr == in_filter)
    {
        SETHROW_INVALID_ARG_IN(kTreeManipulatorPath);
    }
    AENode* parent = in_filter->GetParent();
    AutoPtr<AEBooleanExpr> filter;
    if (nullptr == parent)
    {
        // A filter without a parent is adopted as it is: ownership passes to the returned pointer,
        // so nobody else may own it at this moment.
        filter.Attach(in_filter);
    }
    else
    {
        // Example: for a select with condition a over a table, asking for a returns a and removes
        // the select, so the table moves up to the select's parent.
        filter = CleanUpAtFilterRemoval(parent, in_filter);
        if (filter.IsNull())
        {
            // Below an OR or a NOT the filter is not a conjunct; nothing was changed.
            SETHROW_INVALID_OPR_IN("ProcessFilter", kTreeManipulatorPath);
        }
    }
    filter->SetHasBeenOptimized(true);
    return filter;
}

AutoPtr<AEBooleanExpr> AETreeManipulator::CleanUpAtFilterRemoval(AENode* in_parent, AEBooleanExpr* in_filter)
{
    if ((nullptr == in_parent) || (nullptr == in_filter))
    {
        SETHROW_INVALID_ARG_IN(kTreeManipulatorPath);
    }
    if (in_parent->IsBooleanExpr())
    {
        // The parent is an AND, an OR or a NOT here. Under an AND the filter is separated; for the
        // other two an empty pointer comes back and the tree is unchanged.
        return AENodeExtractor::ExtractFilterFromBooleanExpr(in_parent->GetAsBooleanExpr(), in_filter);
    }
    if (in_parent->IsRelationalExpr())
    {
        // The relational case passes no filter along: the parent's whole condition is returned, so
        // in_filter has to be that condition.
        return AENodeExtractor::ExtractFilterFromRelationalExpr(in_parent->GetAsRelationalExpr());
    }
    throw SELogicErrorException(SE_EK_LOGIC_ERROR, AEPlaceParams(kTreeManipulatorPath, __LINE__));
}

void AETreeManipulator::InsertSelectInUnaryRelExpr(AEUnaryRelationalExpr* in_holder,
                                                   AutoPtr<AEBooleanExpr> in_filter)
{
    if (in_filter.IsNull() || (nullptr == in_holder) || (nullptr == in_holder->GetOperand()))
    {
        SETHROW_INVALID_ARG_IN(kTreeManipulatorPath);
    }
    // Puts a select between the holder and its operand: holder over x becomes holder over
    // select(filter) over x.
    in_filter->SetHasBeenOptimized(true);
    // The operand is taken out first, as the new select must own it before the select can fill the
    // slot.
    AutoPtr<AERelationalExpr> operand = in_holder->TakeOperand();
    AutoPtr<AERelationalExpr> select(new AESelect(std::move(operand), std::move(in_filter)));
    in_holder->SetOperand(select);
}

void AETreeManipulator::InsertSelectInBinaryRelExpr(AEBinaryRelationalExpr* in_holder,
                                                    AERelationalExpr* in_operand,
                                                    AutoPtr<AEBooleanExpr> in_filter)
{
    if (in_filter.IsNull() || (nullptr == in_holder) || (nullptr == in_operand))
    {
        SETHROW_INVALID_ARG_IN(kTreeManipulatorPath);
    }
    // An operand on neither side is refused before anything moves, so the caller's mistake cannot
    // replace the wrong side.
    const bool isLeft = (in_holder->GetLeftOperand() == in_operand);
    if (!isLeft && (in_holder->GetRightOperand() != in_operand))
    {
        SETHROW_INVALID_ARG_IN(kTreeManipulatorPath);
    }
    in_filter->SetHasBeenOptimized(true);
    // Only the named side gets the select; the other operand of the join or set operation keeps
    // its rows unfiltered.
    if (isLeft)
    {
        AutoPtr<AERelationalExpr> operand = in_holder->TakeLeftOperand();
        AutoPtr<AERelationalExpr> select(new AESelect(std::move(operand), std::move(in_filter)));
        in_holder->SetLeftOperand(select);
    }
    else
    {
        AutoPtr<AERelationalExpr> operand = in_holder->TakeRightOperand();
        AutoPtr<AERelationalExpr> select(new AESelect(std::move(operand), std::move(in_filter)));
        in_holder->SetRightOperand(select);
    }
}

void AETreeManipulator::InsertSelectInQueryStatement(AEQuery* in_query, AutoPtr<AEBooleanExpr> in_filter)
{
    // The query's operand is held under a more general type, so it has to be tested for being
    // relational before a select can be put over it.
    if (in_filter.IsNull() || (nullptr == in_query) || (nullptr == in_query->GetOperand()) ||
        !in_query->GetOperand()->IsRelationalExpr())
    {
        SETHROW_INVALID_ARG_IN(kTreeManipulatorPath);
    }
    in_filter->SetHasBeenOptimized(true);
    AutoPtr<AEQueryOperation> operation = in_query->TakeOperand();
    // Two pointers own the node until Detach on the next line. Nothing that may throw should be
    // put between them, or the node would be freed twice.
    AutoPtr<AERelationalExpr> operand(operation->GetAsRelationalExpr());
    operation.Detach();
    AutoPtr<AEQueryOperation> select(new AESelect(std::move(operand), std::move(in_filter)));
    in_query->SetOperand(select);
}

// Replaces the condition at the given place, it does not combine with it: what stood there is
// freed. The side flag counts only below an AND or an OR, and callers can get it from
// IsLeftOperand while the old node is still in place.
void AETreeManipulator::InsertFilter(AENode* in_parent, AutoPtr<AEBooleanExpr> in_expr, bool in_isLeft)
{
    if ((nullptr == in_parent) || in_expr.IsNull())
    {
        SETHROW_INVALID_ARG_IN(kTreeManipulatorPath);
    }
    if (in_parent->IsBooleanExpr())
    {
        InsertFilterBelowBooleanExpr(in_parent->GetAsBooleanExpr(), std::move(in_expr), in_isLeft);
    }
    else if (in_parent->IsRelationalExpr())
    {
        InsertFilterBelowRelationalExpr(in_parent->GetAsRelationalExpr(), std::move(in_expr));
    }
    else
    {
        throw SELogicErrorException(SE_EK_LOGIC_ERROR, AEPlaceParams(kTreeManipulatorPath, __LINE__));
    }
}

void AETreeManipulator::InsertFilterBelowBooleanExpr(AEBooleanExpr* in_parent, AutoPtr<AEBooleanExpr> in_expr,
                                                     bool in_isLeft)
{
    if ((nullptr == in_parent) || in_expr.IsNull())
    {
        SETHROW_INVALID_ARG_IN(kTreeManipulatorPath);
    }
    const AENodeType type = in_parent->GetNodeType();
    // The old operand is taken into a local pointer and freed at the end of its branch, so a
    // caller still needing parts of it must have moved them out before.
    if ((AE_NT_AND == type) || (AE_NT_OR == type))
    {
        AEBinaryBooleanExpr* binary = in_parent->GetAsBinaryBooleanExpr();
        if (in_isLeft)
        {
            AutoPtr<AEBooleanExpr> old = binary->TakeLeftOperand();
            binary->SetLeftOperand(in_expr);
        }
        else
        {
            AutoPtr<AEBooleanExpr> old = binary->TakeRightOperand();
            binary->SetRightOperand(in_expr);
        }
        return;
    }
    // Any kind but AND and OR is treated as a NOT, which has a single operand, so the side flag is
    // ignored.
    AENot* notNode = in_parent->GetAsNot();
    AutoPtr<AEBooleanExpr> old = notNode->TakeOperand();
    notNode->SetOperand(in_expr);
}

void AETreeManipulator::InsertFilterBelowRelationalExpr(AERelationalExpr* in_parent,
                                                        AutoPtr<AEBooleanExpr> in_expr)
{
    if ((nullptr == in_parent) || in_expr.IsNull())
    {
        SETHROW_INVALID_ARG_IN(kTreeManipulatorPath);
    }
    if (AE_NT_SELECT == in_parent->GetNodeType())
    {
        AESelect* select = static_cast<AESelect*>(in_parent);
        // The old condition lives until the return below, so it is freed only after the new one is
        // in place.
        AutoPtr<AEBooleanExpr> old = select->TakeSelectCond();
        select->SetSelectCond(std::move(in_expr));
        return;
    }
    // Whatever is not a select is treated as a join, the other relational node with a condition
    // slot here.
    AEJoin* join = in_parent->GetAsJoin();
    AutoPtr<AEBooleanExpr> old = join->TakeJoinCond();
    join->SetJoinCond(std::move(in_expr));
}

// Tells the side to remember before a node is taken out. Parents without two sides, and a missing
// parent, give true as a harmless default. For a parent with two sides, false means only that the
// left slot does not hold the node, not that the right one does.
bool AETreeManipulator::IsLeftOperand(AENode* in_parent, AENode* in_node)
{
    if (nullptr == in_parent)
    {
        return true;
    }
    if (in_parent->IsBooleanExpr() && in_parent->GetAsBooleanExpr()->IsBinaryBooleanExpr())
    {
        return in_parent->GetAsBooleanExpr()->GetAsBinaryBooleanExpr()->GetLeftOperand() == in_node;
    }
    if (in_parent->IsRelationalExpr() && in_parent->GetAsRelationalExpr()->IsBinaryRelationalExpr())
    {
        return in_parent->GetAsRelationalExpr()->GetAsBinaryRelationalExpr()->GetLeftOperand() == in_node;
    }
    return true;
}

AERelationalExpr* AETreeManipulator::ConvertJoinToCrossJoin(AERelationalExpr* in_join)
{
    if (nullptr == in_join)
    {
        SETHROW_INVALID_ARG_IN(kTreeManipulatorPath);
    }
    if (AE_NT_JOIN != in_join->GetNodeType())
    {
        SETHROW_INVALID_OPR_IN("ConvertJoinToCrossJoin", kTreeManipulatorPath);
    }
    AEJoin* join = static_cast<AEJoin*>(in_join);
    const AEBooleanExpr* condition = join->GetJoinCond();
    // An outer join with a TRUE condition still NULL-extends: only an inner join is a cross join.
    if ((AE_INNER_JOIN != join->GetJoinType()) || (nullptr == condition) ||
        (AE_NT_BOOLEAN_TRUE != condition->GetNodeType()))
    {
        SETHROW_INVALID_OPR_IN("ConvertJoinToCrossJoin", kTreeManipulatorPath);
    }
    AENode* parent = join->GetParent();
    // Confirmed before the operands are taken: a refusal after that would leave a join without
    // operands in the tree.
    if ((nullptr == parent) || !ManipulatorHoldsRelation(parent, join))
    {
        SETHROW_INVALID_OPR_IN("ReplaceRelExprOperand", kTreeManipulatorPath);
    }
    // Both operands move to the new node, so the old join is an empty shell when it is replaced
    // and freed.
    AutoPtr<AERelationalExpr> left = join->TakeLeftOperand();
    AutoPtr<AERelationalExpr> right = join->TakeRightOperand();
    AERelationalExpr* crossJoin = new AECrossJoin(std::move(left), std::move(right));
    // An operand of an outer join stays one: the materializer reads that mark to know which
    // tables an outer join may pad.
    crossJoin->SetIsOuterJoinExpr(join->IsOuterJoinExpr());
    // The returned old join is dropped and thereby freed, so its outer-join mark had to be read
    // above, and in_join must not be used by the caller again. The new node is the one to go on
    // with.
    ReplaceRelExprOperand(parent, join, AutoPtr<AERelationalExpr>(crossJoin));
    return crossJoin;
}

AEJoin* AETreeManipulator::ConvertCrossJoinToJoin(AERelationalExpr* in_crossJoin, AERelationalExpr* in_select)
{
    if ((nullptr == in_crossJoin) || (nullptr == in_select))
    {
        SETHROW_INVALID_ARG_IN(kTreeManipulatorPath);
    }
    // Folds a select over a cross join into one inner join: select(p) over (x cross join y)
    // becomes x join y on p. The select's whole condition becomes the ON condition.
    if ((AE_NT_CROSS_JOIN != in_crossJoin->GetNodeType()) || (AE_NT_SELECT != in_select->GetNodeType()))
    {
        SETHROW_INVALID_OPR_IN("ConvertCrossJoinToJoin", kTreeManipulatorPath);
    }
    AESelect* select = static_cast<AESelect*>(in_select);
    // The select must stand directly over this cross join; with another node between them its
    // condition could not simply become the ON condition.
    if (select->GetOperand() != in_crossJoin)
    {
        SETHROW_INVALID_OPR_IN("TakeOperand", kTreeManipulatorPath);
    }
    if (nullptr == select->GetSelectCond())
    {
        SETHROW_INVALID_OPR_IN("TakeSelectCond", kTreeManipulatorPath);
    }
    AENode* parent = select->GetParent();
    if ((nullptr == parent) || !ManipulatorHoldsRelation(parent, select))
    {
        SETHROW_INVALID_OPR_IN("ReplaceRelExprOperand", kTreeManipulatorPath);
    }
    // The order goes from the outside in: the cross join leaves the select, then its operands
    // leave the cross join. The emptied cross join is freed when this method returns.
    AutoPtr<AERelationalExpr> crossJoin = select->TakeOperand();
    AECrossJoin* cross = static_cast<AECrossJoin*>(crossJoin.Get());
    AutoPtr<AERelationalExpr> left = cross->TakeLeftOperand();
    AutoPtr<AERelationalExpr> right = cross->TakeRightOperand();
    AutoPtr<AEBooleanExpr> condition = select->TakeSelectCond();
    AEJoin* join = new AEJoin(AE_INNER_JOIN, std::move(left), std::move(right), std::move(condition));
    // Two nodes become one, so the mark is kept if either of them carried it. It is read here
    // because the next statement frees the select.
    join->SetIsOuterJoinExpr(select->IsOuterJoinExpr() || cross->IsOuterJoinExpr());
    ReplaceRelExprOperand(parent, select, AutoPtr<AERelationalExpr>(join));
    return join;
}

// Says whether the select's parent is one that RemoveSelectNode may splice under. A null select, a
// select without a parent and one directly below a query or sub-query all give false.
bool AETreeManipulator::CanRemoveSelectNode(const AESelect* in_select)
{
    const AENode* parent = (nullptr == in_select) ? nullptr : in_select->GetParent();
    const AENodeType parentType = (nullptr == parent) ? kManipulatorNoNode : parent->GetNodeType();
    switch (parentType)
    {
    case AE_NT_CROSS_JOIN:
    case AE_NT_JOIN:
    case AE_NT_UNION:
    case AE_NT_EXCEPT:
    case AE_NT_INTERSECT:
    case AE_NT_AGGREGATE:
    case AE_NT_DISTINCT:
    case AE_NT_PROJECT:
    case AE_NT_SELECT:
        return true;
    default:
        return false;
    }
}

void AETreeManipulator::RemoveSelectNode(AESelect* in_select)
{
    // The test on the parent also guarantees that GetParent() below is not null.
    if ((nullptr == in_select) || !CanRemoveSelectNode(in_select))
    {
        SETHROW_INVALID_ARG_IN(kTreeManipulatorPath);
    }
    AENode* parent = in_select->GetParent();
    if (nullptr == in_select->GetOperand())
    {
        SETHROW_INVALID_OPR_IN("TakeOperand", kTreeManipulatorPath);
    }
    // Taken first so that it survives the select, which is freed when the returned pointer is
    // dropped. The condition still in the select is lost with it, so a caller that needs it has to
    // take it out before.
    AutoPtr<AERelationalExpr> operand = in_select->TakeOperand();
    ReplaceRelExprOperand(parent, in_select, std::move(operand));
}

// Puts in_new in the slot of in_holder that holds in_old and returns in_old detached. A caller
// that ignores the return value frees the old subtree, as the join conversions rely on. Operands
// to be reused must therefore be taken out of in_old beforehand.
AutoPtr<AERelationalExpr> AETreeManipulator::ReplaceRelExprOperand(AENode* in_holder,
                                                                   AERelationalExpr* in_old,
                                                                   AutoPtr<AERelationalExpr> in_new)
{
    if ((nullptr == in_holder) || (nullptr == in_old) || in_new.IsNull())
    {
        SETHROW_INVALID_ARG_IN(kTreeManipulatorPath);
    }
    // When the holder does not contain in_old, the call is refused before any slot is emptied.
    if (!ManipulatorHoldsRelation(in_holder, in_old))
    {
        SETHROW_INVALID_OPR_IN("ReplaceRelExprOperand", kTreeManipulatorPath);
    }
    return ManipulatorSwapRelation(in_holder, in_old, std::move(in_new));
}

AutoPtr<AERelationalExpr> AETreeManipulator::ReplaceSubQueryNode(AESubQuery* in_subQuery,
                                                                 AutoPtr<AERelationalExpr> in_new)
{
    if ((nullptr == in_subQuery) || in_new.IsNull())
    {
        SETHROW_INVALID_ARG_IN(kTreeManipulatorPath);
    }
    AENode* parent = in_subQuery->GetParent();
    const AENodeType parentType = (nullptr == parent) ? kManipulatorNoNode : parent->GetNodeType();
    // Limited to sub-queries used by a predicate: IN, a quantified comparison or EXISTS. One in
    // the FROM part or below a value sub-query is refused here and has to go through
    // ReplaceRelExprOperand.
    if (((AE_NT_IN_PREDICATE != parentType) && (AE_NT_QUANTIFIED_COMPARISON != parentType) &&
         (AE_NT_EXISTS_PREDICATE != parentType)) ||
        !ManipulatorHoldsRelation(parent, in_subQuery))
    {
        SETHROW_INVALID_OPR_IN("ReplaceSubQueryNode", kTreeManipulatorPath);
    }
    // The sub-query comes back with no parent and owned by the caller, who may still take its
    // operand before letting it go.
    return ManipulatorSwapRelation(parent, in_subQuery, std::move(in_new));
}

} // namespace SQLEngine
} // namespace Varav
