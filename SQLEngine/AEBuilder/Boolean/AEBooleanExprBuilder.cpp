/*
 * Builds the condition tree of a statement from its parse tree. The visit chooses by node type:
 * AND, OR and NOT are handled here by building their operands through further builders of this
 * same class, and each predicate goes to a builder of its own. All of them share the caller's
 * query scope. Operands of AND and OR may change places on the way, so the order in the result
 * need not be that of the statement.
 */
#include "SQLEngine/AEBuilder/Boolean/AEBooleanExprBuilder.h"

#include "AEPredicateBuilderUtils.h"
#include "SQLEngine/AEBuilder/AEInvalidAetException.h"
#include "SQLEngine/AEBuilder/Boolean/AEBetweenPredicateBuilder.h"
#include "SQLEngine/AEBuilder/Boolean/AEComparisonPredicateBuilder.h"
#include "SQLEngine/AEBuilder/Boolean/AEExistsPredicateBuilder.h"
#include "SQLEngine/AEBuilder/Boolean/AEInPredicateBuilder.h"
#include "SQLEngine/AEBuilder/Boolean/AELikePredicateBuilder.h"
#include "SQLEngine/AEBuilder/Boolean/AENullPredicateBuilder.h"
#include "SQLEngine/AEBuilder/Boolean/AEQuantifiedComparisonPredicateBuilder.h"
#include "SQLEngine/AETree/Boolean/AEAnd.h"
#include "SQLEngine/AETree/Boolean/AENot.h"
#include "SQLEngine/AETree/Boolean/AEOr.h"
#include "SQLEngine/DSIExt/SEInvalidParseTreeException.h"
#include "SQLEngine/DSIExt/SESqlErrorException.h"
#include "SQLEngine/DSIExt/SEStackCheck.h"
#include "SQLEngine/DSIExt/SEThrow.h"
#include "SQLEngine/Parser/PSNonTerminalParseNode.h"

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

namespace
{

const char* const kBooleanExprBuilderPath = "AEBuilder/Boolean/AEBooleanExprBuilder";

[[noreturn]] void ThrowBooleanExprBuilderInvalidPt(int in_line)
{
    throw SEInvalidParseTreeException(SE_EK_INVALID_PT, AEPlaceParams(kBooleanExprBuilderPath, in_line));
}

// Runs a predicate builder over the node and hands its predicate over as a condition.
template <class Builder>
AutoPtr<AEBooleanExpr> BuildPredicate(AEQueryScope* in_scope, PSNonTerminalParseNode* in_node)
{
    // Some builders return a pointer to their own predicate type, such as AEComparison. Detach
    // gives up that ownership so that the same object can be held as a general condition, without
    // a copy and without being freed twice.
    Builder builder(in_scope);
    return AutoPtr<AEBooleanExpr>(builder.Build(in_node).Detach());
}

} // namespace

AEBooleanExprBuilder::AEBooleanExprBuilder(AEQueryScope* in_scope)
    : AEBuilderBaseT<AEBooleanExpr, AutoPtr<AEBooleanExpr>>(in_scope)
{
}

AEBooleanExprBuilder::~AEBooleanExprBuilder() {}

void AEBooleanExprBuilder::VisitNonTerminalParseNode(PSNonTerminalParseNode* in_node)
{
    // Conditions nest through this visit: refuse a statement nested deeper than the stack allows.
    SECheckStackLeft();

    switch (in_node->GetNonTerminalType())
    {
    case PS_NT_AND:
    case PS_NT_OR:
        BuildBinary(in_node);
        return;
    case PS_NT_NOT:
        BuildNot(in_node);
        return;
    case PS_NT_BETWEEN:
        m_result = BuildPredicate<AEBetweenPredicateBuilder>(m_queryScope, in_node);
        return;
    // The six operators share one builder, which reads the operator back from the node's type.
    case PS_NT_EQUALS_OP:
    case PS_NT_NOT_EQUALS_OP:
    case PS_NT_GREATER_THAN_OP:
    case PS_NT_GREATER_THAN_OR_EQUALS_OP:
    case PS_NT_LESS_THAN_OP:
    case PS_NT_LESS_THAN_OR_EQUALS_OP:
        m_result = BuildPredicate<AEComparisonPredicateBuilder>(m_queryScope, in_node);
        return;
    case PS_NT_EXISTS:
        m_result = BuildPredicate<AEExistsPredicateBuilder>(m_queryScope, in_node);
        return;
    case PS_NT_IN:
        m_result = BuildPredicate<AEInPredicateBuilder>(m_queryScope, in_node);
        return;
    case PS_NT_LIKE:
        m_result = BuildPredicate<AELikePredicateBuilder>(m_queryScope, in_node);
        return;
    case PS_NT_NULL:
        m_result = BuildPredicate<AENullPredicateBuilder>(m_queryScope, in_node);
        return;
    case PS_NT_QUANTIFIED_COMPARISON_PREDICATE:
        m_result = BuildPredicate<AEQuantifiedComparisonPredicateBuilder>(m_queryScope, in_node);
        return;
    case PS_NT_VS_PRED_LIST:
        // The vendor escape {pred ...} is valid syntax that the engine does not build.
        throw SESqlErrorException(SESqlError(SE_ERR_FEATURE_NOT_SUPPORTED));
    // A type that is no condition at all means a malformed tree, unlike the escape above, which is
    // valid SQL and gets an SQL error.
    default:
        ThrowBooleanExprBuilderInvalidPt(__LINE__);
    }
}

void AEBooleanExprBuilder::BuildNot(PSNonTerminalParseNode* in_node)
{
    if ((1 != in_node->GetChildCount()) || AEPredicateBuilderUtils::IsNullNode(in_node->GetChild(0)))
    {
        ThrowBooleanExprBuilderInvalidPt(__LINE__);
    }
    // The operand gets a builder of its own, so its result does not pass through this builder's
    // m_result.
    AEBooleanExprBuilder operandBuilder(m_queryScope);
    AutoPtr<AEBooleanExpr> operand = operandBuilder.Build(in_node->GetChild(0));
    m_result = AutoPtr<AEBooleanExpr>(new AENot(std::move(operand)));
}

// Builds AND and OR while keeping conjunctions on the right. If only the first operand is an AND,
// the two are swapped: (a AND b) OR c becomes c OR (a AND b). If both are, an AND is also
// regrouped: (a AND b) AND (c AND d) becomes d AND (c AND (a AND b)). Swapping and regrouping keep
// the truth value, since both operators are commutative and associative.
void AEBooleanExprBuilder::BuildBinary(PSNonTerminalParseNode* in_node)
{
    if ((2 != in_node->GetChildCount()) || AEPredicateBuilderUtils::IsNullNode(in_node->GetChild(0)) ||
        AEPredicateBuilderUtils::IsNullNode(in_node->GetChild(1)))
    {
        ThrowBooleanExprBuilderInvalidPt(__LINE__);
    }
    PSParseNode* first = in_node->GetChild(0);
    PSParseNode* second = in_node->GetChild(1);
    if ((nullptr == first) || (nullptr == second))
    {
        SETHROW_INVALID_ARG_IN(kBooleanExprBuilderPath);
    }
    const bool isAnd = (PS_NT_AND == in_node->GetNonTerminalType());
    const bool firstIsAnd = (PS_NT_AND == first->GetNonTerminalType());
    const bool secondIsAnd = (PS_NT_AND == second->GetNonTerminalType());

    // One builder serves both operands, because each result is taken out of it before the next
    // Build.
    AEBooleanExprBuilder operandBuilder(m_queryScope);
    AutoPtr<AEBooleanExpr> left;
    AutoPtr<AEBooleanExpr> right;
    // With no conjunction on the left the order of the statement is kept, whatever the second
    // operand is.
    if (!firstIsAnd)
    {
        left = operandBuilder.Build(first);
        right = operandBuilder.Build(second);
    }
    else if (!secondIsAnd)
    {
        // A conjunction on the left goes to the right, built after its sibling.
        left = operandBuilder.Build(second);
        right = operandBuilder.Build(first);
    }
    else
    {
        AutoPtr<AEBooleanExpr> builtSecond = operandBuilder.Build(second);
        AutoPtr<AEBooleanExpr> builtFirst = operandBuilder.Build(first);
        if (isAnd)
        {
            // The node was parsed as an AND, and this method builds an AEAnd for such a node, so
            // the conversion holds.
            AEAnd* secondAnd = builtSecond->GetAsAnd();
            // Both operands are taken out before the old AND is freed, so they pass to the new
            // nodes and do not go with it.
            AutoPtr<AEBooleanExpr> r1 = secondAnd->TakeLeftOperand();
            AutoPtr<AEBooleanExpr> r2 = secondAnd->TakeRightOperand();
            builtSecond.Clear();
            left = std::move(r2);
            right = AutoPtr<AEBooleanExpr>(new AEAnd(std::move(r1), std::move(builtFirst)));
        }
        else
        {
            // Under an OR both conjunctions stay whole, as moving one operand out of an AND would
            // change the meaning. They only change places.
            left = std::move(builtSecond);
            right = std::move(builtFirst);
        }
    }
    if (isAnd)
    {
        m_result = AutoPtr<AEBooleanExpr>(new AEAnd(std::move(left), std::move(right)));
    }
    else
    {
        m_result = AutoPtr<AEBooleanExpr>(new AEOr(std::move(left), std::move(right)));
    }
}

} // namespace SQLEngine
} // namespace Varav
