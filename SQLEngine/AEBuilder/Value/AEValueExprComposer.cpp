#include "SQLEngine/AEBuilder/Value/AEValueExprComposer.h"

#include "SQLEngine/AEBuilder/AEInvalidAetException.h"
#include "SQLEngine/AEBuilder/AEQueryScope.h"
#include "SQLEngine/AEBuilder/Boolean/AEBooleanExprProcessor.h"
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
#include "SQLEngine/AETree/Value/AEProxyColumn.h"
#include "SQLEngine/AETree/Value/AERename.h"
#include "SQLEngine/AETree/Value/AEScalarFn.h"
#include "SQLEngine/AETree/Value/AESearchedCase.h"
#include "SQLEngine/AETree/Value/AESearchedWhenClause.h"
#include "SQLEngine/AETree/Value/AESimpleCase.h"
#include "SQLEngine/AETree/Value/AESimpleWhenClause.h"
#include "SQLEngine/AETree/Value/AESubtract.h"
#include "SQLEngine/AETree/Value/AEValueList.h"
#include "SQLEngine/AETree/Value/AEValueSubQuery.h"
#include "SQLEngine/DSIExt/SELogicErrorException.h"
#include "SQLEngine/DSIExt/SESqlErrorException.h"
#include "SQLEngine/DSIExt/SEStackCheck.h"
#include "SQLEngine/DSIExt/SEThrow.h"

using namespace Varav::SQLEngine;
using Varav::Support::AutoPtr;
using Varav::Support::SharedPtr;
using Varav::Support::varav_wstring;

namespace
{
const char* const COMPOSER_SOURCE = "AEBuilder/Value/AEValueExprComposer";

[[noreturn]] void ComposerThrowNonGrouping(const varav_wstring& in_what)
{
    throw SESqlErrorException(SESqlError(SE_ERR_NON_GROUPING_COL_IN_SEL_LIST), {in_what});
}

// The operand of a unary node; a node without one is a tree of unexpected shape.
AEValueExpr* ComposerOperandOf(AEUnaryValueExpr* in_node, const char* in_operation)
{
    AEValueExpr* operand = in_node->GetOperand();
    if (nullptr == operand)
    {
        SETHROW_INVALID_OPR_IN(in_operation, COMPOSER_SOURCE);
    }
    return operand;
}
} // namespace

AEValueExprComposer::AEValueExprComposer(AEQueryScope* in_scope) : m_scope(in_scope)
{
    if (nullptr == m_scope)
    {
        SETHROW_INVALID_ARG_IN(COMPOSER_SOURCE);
    }
}

AEValueExprComposer::~AEValueExprComposer() {}

SharedPtr<AEValueExpr> AEValueExprComposer::Compose(AENode* in_node)
{
    if (nullptr == in_node)
    {
        SETHROW_INVALID_ARG_IN(COMPOSER_SOURCE);
    }
    // A select item nests as deep as the statement text allows.
    SECheckStackLeft();
    m_result.Clear();
    in_node->AcceptVisitor(*this);
    return m_result;
}

SharedPtr<AEValueExpr> AEValueExprComposer::Compose(AEValueExpr* in_expr, AEQueryScope* in_scope)
{
    AEValueExprComposer composer(in_scope);
    return composer.Compose(in_expr);
}

void AEValueExprComposer::Compose(AEValueList* in_list, AEQueryScope* in_scope)
{
    if ((nullptr == in_list) || (0 == in_list->GetChildCount()))
    {
        SETHROW_INVALID_ARG_IN(COMPOSER_SOURCE);
    }
    const uint32_t count = in_list->GetChildCount();
    AEValueExprComposer composer(in_scope);
    for (uint32_t i = 0; i < count; ++i)
    {
        SharedPtr<AEValueExpr> composed = composer.Compose(in_list->GetElement(i));
        if (composed.Get() != in_list->GetElement(i))
        {
            in_list->ReplaceNode(i, composed);
        }
    }
}

bool AEValueExprComposer::CreateEquivalent(AEValueExpr* in_expr)
{
    AEQueryScope* scope = AESemantics::FindUniqueQueryScope(in_expr, false);
    if ((nullptr == scope) || (scope != m_scope))
    {
        return false;
    }
    m_result = m_scope->ProxyGroupingExpr(in_expr);
    return !m_result.IsNull();
}

void AEValueExprComposer::ComposeUnary(AEUnaryValueExpr* in_node)
{
    if (CreateEquivalent(in_node))
    {
        return;
    }
    AEValueExprComposer nested(m_scope);
    SharedPtr<AEValueExpr> composed = nested.Compose(ComposerOperandOf(in_node, "ComposeUnary"));
    SharedPtr<AEValueExpr> old = in_node->TakeOperand();
    in_node->SetOperand(composed);
    m_result = in_node;
}

void AEValueExprComposer::ComposeBinary(AEBinaryValueExpr* in_node)
{
    if (CreateEquivalent(in_node))
    {
        return;
    }
    AEValueExprComposer nested(m_scope);
    AEValueExpr* left = in_node->GetLeftOperand();
    if (nullptr == left)
    {
        SETHROW_INVALID_OPR_IN("ComposeBinary", COMPOSER_SOURCE);
    }
    SharedPtr<AEValueExpr> composedLeft = nested.Compose(left);
    SharedPtr<AEValueExpr> oldLeft = in_node->TakeLeftOperand();
    in_node->SetLeftOperand(composedLeft);

    AEValueExpr* right = in_node->GetRightOperand();
    if (nullptr == right)
    {
        SETHROW_INVALID_OPR_IN("ComposeBinary", COMPOSER_SOURCE);
    }
    SharedPtr<AEValueExpr> composedRight = nested.Compose(right);
    SharedPtr<AEValueExpr> oldRight = in_node->TakeRightOperand();
    in_node->SetRightOperand(composedRight);
    m_result = in_node;
}

void AEValueExprComposer::ComposeAggregate(AEValueExpr* in_aggregate)
{
    AEQueryScope* scope = AESemantics::FindUniqueQueryScope(in_aggregate, true);
    if ((nullptr != scope) && (scope != m_scope))
    {
        throw SELogicErrorException(SE_EK_LOGIC_ERROR, AEPlaceParams(COMPOSER_SOURCE, __LINE__));
    }
    m_result = m_scope->AddAggrFunction(SharedPtr<AEValueExpr>(in_aggregate));
}

void AEValueExprComposer::VisitAdd(AEAdd* in_node)
{
    ComposeBinary(in_node);
}
void AEValueExprComposer::VisitSubtract(AESubtract* in_node)
{
    ComposeBinary(in_node);
}
void AEValueExprComposer::VisitMultiply(AEMultiply* in_node)
{
    ComposeBinary(in_node);
}
void AEValueExprComposer::VisitDivide(AEDivide* in_node)
{
    ComposeBinary(in_node);
}
void AEValueExprComposer::VisitNegate(AENegate* in_node)
{
    ComposeUnary(in_node);
}

void AEValueExprComposer::VisitAggrFunction(AEAggrFunction* in_node)
{
    ComposeAggregate(in_node);
}
void AEValueExprComposer::VisitCustomAggregateFn(AECustomAggregateFn* in_node)
{
    ComposeAggregate(in_node);
}

void AEValueExprComposer::VisitCountStarAggrFunction(AECountStarAggrFunction* in_node)
{
    m_result = m_scope->AddAggrFunction(SharedPtr<AEValueExpr>(in_node));
}

void AEValueExprComposer::VisitColumn(AEColumn* in_node)
{
    if (in_node->IsOuterRef())
    {
        m_result = in_node;
        return;
    }
    if (!CreateEquivalent(in_node))
    {
        ComposerThrowNonGrouping(AEUtils::GetQColString(in_node));
    }
}

void AEValueExprComposer::VisitLiteral(AELiteral* in_node)
{
    m_result = in_node;
}
void AEValueExprComposer::VisitIntervalLiteral(AEIntervalLiteral* in_node)
{
    m_result = in_node;
}
void AEValueExprComposer::VisitNull(AENull* in_node)
{
    m_result = in_node;
}
void AEValueExprComposer::VisitValueSubQuery(AEValueSubQuery* in_node)
{
    m_result = in_node;
}
void AEValueExprComposer::VisitProxyColumn(AEProxyColumn* in_node)
{
    m_result = in_node;
}

void AEValueExprComposer::VisitRename(AERename* in_node)
{
    AEValueExprComposer nested(m_scope);
    SharedPtr<AEValueExpr> composed = nested.Compose(ComposerOperandOf(in_node, "VisitRename"));
    SharedPtr<AEValueExpr> old = in_node->TakeOperand();
    in_node->SetOperand(composed);
    m_result = in_node;
}

void AEValueExprComposer::VisitScalarFn(AEScalarFn* in_node)
{
    if (CreateEquivalent(in_node))
    {
        return;
    }
    if (in_node->HasArguments() && (0 < in_node->GetArguments()->GetChildCount()))
    {
        Compose(in_node->GetArguments(), m_scope);
    }
    m_result = in_node;
}

void AEValueExprComposer::VisitCustomScalarFn(AECustomScalarFn* in_node)
{
    if (CreateEquivalent(in_node))
    {
        return;
    }
    if (in_node->HasArguments() && (0 < in_node->GetArguments()->GetChildCount()))
    {
        Compose(in_node->GetArguments(), m_scope);
    }
    m_result = in_node;
}

void AEValueExprComposer::VisitSimpleCase(AESimpleCase* in_node)
{
    if (CreateEquivalent(in_node))
    {
        return;
    }
    AEValueExprComposer nested(m_scope);
    SharedPtr<AEValueExpr> operand = nested.Compose(in_node->GetCaseOperand());
    SharedPtr<AEValueExpr> oldOperand = in_node->TakeCaseOperand();
    in_node->SetCaseOperand(operand);
    Compose(in_node->GetWhenClauseList(), m_scope);
    if (in_node->HasElseClause())
    {
        SharedPtr<AEValueExpr> elseValue = nested.Compose(in_node->GetElseClause());
        SharedPtr<AEValueExpr> oldElse = in_node->TakeElseClause();
        in_node->SetElseClause(elseValue);
    }
    m_result = in_node;
}

void AEValueExprComposer::VisitSearchedCase(AESearchedCase* in_node)
{
    if (CreateEquivalent(in_node))
    {
        return;
    }
    Compose(in_node->GetWhenClauseList(), m_scope);
    if (in_node->HasElseClause())
    {
        AEValueExprComposer nested(m_scope);
        SharedPtr<AEValueExpr> elseValue = nested.Compose(in_node->GetElseClause());
        SharedPtr<AEValueExpr> oldElse = in_node->TakeElseClause();
        in_node->SetElseClause(elseValue);
    }
    m_result = in_node;
}

void AEValueExprComposer::VisitSimpleWhenClause(AESimpleWhenClause* in_node)
{
    if (CreateEquivalent(in_node))
    {
        return;
    }
    AEValueExprComposer nested(m_scope);
    SharedPtr<AEValueExpr> whenValue = nested.Compose(in_node->GetWhenValue());
    SharedPtr<AEValueExpr> oldWhen = in_node->TakeLeftOperand();
    in_node->SetLeftOperand(whenValue);
    SharedPtr<AEValueExpr> result = nested.Compose(in_node->GetResult());
    SharedPtr<AEValueExpr> oldResult = in_node->TakeRightOperand();
    in_node->SetRightOperand(result);
    m_result = in_node;
}

void AEValueExprComposer::VisitSearchedWhenClause(AESearchedWhenClause* in_node)
{
    if (CreateEquivalent(in_node))
    {
        return;
    }
    AEBooleanExprProcessor::Process(in_node->GetCondition(), m_scope);
    AEValueExprComposer nested(m_scope);
    SharedPtr<AEValueExpr> result = nested.Compose(in_node->GetResult());
    SharedPtr<AEValueExpr> oldResult = in_node->TakeRightOperand();
    in_node->SetRightOperand(result);
    m_result = in_node;
}

void AEValueExprComposer::DefaultVisit(AENode* in_node)
{
    ComposerThrowNonGrouping(in_node->GetLogString());
}
