#include "SQLEngine/AEBuilder/Boolean/AEBooleanExprProcessor.h"

#include "SQLEngine/AEBuilder/Value/AEValueExprComposer.h"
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
#include "SQLEngine/DSIExt/SEThrow.h"

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

void AEBooleanExprProcessor::Process(AEBooleanExpr* in_expr, AEQueryScope* in_scope)
{
    AEBooleanExprProcessor processor(in_scope);
    processor.Process(in_expr);
}

AEBooleanExprProcessor::AEBooleanExprProcessor(AEQueryScope* in_scope) : m_queryScope(in_scope) {}

AEBooleanExprProcessor::~AEBooleanExprProcessor() {}

void AEBooleanExprProcessor::Process(AENode* in_node)
{
    // Conditions nest through this walk: refuse one nested deeper than the stack allows.
    SECheckStackLeft();
    in_node->AcceptVisitor(*this);
}

void AEBooleanExprProcessor::VisitAnd(AEAnd* in_node)
{
    ProcessBinary(in_node);
}

void AEBooleanExprProcessor::VisitComparison(AEComparison* in_node)
{
    ProcessValueList(in_node->GetLeftOperand());
    ProcessValueList(in_node->GetRightOperand());
}

void AEBooleanExprProcessor::VisitExistsPredicate(AEExistsPredicate*)
{
    // The sub-query's own conditions were processed in its own scope.
}

void AEBooleanExprProcessor::VisitInPredicate(AEInPredicate* in_node)
{
    ProcessValueList(in_node->GetLeftOperand());
    AENode* right = in_node->GetRightOperand();
    if (AE_NT_VALUE_LIST == right->GetNodeType())
    {
        ProcessValueList(right->GetAsValueList());
    }
}

void AEBooleanExprProcessor::VisitLikePredicate(AELikePredicate* in_node)
{
    // Each operand is restated while it is still in place and swapped only then, so a refusal
    // leaves the predicate whole.
    SharedPtr<AEValueExpr> matchExpr = ProcessValue(in_node->GetLeftOperand());
    in_node->TakeLeftOperand();
    in_node->SetLeftOperand(matchExpr);
    SharedPtr<AEValueExpr> pattern = ProcessValue(in_node->GetRightOperand());
    in_node->TakeRightOperand();
    in_node->SetRightOperand(pattern);
    if (in_node->HasEscapeCharacter())
    {
        SharedPtr<AEValueExpr> escape = ProcessValue(in_node->GetEscapeCharacter());
        in_node->TakeEscapeCharacter();
        in_node->SetEscapeCharacter(escape);
    }
}

void AEBooleanExprProcessor::VisitNot(AENot* in_node)
{
    Process(in_node->GetOperand());
}

void AEBooleanExprProcessor::VisitNullPredicate(AENullPredicate* in_node)
{
    ProcessValueList(in_node->GetOperand());
}

void AEBooleanExprProcessor::VisitOr(AEOr* in_node)
{
    ProcessBinary(in_node);
}

void AEBooleanExprProcessor::VisitQuantifiedComparison(AEQuantifiedComparison* in_node)
{
    ProcessValueList(in_node->GetLeftOperand());
}

void AEBooleanExprProcessor::DefaultVisit(AENode* in_node)
{
    (void)in_node;
    SETHROW_INVALID_OPR_IN("DefaultVisit", "AEBuilder/Boolean/AEBooleanExprProcessor");
}

void AEBooleanExprProcessor::ProcessBinary(AEBinaryBooleanExpr* in_node)
{
    Process(in_node->GetLeftOperand());
    Process(in_node->GetRightOperand());
}

void AEBooleanExprProcessor::ProcessValueList(AEValueList* in_list)
{
    AEValueExprComposer::Compose(in_list, m_queryScope);
}

SharedPtr<AEValueExpr> AEBooleanExprProcessor::ProcessValue(AEValueExpr* in_expr)
{
    return AEValueExprComposer::Compose(in_expr, m_queryScope);
}

} // namespace SQLEngine
} // namespace Varav
