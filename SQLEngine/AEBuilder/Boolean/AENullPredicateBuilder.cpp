/*
 * Builds the IS NULL test from its parse node: the tested row value is built, checked to be a
 * single value and handed to the predicate, which a NOT node wraps for IS NOT NULL. The result is
 * left in m_result.
 */
#include "SQLEngine/AEBuilder/Boolean/AENullPredicateBuilder.h"

#include "AEPredicateBuilderUtils.h"
#include "SQLEngine/AETree/Boolean/AENot.h"
#include "SQLEngine/AETree/Boolean/AENullPredicate.h"
#include "SQLEngine/Parser/PSNonTerminalParseNode.h"

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

AENullPredicateBuilder::AENullPredicateBuilder(AEQueryScope* in_scope)
    : AEBuilderBaseT<AEBooleanExpr, AutoPtr<AEBooleanExpr>>(in_scope)
{
}

AENullPredicateBuilder::~AENullPredicateBuilder() {}

void AENullPredicateBuilder::VisitNonTerminalParseNode(PSNonTerminalParseNode* in_node)
{
    // Both the tested value and the flag are required, so a plain IS NULL also carries a flag
    // node, one whose value is not NOT.
    AEPredicateBuilderUtils::CheckChildren(in_node, 2, 2, "AEBuilder/Boolean/AENullPredicateBuilder",
                                           __LINE__);
    AutoPtr<AEValueList> tested = AEPredicateBuilderUtils::BuildRowValue(in_node->GetChild(0), m_queryScope);
    // Has to come before the list is moved into the predicate, since tested no longer holds it
    // afterwards.
    AEPredicateBuilderUtils::CheckSingleValue(tested.Get());
    AutoPtr<AEBooleanExpr> predicate(new AENullPredicate(std::move(tested)));
    if (AEPredicateBuilderUtils::IsNegated(in_node->GetChild(1)))
    {
        predicate = AutoPtr<AEBooleanExpr>(new AENot(std::move(predicate)));
    }
    m_result = std::move(predicate);
}

} // namespace SQLEngine
} // namespace Varav
