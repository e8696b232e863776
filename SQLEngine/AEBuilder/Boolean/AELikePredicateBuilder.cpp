/*
 * Turns a LIKE parse node into a predicate node and leaves it in m_result, wrapped in a NOT node
 * when the condition is negated. The shape of the node is checked before anything is built. The
 * matched value, the pattern and the optional escape character are then built as value expressions
 * in one query scope, and parameters still without a type borrow one from the opposite operand
 * before the predicate takes all three.
 */
#include "SQLEngine/AEBuilder/Boolean/AELikePredicateBuilder.h"

#include "AEPredicateBuilderUtils.h"
#include "SQLEngine/AEBuilder/Value/AEValueExprBuilder.h"
#include "SQLEngine/AETree/Boolean/AELikePredicate.h"
#include "SQLEngine/AETree/Boolean/AENot.h"
#include "SQLEngine/AETree/Value/AEParameter.h"
#include "SQLEngine/Parser/PSNonTerminalParseNode.h"

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

AELikePredicateBuilder::AELikePredicateBuilder(AEQueryScope* in_scope)
    : AEBuilderBaseT<AEBooleanExpr, AutoPtr<AEBooleanExpr>>(in_scope)
{
}

AELikePredicateBuilder::~AELikePredicateBuilder() {}

namespace
{

const char* const kLikePredicateBuilderPath = "AEBuilder/Boolean/AELikePredicateBuilder";

SharedPtr<AEValueExpr> BuildLikeOperand(PSParseNode* in_node, AEQueryScope* in_scope)
{
    AEValueExprBuilder builder(in_scope);
    return builder.Build(in_node);
}

} // namespace

void AELikePredicateBuilder::VisitNonTerminalParseNode(PSNonTerminalParseNode* in_node)
{
    AEPredicateBuilderUtils::CheckType(in_node, PS_NT_LIKE, kLikePredicateBuilderPath, __LINE__);
    // The children are the matched value, the NOT flag, the pattern and the escape character. The
    // node has four children even without ESCAPE: the last may be the null node, so only the first
    // three are required.
    AEPredicateBuilderUtils::CheckChildren(in_node, 4, 3, kLikePredicateBuilderPath, __LINE__);
    SharedPtr<AEValueExpr> matchExpr = BuildLikeOperand(in_node->GetChild(0), m_queryScope);
    SharedPtr<AEValueExpr> pattern = BuildLikeOperand(in_node->GetChild(2), m_queryScope);
    SharedPtr<AEValueExpr> escape;
    // Without ESCAPE the pointer stays null and is handed on like that, both to the typing step
    // below and to the predicate.
    if (!AEPredicateBuilderUtils::IsNullNode(in_node->GetChild(3)))
    {
        escape = BuildLikeOperand(in_node->GetChild(3), m_queryScope);
    }
    // Parameters a CASE (or the like) passes on, typed by nothing within it, take the type a
    // parameter at its place takes: the pattern and the escape character the matched value's, the
    // matched value the pattern's.
    DSIExtDataEngineContext* context = AEPredicateBuilderUtils::GetContext(m_queryScope);
    AEParameter::TypeStandInsAtPlace(pattern.Get(), AE_NT_LIKE_PREDICATE, matchExpr.Get(), 0, context);
    AEParameter::TypeStandInsAtPlace(escape.Get(), AE_NT_LIKE_PREDICATE, matchExpr.Get(), 0, context);
    AEParameter::TypeStandInsAtPlace(matchExpr.Get(), AE_NT_LIKE_PREDICATE, pattern.Get(), 0, context);
    AutoPtr<AEBooleanExpr> predicate(
        new AELikePredicate(AEPredicateBuilderUtils::GetContext(m_queryScope), matchExpr, pattern, escape));
    if (AEPredicateBuilderUtils::IsNegated(in_node->GetChild(1)))
    {
        // The predicate itself knows nothing of the negation: a NOT LIKE b becomes NOT (a LIKE b),
        // with the NOT node taking ownership of the predicate.
        predicate = AutoPtr<AEBooleanExpr>(new AENot(std::move(predicate)));
    }
    m_result = std::move(predicate);
}

} // namespace SQLEngine
} // namespace Varav
