/*
 * Walks a value expression tree and rebuilds it in place, letting a derived class substitute an
 * equivalent for any composite node it recognises. Restate dispatches to a visit method, which
 * leaves its answer in m_result; the parent's visit then stores that answer in the operand slot it
 * came from. Composite nodes ask CreateEquivalent first and descend only when it declines. Since
 * nested calls overwrite m_result, a visit method has to set it after its last Restate call. The
 * caller must use the returned pointer, because the root itself may have been replaced.
 */
#include "SQLEngine/AEBuilder/Value/AEValueExprRestater.h"

#include "SQLEngine/AETree/Boolean/AEComparison.h"
#include "SQLEngine/AETree/Value/AEAdd.h"
#include "SQLEngine/AETree/Value/AECoalesce.h"
#include "SQLEngine/AETree/Value/AECustomScalarFn.h"
#include "SQLEngine/AETree/Value/AEDivide.h"
#include "SQLEngine/AETree/Value/AEIntervalLiteral.h"
#include "SQLEngine/AETree/Value/AELiteral.h"
#include "SQLEngine/AETree/Value/AEMultiply.h"
#include "SQLEngine/AETree/Value/AENegate.h"
#include "SQLEngine/AETree/Value/AENull.h"
#include "SQLEngine/AETree/Value/AENullIf.h"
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

AEValueExprRestater::AEValueExprRestater(AEQueryScope* in_scope, const char* in_source)
    : m_scope(in_scope), m_source(in_source)
{
    // Refused here once, so that the visit methods and derived classes can use m_scope without
    // testing it.
    if (nullptr == m_scope)
    {
        SETHROW_INVALID_ARG_IN(m_source);
    }
}

AEValueExprRestater::~AEValueExprRestater() {}

SharedPtr<AEValueExpr> AEValueExprRestater::Restate(AENode* in_node)
{
    if (nullptr == in_node)
    {
        SETHROW_INVALID_ARG_IN(m_source);
    }
    // A value nests as deep as the statement text allows.
    SECheckStackLeft();
    // Cleared so that a visit which sets nothing yields a null pointer and not the answer of the
    // node visited before.
    m_result.Clear();
    in_node->AcceptVisitor(*this);
    return m_result;
}

void AEValueExprRestater::RestateList(AEValueList* in_list)
{
    // An empty list is an error here, so a CASE must have at least one WHEN clause and COALESCE at
    // least one argument. Callers for which an empty list is legal have to test for it first, as
    // RestateFunction does.
    if ((nullptr == in_list) || (0 == in_list->GetChildCount()))
    {
        SETHROW_INVALID_ARG_IN(m_source);
    }
    const uint32_t count = in_list->GetChildCount();
    for (uint32_t i = 0; i < count; ++i)
    {
        SharedPtr<AEValueExpr> restated = Restate(in_list->GetElement(i));
        // Compared by identity: a node restated in place comes back as the same pointer and its
        // list entry is left alone. Replacement is one for one, so the count read before the loop
        // stays valid.
        if (restated.Get() != in_list->GetElement(i))
        {
            in_list->ReplaceNode(i, restated);
        }
    }
}

AEValueExpr* AEValueExprRestater::OperandOf(AEUnaryValueExpr* in_node, const char* in_operation)
{
    AEValueExpr* operand = in_node->GetOperand();
    if (nullptr == operand)
    {
        SETHROW_INVALID_OPR_IN(in_operation, m_source);
    }
    return operand;
}

void AEValueExprRestater::ThrowNonGrouping(const varav_wstring& in_what)
{
    throw SESqlErrorException(SESqlError(SE_ERR_NON_GROUPING_COL_IN_SEL_LIST), {in_what});
}

void AEValueExprRestater::RestateUnary(AEUnaryValueExpr* in_node)
{
    // On success CreateEquivalent has already put the substitute in m_result, and the operands of
    // this node are neither visited nor changed.
    if (CreateEquivalent(in_node))
    {
        return;
    }
    SharedPtr<AEValueExpr> restated = Restate(OperandOf(in_node, "RestateUnary"));
    // The former operand is held until the method returns, so it outlives the change of slot even
    // when the restated node is a different one.
    SharedPtr<AEValueExpr> old = in_node->TakeOperand();
    in_node->SetOperand(restated);
    // Must follow Restate, which left the operand's result in m_result.
    m_result = in_node;
}

void AEValueExprRestater::RestateBinary(AEBinaryValueExpr* in_node)
{
    if (CreateEquivalent(in_node))
    {
        return;
    }
    AEValueExpr* left = in_node->GetLeftOperand();
    if (nullptr == left)
    {
        SETHROW_INVALID_OPR_IN("RestateBinary", m_source);
    }
    // The left side is stored before the right one is looked at, so an exception from the right
    // side leaves the left already restated. Code that catches such an error should not expect the
    // original tree.
    SharedPtr<AEValueExpr> restatedLeft = Restate(left);
    SharedPtr<AEValueExpr> oldLeft = in_node->TakeLeftOperand();
    in_node->SetLeftOperand(restatedLeft);

    AEValueExpr* right = in_node->GetRightOperand();
    if (nullptr == right)
    {
        SETHROW_INVALID_OPR_IN("RestateBinary", m_source);
    }
    SharedPtr<AEValueExpr> restatedRight = Restate(right);
    SharedPtr<AEValueExpr> oldRight = in_node->TakeRightOperand();
    in_node->SetRightOperand(restatedRight);
    m_result = in_node;
}

// Defined in this source file, so it can be instantiated for the function node types used here; a
// new kind of function node needs its visit method here too.
template <typename FunctionNode>
void AEValueExprRestater::RestateFunction(FunctionNode* in_node)
{
    if (CreateEquivalent(in_node))
    {
        return;
    }
    // A function without arguments, or with an empty argument list, is legal and passes unchanged;
    // handing the empty list to RestateList would throw.
    if (in_node->HasArguments() && (0 < in_node->GetArguments()->GetChildCount()))
    {
        RestateList(in_node->GetArguments());
    }
    m_result = in_node;
}

void AEValueExprRestater::VisitAdd(AEAdd* in_node)
{
    RestateBinary(in_node);
}
void AEValueExprRestater::VisitSubtract(AESubtract* in_node)
{
    RestateBinary(in_node);
}
void AEValueExprRestater::VisitMultiply(AEMultiply* in_node)
{
    RestateBinary(in_node);
}
void AEValueExprRestater::VisitDivide(AEDivide* in_node)
{
    RestateBinary(in_node);
}
void AEValueExprRestater::VisitNegate(AENegate* in_node)
{
    RestateUnary(in_node);
}

void AEValueExprRestater::VisitLiteral(AELiteral* in_node)
{
    m_result = in_node;
}
void AEValueExprRestater::VisitIntervalLiteral(AEIntervalLiteral* in_node)
{
    m_result = in_node;
}
void AEValueExprRestater::VisitNull(AENull* in_node)
{
    m_result = in_node;
}
void AEValueExprRestater::VisitParameter(AEParameter* in_node)
{
    m_result = in_node;
}
void AEValueExprRestater::VisitValueSubQuery(AEValueSubQuery* in_node)
{
    // The sub-query is taken as one value: this walk does not enter it.
    m_result = in_node;
}

void AEValueExprRestater::VisitRename(AERename* in_node)
{
    // The rename itself is not offered to CreateEquivalent. Its operand is, through Restate, so
    // for a + 1 AS b a substitute for a + 1 ends up under the same rename.
    SharedPtr<AEValueExpr> restated = Restate(OperandOf(in_node, "VisitRename"));
    SharedPtr<AEValueExpr> old = in_node->TakeOperand();
    in_node->SetOperand(restated);
    m_result = in_node;
}

void AEValueExprRestater::VisitScalarFn(AEScalarFn* in_node)
{
    RestateFunction(in_node);
}

void AEValueExprRestater::VisitCustomScalarFn(AECustomScalarFn* in_node)
{
    RestateFunction(in_node);
}

void AEValueExprRestater::VisitSimpleCase(AESimpleCase* in_node)
{
    if (CreateEquivalent(in_node))
    {
        return;
    }
    SharedPtr<AEValueExpr> operand = Restate(in_node->GetCaseOperand());
    SharedPtr<AEValueExpr> oldOperand = in_node->TakeCaseOperand();
    in_node->SetCaseOperand(operand);
    // The clauses are themselves list elements, so each one comes back through
    // VisitSimpleWhenClause and may be replaced within the list.
    RestateList(in_node->GetWhenClauseList());
    if (in_node->HasElseClause())
    {
        SharedPtr<AEValueExpr> elseValue = Restate(in_node->GetElseClause());
        SharedPtr<AEValueExpr> oldElse = in_node->TakeElseClause();
        in_node->SetElseClause(elseValue);
    }
    m_result = in_node;
}

void AEValueExprRestater::VisitSearchedCase(AESearchedCase* in_node)
{
    if (CreateEquivalent(in_node))
    {
        return;
    }
    RestateList(in_node->GetWhenClauseList());
    if (in_node->HasElseClause())
    {
        SharedPtr<AEValueExpr> elseValue = Restate(in_node->GetElseClause());
        SharedPtr<AEValueExpr> oldElse = in_node->TakeElseClause();
        in_node->SetElseClause(elseValue);
    }
    m_result = in_node;
}

void AEValueExprRestater::VisitCoalesce(AECoalesce* in_node)
{
    if (CreateEquivalent(in_node))
    {
        return;
    }
    RestateList(in_node->GetArguments());
    m_result = in_node;
}

// Both operands are value lists changed in place, so the comparison node stays the same object.
// The metadata update has to come after both lists are done, since it must see the restated first
// operand.
void AEValueExprRestater::VisitNullIf(AENullIf* in_node)
{
    if (CreateEquivalent(in_node))
    {
        return;
    }
    // The comparison's operands as a condition's would be, by this walk: a NULLIF nested in its
    // first argument is walked once, not once more per level.
    RestateList(in_node->GetComparison()->GetLeftOperand());
    RestateList(in_node->GetComparison()->GetRightOperand());
    // The value given is the comparison's first operand, as restated.
    in_node->UpdateMetadata(nullptr);
    m_result = in_node;
}

void AEValueExprRestater::VisitSimpleWhenClause(AESimpleWhenClause* in_node)
{
    if (CreateEquivalent(in_node))
    {
        return;
    }
    SharedPtr<AEValueExpr> whenValue = Restate(in_node->GetWhenValue());
    // The clause stores its WHEN value in the left slot and its result in the right one; the
    // getters have different names but read the same pair.
    SharedPtr<AEValueExpr> oldWhen = in_node->TakeLeftOperand();
    in_node->SetLeftOperand(whenValue);
    SharedPtr<AEValueExpr> result = Restate(in_node->GetResult());
    SharedPtr<AEValueExpr> oldResult = in_node->TakeRightOperand();
    in_node->SetRightOperand(result);
    m_result = in_node;
}

void AEValueExprRestater::VisitSearchedWhenClause(AESearchedWhenClause* in_node)
{
    if (CreateEquivalent(in_node))
    {
        return;
    }
    // Conditions are restated in place by the derived class, with no result returned, so the
    // clause keeps its condition node and m_result is of no interest until the THEN value is
    // restated.
    RestateCondition(in_node->GetCondition());
    SharedPtr<AEValueExpr> result = Restate(in_node->GetResult());
    SharedPtr<AEValueExpr> oldResult = in_node->TakeRightOperand();
    in_node->SetRightOperand(result);
    m_result = in_node;
}

void AEValueExprRestater::DefaultVisit(AENode* in_node)
{
    // The fallback refuses a node kind the walk has no rule for instead of passing it through
    // unexamined; the error carries the node's log string.
    ThrowNonGrouping(in_node->GetLogString());
}
