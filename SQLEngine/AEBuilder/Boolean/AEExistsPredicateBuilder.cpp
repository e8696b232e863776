/*
 * Builds an EXISTS predicate by turning the node's only child into a sub-query and wrapping it.
 */
#include "SQLEngine/AEBuilder/Boolean/AEExistsPredicateBuilder.h"

#include "AEPredicateBuilderUtils.h"
#include "SQLEngine/Parser/PSNonTerminalParseNode.h"

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

AEExistsPredicateBuilder::AEExistsPredicateBuilder(AEQueryScope* in_scope)
    : AEBuilderBaseT<AEExistsPredicate, AutoPtr<AEExistsPredicate>>(in_scope)
{
}

AEExistsPredicateBuilder::~AEExistsPredicateBuilder() {}

// The sub-query is built against the current scope, and the predicate then takes ownership of it.
// A NOT before EXISTS is not handled here: it is a node of its own, built by AEBooleanExprBuilder.
void AEExistsPredicateBuilder::VisitNonTerminalParseNode(PSNonTerminalParseNode* in_node)
{
    AEPredicateBuilderUtils::CheckChildren(in_node, 1, 1, "AEBuilder/Boolean/AEExistsPredicateBuilder",
                                           __LINE__);
    // EXISTS only asks for a row: the sub-query may have any number of columns.
    AutoPtr<AESubQuery> subQuery = AEPredicateBuilderUtils::BuildSubQuery(in_node->GetChild(0), m_queryScope);
    m_result = AutoPtr<AEExistsPredicate>(new AEExistsPredicate(std::move(subQuery)));
}

} // namespace SQLEngine
} // namespace Varav
