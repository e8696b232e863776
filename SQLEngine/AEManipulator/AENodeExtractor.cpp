/*
 * Takes conditions and relational nodes out of an algebra tree and closes the gap they leave. A
 * filter taken from an AND makes the AND collapse into its other operand; a condition taken from a
 * select removes the select, whose operand moves up; a join stays and receives a TRUE condition.
 * Slots are found by pointer identity through the parent links, and most checks run before the
 * first Take call so that a refusal leaves the tree whole. Nodes that drop out are freed here, so
 * callers must not keep pointers to them.
 */
#include "SQLEngine/AEManipulator/AENodeExtractor.h"

#include "SQLEngine/AETree/Boolean/AEAnd.h"
#include "SQLEngine/AETree/Boolean/AEBooleanTrue.h"
#include "SQLEngine/AETree/Relational/AEBinaryRelationalExpr.h"
#include "SQLEngine/AETree/Relational/AEJoin.h"
#include "SQLEngine/AETree/Relational/AESelect.h"
#include "SQLEngine/AETree/Relational/AESubQuery.h"
#include "SQLEngine/AETree/Relational/AEUnaryRelationalExpr.h"
#include "SQLEngine/AETree/Statement/AEQuery.h"
#include "SQLEngine/AETree/Statement/AESearchedDelete.h"
#include "SQLEngine/AETree/Statement/AESearchedUpdate.h"
#include "SQLEngine/DSIExt/SEThrow.h"

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

namespace
{

const char kNodeExtractorPath[] = "AEManipulator/AENodeExtractor";

// Whether the node kind holds one relational operand that a splice may replace.
bool NodeExtractorIsUnaryHolder(AENodeType in_type)
{
    switch (in_type)
    {
    case AE_NT_AGGREGATE:
    case AE_NT_DISTINCT:
    case AE_NT_PROJECT:
    case AE_NT_SELECT:
    case AE_NT_TOP:
    case AE_NT_SORT:
    case AE_NT_TOP_N_SORT:
        return true;
    default:
        return false;
    }
}

// The counterpart for two relational operands: set operations count as well as joins.
bool NodeExtractorIsBinaryHolder(AENodeType in_type)
{
    switch (in_type)
    {
    case AE_NT_CROSS_JOIN:
    case AE_NT_EXCEPT:
    case AE_NT_INTERSECT:
    case AE_NT_JOIN:
    case AE_NT_UNION:
        return true;
    default:
        return false;
    }
}

// Whether the node can be spliced out of its parent; checked before anything moves, so that a
// refusal leaves the tree as it was.
void NodeExtractorCheckSplice(AEUnaryRelationalExpr* in_node)
{
    if (nullptr == in_node)
    {
        SETHROW_INVALID_ARG_IN(kNodeExtractorPath);
    }
    AENode* parent = in_node->GetParent();
    if (nullptr == parent)
    {
        SETHROW_INVALID_OPR_IN("ExtractRelationalExprFromTree", kNodeExtractorPath);
    }
    // A node without an operand has nothing to put in its own place, so splicing it out would
    // leave the parent's slot empty.
    if (nullptr == in_node->GetOperand())
    {
        SETHROW_INVALID_OPR_IN("TakeOperand", kNodeExtractorPath);
    }
    const AENodeType type = parent->GetNodeType();
    // These four groups match the branches of ExtractRelationalExprFromTree one for one; a kind
    // added here needs a branch there, or it would be cast to AEQuery.
    if (!NodeExtractorIsUnaryHolder(type) && !NodeExtractorIsBinaryHolder(type) &&
        (AE_NT_SUB_QUERY != type) && (AE_NT_QUERY != type))
    {
        SETHROW_INVALID_ARG_IN(kNodeExtractorPath);
    }
}

// Replaces in_node, the operand of a holder of one relational operand, by in_node's own operand.
template <class HolderT, class OperandHolderT>
void NodeExtractorSpliceUnder(HolderT* in_parent, AEUnaryRelationalExpr* in_node)
{
    // The parent link alone is not enough: the slot must really hold in_node, or a different
    // subtree would be thrown away.
    if (in_parent->GetOperand() != in_node)
    {
        SETHROW_INVALID_OPR_IN("TakeOperand", kNodeExtractorPath);
    }
    // The operand has to leave in_node first, because spliced becomes the owner of in_node and
    // frees it on return.
    AutoPtr<AERelationalExpr> operand = in_node->TakeOperand();
    OperandHolderT spliced = in_parent->TakeOperand();
    // Converts to the pointer type the holder's slot takes: AEQuery holds an AEQueryOperation, the
    // other holders an AERelationalExpr.
    OperandHolderT moved(std::move(operand));
    in_parent->SetOperand(moved);
}

// The holder of in_and's condition slot, checked before anything moves.
void NodeExtractorCheckAndHolder(AEAnd* in_and)
{
    AENode* parent = in_and->GetParent();
    if (nullptr == parent)
    {
        SETHROW_INVALID_OPR_IN("ExtractAnd", kNodeExtractorPath);
    }
    // These five kinds are the ones ExtractAnd can write the remaining operand into; the two
    // switches have to be kept in step.
    switch (parent->GetNodeType())
    {
    case AE_NT_SELECT:
    case AE_NT_JOIN:
    case AE_NT_AND:
    case AE_NT_SEARCHED_DELETE:
    case AE_NT_SEARCHED_UPDATE:
        return;
    default:
        SETHROW_INVALID_OPR_IN("ExtractAnd", kNodeExtractorPath);
    }
}

} // namespace

AutoPtr<AEBooleanExpr> AENodeExtractor::ExtractFilterFromBooleanExpr(AEBooleanExpr* in_parent,
                                                                     AEBooleanExpr* in_filter)
{
    if ((nullptr == in_parent) || (nullptr == in_filter))
    {
        SETHROW_INVALID_ARG_IN(kNodeExtractorPath);
    }
    switch (in_parent->GetNodeType())
    {
    case AE_NT_AND:
    {
        AEAnd* andNode = static_cast<AEAnd*>(in_parent);
        // Example: a select with condition a AND b, from which a is taken. isLeft is true, a
        // leaves the AND, ExtractAnd moves b into the select's condition slot, and a is returned
        // without a parent.
        const bool isLeft = (andNode->GetLeftOperand() == in_filter);
        if (!isLeft && (andNode->GetRightOperand() != in_filter))
        {
            SETHROW_INVALID_ARG_IN(kNodeExtractorPath);
        }
        // Checked now because ExtractAnd repeats the check only after the filter has left the AND,
        // too late to refuse without damage.
        NodeExtractorCheckAndHolder(andNode);
        AutoPtr<AEBooleanExpr> filter = isLeft ? andNode->TakeLeftOperand() : andNode->TakeRightOperand();
        ExtractAnd(andNode, isLeft);
        // Detached: no link back into the tree (the AND it named is gone).
        filter->SetParent(nullptr);
        return filter;
    }
    // An operand of OR or NOT cannot be removed without changing the meaning of the whole
    // condition. The empty pointer tells the caller so, and the tree is untouched.
    case AE_NT_NOT:
    case AE_NT_OR:
        return AutoPtr<AEBooleanExpr>();
    default:
        SETHROW_INVALID_ARG_IN(kNodeExtractorPath);
    }
}

// Hands over the whole condition of the join or select, not one conjunct of it; single conjuncts
// go through ExtractFilterFromBooleanExpr.
AutoPtr<AEBooleanExpr> AENodeExtractor::ExtractFilterFromRelationalExpr(AERelationalExpr* in_expr)
{
    if (nullptr == in_expr)
    {
        SETHROW_INVALID_ARG_IN(kNodeExtractorPath);
    }
    switch (in_expr->GetNodeType())
    {
    case AE_NT_JOIN:
    {
        AEJoin* join = static_cast<AEJoin*>(in_expr);
        AutoPtr<AEBooleanExpr> condition = join->TakeJoinCond();
        // The join remains in the tree and keeps a condition node, TRUE, which filters nothing. It
        // is marked optimized like the conditions handled elsewhere.
        AutoPtr<AEBooleanExpr> none(new AEBooleanTrue());
        none->SetHasBeenOptimized(true);
        join->SetJoinCond(std::move(none));
        condition->SetParent(nullptr);
        return condition;
    }
    case AE_NT_SELECT:
    {
        AESelect* select = static_cast<AESelect*>(in_expr);
        if (nullptr == select->GetSelectCond())
        {
            SETHROW_INVALID_OPR_IN("TakeSelectCond", kNodeExtractorPath);
        }
        // The same test runs again inside ExtractRelationalExprFromTree, but by then the condition
        // would already have been taken.
        NodeExtractorCheckSplice(select);
        AutoPtr<AEBooleanExpr> condition = select->TakeSelectCond();
        AutoPtr<AEBooleanExpr> none(new AEBooleanTrue());
        none->SetHasBeenOptimized(true);
        select->SetSelectCond(std::move(none));
        // Frees the select, so neither select nor in_expr may be used below this call. The
        // condition was moved out beforehand and survives.
        ExtractRelationalExprFromTree(select);
        condition->SetParent(nullptr);
        return condition;
    }
    default:
        SETHROW_INVALID_ARG_IN(kNodeExtractorPath);
    }
}

void AENodeExtractor::ExtractRelationalExprFromTree(AEUnaryRelationalExpr* in_node)
{
    // Example: a project over a select over a table becomes a project over the table; the select
    // is freed and the pointer passed in is dead on return.
    NodeExtractorCheckSplice(in_node);
    AENode* parent = in_node->GetParent();
    const AENodeType type = parent->GetNodeType();
    if (NodeExtractorIsUnaryHolder(type))
    {
        ExtractFromUnaryRelExpr(parent->GetAsRelationalExpr()->GetAsUnaryRelationalExpr(), in_node);
    }
    else if (NodeExtractorIsBinaryHolder(type))
    {
        ExtractFromBinaryRelExpr(parent->GetAsRelationalExpr()->GetAsBinaryRelationalExpr(), in_node);
    }
    else if (AE_NT_SUB_QUERY == type)
    {
        NodeExtractorSpliceUnder<AESubQuery, AutoPtr<AERelationalExpr>>(static_cast<AESubQuery*>(parent),
                                                                        in_node);
    }
    else
    {
        // The check at the top admits no other kind, so the parent is an AEQuery here.
        NodeExtractorSpliceUnder<AEQuery, AutoPtr<AEQueryOperation>>(static_cast<AEQuery*>(parent), in_node);
    }
}

// The flag names the operand that survives, not the one removed: after taking the left filter the
// caller passes true.
void AENodeExtractor::ExtractAnd(AEAnd* in_and, bool in_isRightRemaining)
{
    if (nullptr == in_and)
    {
        SETHROW_INVALID_ARG_IN(kNodeExtractorPath);
    }
    if (nullptr == (in_isRightRemaining ? in_and->GetRightOperand() : in_and->GetLeftOperand()))
    {
        SETHROW_INVALID_OPR_IN(in_isRightRemaining ? "TakeRightOperand" : "TakeLeftOperand",
                               kNodeExtractorPath);
    }
    NodeExtractorCheckAndHolder(in_and);
    // Read while the AND is still in place, since the AND is freed in the branch that replaces it.
    AENode* parent = in_and->GetParent();
    AutoPtr<AEBooleanExpr> remaining =
        in_isRightRemaining ? in_and->TakeRightOperand() : in_and->TakeLeftOperand();
    // Each branch takes the AND out of its slot (freeing it at the end of the branch) and puts
    // the remaining operand there.
    switch (parent->GetNodeType())
    {
    case AE_NT_SELECT:
    {
        AESelect* select = static_cast<AESelect*>(parent);
        AutoPtr<AEBooleanExpr> old = select->TakeSelectCond();
        select->SetSelectCond(std::move(remaining));
        break;
    }
    case AE_NT_JOIN:
    {
        AEJoin* join = static_cast<AEJoin*>(parent);
        AutoPtr<AEBooleanExpr> old = join->TakeJoinCond();
        join->SetJoinCond(std::move(remaining));
        break;
    }
    case AE_NT_AND:
    {
        AEAnd* outer = static_cast<AEAnd*>(parent);
        // Example: in (a AND b) AND c, removing a leaves b in the inner AND. The inner AND is the
        // left operand of the outer one, so b takes that slot and the result is b AND c.
        if (outer->GetLeftOperand() == in_and)
        {
            AutoPtr<AEBooleanExpr> old = outer->TakeLeftOperand();
            outer->SetLeftOperand(remaining);
        }
        else
        {
            AutoPtr<AEBooleanExpr> old = outer->TakeRightOperand();
            outer->SetRightOperand(remaining);
        }
        break;
    }
    case AE_NT_SEARCHED_DELETE:
    {
        AESearchedDelete* statement = static_cast<AESearchedDelete*>(parent);
        // For a DELETE the condition sits in the right operand, for an UPDATE in the third.
        AutoPtr<AEBooleanExpr> old = statement->TakeRightOperand();
        statement->SetRightOperand(remaining);
        break;
    }
    // Only the searched UPDATE is left, as the holder check admitted five kinds and four are
    // handled above.
    default:
    {
        AESearchedUpdate* statement = static_cast<AESearchedUpdate*>(parent);
        AutoPtr<AEBooleanExpr> old = statement->TakeOperand3();
        statement->SetOperand3(remaining);
        break;
    }
    }
}

void AENodeExtractor::ExtractFromUnaryRelExpr(AEUnaryRelationalExpr* in_parent,
                                              AEUnaryRelationalExpr* in_node)
{
    if ((nullptr == in_parent) || (nullptr == in_node))
    {
        SETHROW_INVALID_ARG_IN(kNodeExtractorPath);
    }
    if (nullptr == in_node->GetOperand())
    {
        SETHROW_INVALID_OPR_IN("TakeOperand", kNodeExtractorPath);
    }
    NodeExtractorSpliceUnder<AEUnaryRelationalExpr, AutoPtr<AERelationalExpr>>(in_parent, in_node);
}

void AENodeExtractor::ExtractFromBinaryRelExpr(AEBinaryRelationalExpr* in_parent,
                                               AEUnaryRelationalExpr* in_node)
{
    if ((nullptr == in_parent) || (nullptr == in_node))
    {
        SETHROW_INVALID_ARG_IN(kNodeExtractorPath);
    }
    // Identity decides the side; an in_node found on neither side is refused before anything
    // moves.
    const bool isLeft = (in_parent->GetLeftOperand() == in_node);
    if (!isLeft && (in_parent->GetRightOperand() != in_node))
    {
        SETHROW_INVALID_OPR_IN("TakeRightOperand", kNodeExtractorPath);
    }
    if (nullptr == in_node->GetOperand())
    {
        SETHROW_INVALID_OPR_IN("TakeOperand", kNodeExtractorPath);
    }
    // Taken before in_node leaves its parent: spliced frees in_node at the end of the branch, and
    // the operand must not go with it.
    AutoPtr<AERelationalExpr> operand = in_node->TakeOperand();
    if (isLeft)
    {
        AutoPtr<AERelationalExpr> spliced = in_parent->TakeLeftOperand();
        in_parent->SetLeftOperand(operand);
    }
    else
    {
        AutoPtr<AERelationalExpr> spliced = in_parent->TakeRightOperand();
        in_parent->SetRightOperand(operand);
    }
}

} // namespace SQLEngine
} // namespace Varav
