#include "SQLEngine/AEBuilder/Value/AEValueExprOuterRefProcessor.h"

#include "SQLEngine/AEBuilder/AEQueryScope.h"
#include "SQLEngine/AEBuilder/Boolean/AEBooleanExprOuterRefProcessor.h"
#include "SQLEngine/AETree/AESemantics.h"
#include "SQLEngine/AETree/AEUtils.h"
#include "SQLEngine/AETree/Value/AEAdd.h"
#include "SQLEngine/AETree/Value/AEAggrFunction.h"
#include "SQLEngine/AETree/Value/AEColumn.h"
#include "SQLEngine/AETree/Value/AECountStarAggrFunction.h"
#include "SQLEngine/AETree/Value/AECustomAggregateFn.h"
#include "SQLEngine/AETree/Value/AECustomScalarFn.h"
#include "SQLEngine/AETree/Value/AEDivide.h"
#include "SQLEngine/AETree/Value/AEIntervalLiteral.h"
#include "SQLEngine/AETree/Value/AELiteral.h"
#include "SQLEngine/AETree/Value/AEMultiply.h"
#include "SQLEngine/AETree/Value/AENegate.h"
#include "SQLEngine/AETree/Value/AENull.h"
#include "SQLEngine/AETree/Value/AEParameter.h"
#include "SQLEngine/AETree/Value/AERename.h"
#include "SQLEngine/AETree/Value/AEScalarFn.h"
#include "SQLEngine/AETree/Value/AESearchedCase.h"
#include "SQLEngine/AETree/Value/AESearchedWhenClause.h"
#include "SQLEngine/AETree/Value/AESimpleCase.h"
#include "SQLEngine/AETree/Value/AESimpleWhenClause.h"
#include "SQLEngine/AETree/Value/AESubtract.h"
#include "SQLEngine/AETree/Value/AEValueList.h"
#include "SQLEngine/AETree/Value/AEValueSubQuery.h"
#include "SQLEngine/DSIExt/SESqlErrorException.h"
#include "SQLEngine/DSIExt/SEStackCheck.h"
#include "SQLEngine/DSIExt/SEThrow.h"

using namespace Varav::SQLEngine;
using Varav::Support::SharedPtr;
using Varav::Support::varav_wstring;

namespace
{
const char* const OUTER_REF_SOURCE = "AEBuilder/Value/AEValueExprOuterRefProcessor";

[[noreturn]] void OuterRefThrowNonGrouping(const varav_wstring& in_what)
{
    throw SESqlErrorException(SESqlError(SE_ERR_NON_GROUPING_COL_IN_SEL_LIST), {in_what});
}

// Whether the values of the scope are evaluated after its aggregation: its HAVING condition,
// or its select list when it aggregates.
bool OuterRefScopeIsAggregating(AEQueryScope* in_scope)
{
    const AEQSClauseType clause = in_scope->GetCurrentClause();
    return (AE_QS_CLAUSE_HAVING == clause) ||
           ((AE_QS_CLAUSE_SELECT_LIST == clause) && in_scope->HasAggregation());
}

// The operand of a unary node; a node without one is a tree of unexpected shape.
AEValueExpr* OuterRefOperandOf(AEUnaryValueExpr* in_node, const char* in_operation)
{
    AEValueExpr* operand = in_node->GetOperand();
    if (nullptr == operand)
    {
        SETHROW_INVALID_OPR_IN(in_operation, OUTER_REF_SOURCE);
    }
    return operand;
}
} // namespace

AEValueExprOuterRefProcessor::AEValueExprOuterRefProcessor(AEQueryScope* in_scope) : m_scope(in_scope)
{
    if (nullptr == m_scope)
    {
        SETHROW_INVALID_ARG_IN(OUTER_REF_SOURCE);
    }
}

AEValueExprOuterRefProcessor::~AEValueExprOuterRefProcessor() {}

SharedPtr<AEValueExpr> AEValueExprOuterRefProcessor::Process(AENode* in_node)
{
    if (nullptr == in_node)
    {
        SETHROW_INVALID_ARG_IN(OUTER_REF_SOURCE);
    }
    SECheckStackLeft();
    m_result.Clear();
    in_node->AcceptVisitor(*this);
    return m_result;
}

SharedPtr<AEValueExpr> AEValueExprOuterRefProcessor::Process(AEValueExpr* in_expr, AEQueryScope* in_scope)
{
    AEValueExprOuterRefProcessor processor(in_scope);
    return processor.Process(in_expr);
}

void AEValueExprOuterRefProcessor::Process(AEValueList* in_list, AEQueryScope* in_scope)
{
    if ((nullptr == in_list) || (0 == in_list->GetChildCount()))
    {
        SETHROW_INVALID_ARG_IN(OUTER_REF_SOURCE);
    }
    const uint32_t count = in_list->GetChildCount();
    AEValueExprOuterRefProcessor processor(in_scope);
    for (uint32_t i = 0; i < count; ++i)
    {
        SharedPtr<AEValueExpr> processed = processor.Process(in_list->GetElement(i));
        if (processed.Get() != in_list->GetElement(i))
        {
            in_list->ReplaceNode(i, processed);
        }
    }
}

bool AEValueExprOuterRefProcessor::CreateEquivalent(AEValueExpr* in_expr)
{
    AEQueryScope* scope = AESemantics::FindUniqueQueryScope(in_expr, false);
    if ((nullptr == scope) || (scope == m_scope) || !OuterRefScopeIsAggregating(scope))
    {
        return false;
    }
    m_result = scope->ProxyGroupingExpr(in_expr);
    return !m_result.IsNull();
}

void AEValueExprOuterRefProcessor::ProcessUnary(AEUnaryValueExpr* in_node)
{
    if (CreateEquivalent(in_node))
    {
        return;
    }
    AEValueExprOuterRefProcessor nested(m_scope);
    SharedPtr<AEValueExpr> processed = nested.Process(OuterRefOperandOf(in_node, "ProcessUnary"));
    SharedPtr<AEValueExpr> old = in_node->TakeOperand();
    in_node->SetOperand(processed);
    m_result = in_node;
}

void AEValueExprOuterRefProcessor::ProcessBinary(AEBinaryValueExpr* in_node)
{
    if (CreateEquivalent(in_node))
    {
        return;
    }
    AEValueExprOuterRefProcessor nested(m_scope);
    AEValueExpr* left = in_node->GetLeftOperand();
    if (nullptr == left)
    {
        SETHROW_INVALID_OPR_IN("ProcessBinary", OUTER_REF_SOURCE);
    }
    SharedPtr<AEValueExpr> processedLeft = nested.Process(left);
    SharedPtr<AEValueExpr> oldLeft = in_node->TakeLeftOperand();
    in_node->SetLeftOperand(processedLeft);

    AEValueExpr* right = in_node->GetRightOperand();
    if (nullptr == right)
    {
        SETHROW_INVALID_OPR_IN("ProcessBinary", OUTER_REF_SOURCE);
    }
    SharedPtr<AEValueExpr> processedRight = nested.Process(right);
    SharedPtr<AEValueExpr> oldRight = in_node->TakeRightOperand();
    in_node->SetRightOperand(processedRight);
    m_result = in_node;
}

void AEValueExprOuterRefProcessor::ProcessAggregate(AEValueExpr* in_aggregate, AEValueExpr* in_argument)
{
    AEQueryScope* scope = AESemantics::FindUniqueQueryScope(in_argument, true);
    if ((nullptr != scope) && (scope != m_scope))
    {
        // The aggregate is computed by the enclosing query that owns its argument.
        m_result = scope->AddAggrFunction(SharedPtr<AEValueExpr>(in_aggregate));
        return;
    }
    m_result = in_aggregate;
}

void AEValueExprOuterRefProcessor::VisitAdd(AEAdd* in_node)
{
    ProcessBinary(in_node);
}
void AEValueExprOuterRefProcessor::VisitSubtract(AESubtract* in_node)
{
    ProcessBinary(in_node);
}
void AEValueExprOuterRefProcessor::VisitMultiply(AEMultiply* in_node)
{
    ProcessBinary(in_node);
}
void AEValueExprOuterRefProcessor::VisitDivide(AEDivide* in_node)
{
    ProcessBinary(in_node);
}
void AEValueExprOuterRefProcessor::VisitNegate(AENegate* in_node)
{
    ProcessUnary(in_node);
}

void AEValueExprOuterRefProcessor::VisitAggrFunction(AEAggrFunction* in_node)
{
    ProcessAggregate(in_node, OuterRefOperandOf(in_node, "VisitAggrFunction"));
}

void AEValueExprOuterRefProcessor::VisitCustomAggregateFn(AECustomAggregateFn* in_node)
{
    ProcessAggregate(in_node, OuterRefOperandOf(in_node, "VisitCustomAggregateFn"));
}

void AEValueExprOuterRefProcessor::VisitCountStarAggrFunction(AECountStarAggrFunction* in_node)
{
    m_result = in_node;
}

void AEValueExprOuterRefProcessor::VisitColumn(AEColumn* in_node)
{
    m_result = in_node;
    AEQueryScope* scope = in_node->GetQueryScopeResolved();
    if ((nullptr == scope) || (scope == m_scope))
    {
        return;
    }
    const AEQSClauseType clause = scope->GetCurrentClause();
    if (OuterRefScopeIsAggregating(scope))
    {
        m_result = scope->ProxyGroupingExpr(in_node);
        if (m_result.IsNull())
        {
            OuterRefThrowNonGrouping(AEUtils::GetQColString(in_node));
        }
        return;
    }
    if (AE_QS_CLAUSE_SELECT_LIST == clause)
    {
        scope->RegisterSelListSubQueryColRef(in_node);
    }
}

void AEValueExprOuterRefProcessor::VisitLiteral(AELiteral* in_node)
{
    m_result = in_node;
}
void AEValueExprOuterRefProcessor::VisitIntervalLiteral(AEIntervalLiteral* in_node)
{
    m_result = in_node;
}
void AEValueExprOuterRefProcessor::VisitNull(AENull* in_node)
{
    m_result = in_node;
}
void AEValueExprOuterRefProcessor::VisitValueSubQuery(AEValueSubQuery* in_node)
{
    m_result = in_node;
}
void AEValueExprOuterRefProcessor::VisitParameter(AEParameter* in_node)
{
    m_result = in_node;
}

void AEValueExprOuterRefProcessor::VisitRename(AERename* in_node)
{
    AEValueExprOuterRefProcessor nested(m_scope);
    SharedPtr<AEValueExpr> processed = nested.Process(OuterRefOperandOf(in_node, "VisitRename"));
    SharedPtr<AEValueExpr> old = in_node->TakeOperand();
    in_node->SetOperand(processed);
    m_result = in_node;
}

void AEValueExprOuterRefProcessor::VisitScalarFn(AEScalarFn* in_node)
{
    if (CreateEquivalent(in_node))
    {
        return;
    }
    if (in_node->HasArguments() && (0 < in_node->GetArguments()->GetChildCount()))
    {
        Process(in_node->GetArguments(), m_scope);
    }
    m_result = in_node;
}

void AEValueExprOuterRefProcessor::VisitCustomScalarFn(AECustomScalarFn* in_node)
{
    if (CreateEquivalent(in_node))
    {
        return;
    }
    if (in_node->HasArguments() && (0 < in_node->GetArguments()->GetChildCount()))
    {
        Process(in_node->GetArguments(), m_scope);
    }
    m_result = in_node;
}

void AEValueExprOuterRefProcessor::VisitSimpleCase(AESimpleCase* in_node)
{
    if (CreateEquivalent(in_node))
    {
        return;
    }
    AEValueExprOuterRefProcessor nested(m_scope);
    SharedPtr<AEValueExpr> operand = nested.Process(in_node->GetCaseOperand());
    SharedPtr<AEValueExpr> oldOperand = in_node->TakeCaseOperand();
    in_node->SetCaseOperand(operand);
    Process(in_node->GetWhenClauseList(), m_scope);
    if (in_node->HasElseClause())
    {
        SharedPtr<AEValueExpr> elseValue = nested.Process(in_node->GetElseClause());
        SharedPtr<AEValueExpr> oldElse = in_node->TakeElseClause();
        in_node->SetElseClause(elseValue);
    }
    m_result = in_node;
}

void AEValueExprOuterRefProcessor::VisitSearchedCase(AESearchedCase* in_node)
{
    if (CreateEquivalent(in_node))
    {
        return;
    }
    Process(in_node->GetWhenClauseList(), m_scope);
    if (in_node->HasElseClause())
    {
        AEValueExprOuterRefProcessor nested(m_scope);
        SharedPtr<AEValueExpr> elseValue = nested.Process(in_node->GetElseClause());
        SharedPtr<AEValueExpr> oldElse = in_node->TakeElseClause();
        in_node->SetElseClause(elseValue);
    }
    m_result = in_node;
}

void AEValueExprOuterRefProcessor::VisitSimpleWhenClause(AESimpleWhenClause* in_node)
{
    if (CreateEquivalent(in_node))
    {
        return;
    }
    AEValueExprOuterRefProcessor nested(m_scope);
    SharedPtr<AEValueExpr> whenValue = nested.Process(in_node->GetWhenValue());
    SharedPtr<AEValueExpr> oldWhen = in_node->TakeLeftOperand();
    in_node->SetLeftOperand(whenValue);
    SharedPtr<AEValueExpr> result = nested.Process(in_node->GetResult());
    SharedPtr<AEValueExpr> oldResult = in_node->TakeRightOperand();
    in_node->SetRightOperand(result);
    m_result = in_node;
}

void AEValueExprOuterRefProcessor::VisitSearchedWhenClause(AESearchedWhenClause* in_node)
{
    if (CreateEquivalent(in_node))
    {
        return;
    }
    AEBooleanExprOuterRefProcessor::Process(in_node->GetCondition(), m_scope);
    AEValueExprOuterRefProcessor nested(m_scope);
    SharedPtr<AEValueExpr> result = nested.Process(in_node->GetResult());
    SharedPtr<AEValueExpr> oldResult = in_node->TakeRightOperand();
    in_node->SetRightOperand(result);
    m_result = in_node;
}

void AEValueExprOuterRefProcessor::DefaultVisit(AENode* in_node)
{
    OuterRefThrowNonGrouping(in_node->GetLogString());
}
