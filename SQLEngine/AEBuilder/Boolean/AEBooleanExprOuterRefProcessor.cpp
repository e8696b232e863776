#include "SQLEngine/AEBuilder/Boolean/AEBooleanExprOuterRefProcessor.h"

#include "SQLEngine/AEBuilder/Value/AEValueExprOuterRefProcessor.h"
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
#include "SQLEngine/DSIExt/SESqlErrorException.h"

#include <vector>

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

void AEBooleanExprOuterRefProcessor::Process(AEBooleanExpr* in_expr, AEQueryScope* in_scope)
{
    AEBooleanExprOuterRefProcessor processor(in_scope);
    processor.Process(in_expr);
}

AEBooleanExprOuterRefProcessor::AEBooleanExprOuterRefProcessor(AEQueryScope* in_scope)
    : m_queryScope(in_scope)
{
}

AEBooleanExprOuterRefProcessor::~AEBooleanExprOuterRefProcessor() {}

void AEBooleanExprOuterRefProcessor::Process(AENode* in_node)
{
    // Conditions nest through this walk: refuse one nested deeper than the stack allows.
    SECheckStackLeft();
    in_node->AcceptVisitor(*this);
}

void AEBooleanExprOuterRefProcessor::VisitAnd(AEAnd* in_node)
{
    ProcessBinary(in_node);
}

void AEBooleanExprOuterRefProcessor::VisitComparison(AEComparison* in_node)
{
    ProcessValueList(in_node->GetLeftOperand());
    ProcessValueList(in_node->GetRightOperand());
}

void AEBooleanExprOuterRefProcessor::VisitExistsPredicate(AEExistsPredicate*)
{
    // The sub-query's own conditions were processed in its own scope.
}

void AEBooleanExprOuterRefProcessor::VisitInPredicate(AEInPredicate* in_node)
{
    ProcessValueList(in_node->GetLeftOperand());
    AENode* right = in_node->GetRightOperand();
    if (AE_NT_VALUE_LIST == right->GetNodeType())
    {
        ProcessValueList(right->GetAsValueList());
    }
}

void AEBooleanExprOuterRefProcessor::VisitLikePredicate(AELikePredicate* in_node)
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

void AEBooleanExprOuterRefProcessor::VisitNot(AENot* in_node)
{
    Process(in_node->GetOperand());
}

void AEBooleanExprOuterRefProcessor::VisitNullPredicate(AENullPredicate* in_node)
{
    ProcessValueList(in_node->GetOperand());
}

void AEBooleanExprOuterRefProcessor::VisitOr(AEOr* in_node)
{
    ProcessBinary(in_node);
}

void AEBooleanExprOuterRefProcessor::VisitQuantifiedComparison(AEQuantifiedComparison* in_node)
{
    ProcessValueList(in_node->GetLeftOperand());
}

void AEBooleanExprOuterRefProcessor::DefaultVisit(AENode* in_node)
{
    throw SESqlErrorException(SESqlError(SE_ERR_NON_GROUPING_COL_IN_SEL_LIST),
                              std::vector<varav_wstring>{in_node->GetLogString()});
}

void AEBooleanExprOuterRefProcessor::ProcessBinary(AEBinaryBooleanExpr* in_node)
{
    Process(in_node->GetLeftOperand());
    Process(in_node->GetRightOperand());
}

void AEBooleanExprOuterRefProcessor::ProcessValueList(AEValueList* in_list)
{
    AEValueExprOuterRefProcessor::Process(in_list, m_queryScope);
}

SharedPtr<AEValueExpr> AEBooleanExprOuterRefProcessor::ProcessValue(AEValueExpr* in_expr)
{
    return AEValueExprOuterRefProcessor::Process(in_expr, m_queryScope);
}

} // namespace SQLEngine
} // namespace Varav
