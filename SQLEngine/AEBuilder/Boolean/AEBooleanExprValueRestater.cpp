/*
 * Walks a condition tree and has the values at its leaves restated, leaving what restating means
 * to the derived class. AND, OR and NOT only pass the walk on to their operands, while predicates
 * give their operands to ProcessValueList or ProcessValue. Value lists are worked on in place, but
 * the single values of LIKE come back as new pointers and are put back into the predicate. Kinds
 * of node without a visit method here end in RefuseNode.
 */
#include "SQLEngine/AEBuilder/Boolean/AEBooleanExprValueRestater.h"

#include "SQLEngine/AETree/Boolean/AEAnd.h"
#include "SQLEngine/AETree/Boolean/AEComparison.h"
#include "SQLEngine/AETree/Boolean/AEExistsPredicate.h"
#include "SQLEngine/AETree/Boolean/AEInPredicate.h"
#include "SQLEngine/AETree/Boolean/AELikePredicate.h"
#include "SQLEngine/AETree/Boolean/AENot.h"
#include "SQLEngine/AETree/Boolean/AENullPredicate.h"
#include "SQLEngine/AETree/Boolean/AEOr.h"
#include "SQLEngine/AETree/Boolean/AEQuantifiedComparison.h"
#include "SQLEngine/AETree/Value/AEValueList.h"
#include "SQLEngine/DSIExt/SEStackCheck.h"

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

AEBooleanExprValueRestater::AEBooleanExprValueRestater() {}

AEBooleanExprValueRestater::~AEBooleanExprValueRestater() {}

// Every step down the tree must go through this method and not call AcceptVisitor directly, or the
// stack check would be skipped for that level.
void AEBooleanExprValueRestater::Process(AENode* in_node)
{
    // Conditions nest through this walk: refuse one nested deeper than the stack allows.
    SECheckStackLeft();
    in_node->AcceptVisitor(*this);
}

void AEBooleanExprValueRestater::VisitAnd(AEAnd* in_node)
{
    ProcessBinary(in_node);
}

void AEBooleanExprValueRestater::VisitComparison(AEComparison* in_node)
{
    ProcessValueList(in_node->GetLeftOperand());
    ProcessValueList(in_node->GetRightOperand());
}

void AEBooleanExprValueRestater::VisitExistsPredicate(AEExistsPredicate*)
{
    // The sub-query's own conditions were processed in its own scope.
}

void AEBooleanExprValueRestater::VisitInPredicate(AEInPredicate* in_node)
{
    ProcessValueList(in_node->GetLeftOperand());
    AENode* right = in_node->GetRightOperand();
    // The right side is either a list of values or a sub-query. Only a list belongs to this scope,
    // so a sub-query is left as it is.
    if (AE_NT_VALUE_LIST == right->GetNodeType())
    {
        ProcessValueList(right->GetAsValueList());
    }
}

void AEBooleanExprValueRestater::VisitLikePredicate(AELikePredicate* in_node)
{
    // Each operand is restated while it is still in place and swapped only then, so a refusal
    // leaves the predicate whole.
    SharedPtr<AEValueExpr> matchExpr = ProcessValue(in_node->GetLeftOperand());
    // The old operand is taken out to make room for the new one. If the pattern is refused later,
    // the predicate holds the restated match value and the old pattern, so no operand is missing.
    in_node->TakeLeftOperand();
    in_node->SetLeftOperand(matchExpr);
    SharedPtr<AEValueExpr> pattern = ProcessValue(in_node->GetRightOperand());
    in_node->TakeRightOperand();
    in_node->SetRightOperand(pattern);
    // The escape character is optional, and without this check there would be no value to restate.
    if (in_node->HasEscapeCharacter())
    {
        SharedPtr<AEValueExpr> escape = ProcessValue(in_node->GetEscapeCharacter());
        in_node->TakeEscapeCharacter();
        in_node->SetEscapeCharacter(escape);
    }
}

void AEBooleanExprValueRestater::VisitNot(AENot* in_node)
{
    Process(in_node->GetOperand());
}

void AEBooleanExprValueRestater::VisitNullPredicate(AENullPredicate* in_node)
{
    ProcessValueList(in_node->GetOperand());
}

void AEBooleanExprValueRestater::VisitOr(AEOr* in_node)
{
    ProcessBinary(in_node);
}

// Only the left side is restated; the right operand is not visited.
void AEBooleanExprValueRestater::VisitQuantifiedComparison(AEQuantifiedComparison* in_node)
{
    ProcessValueList(in_node->GetLeftOperand());
}

void AEBooleanExprValueRestater::DefaultVisit(AENode* in_node)
{
    RefuseNode(in_node);
}

// The left operand is finished before the right one starts, so when both would be refused the
// error comes from the left.
void AEBooleanExprValueRestater::ProcessBinary(AEBinaryBooleanExpr* in_node)
{
    Process(in_node->GetLeftOperand());
    Process(in_node->GetRightOperand());
}

} // namespace SQLEngine
} // namespace Varav
