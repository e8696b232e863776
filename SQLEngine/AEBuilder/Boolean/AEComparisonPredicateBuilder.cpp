/*
 * Builds a comparison of two row values from a node with one of the comparison operators. Both
 * sides are built in the query scope, matched in width and type, and then moved into one
 * AEComparison.
 */
#include "SQLEngine/AEBuilder/Boolean/AEComparisonPredicateBuilder.h"

#include "AEPredicateBuilderUtils.h"
#include "SQLEngine/AETree/AEUtils.h"
#include "SQLEngine/Parser/PSNonTerminalParseNode.h"

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

AEComparisonPredicateBuilder::AEComparisonPredicateBuilder(AEQueryScope* in_scope)
    : AEBuilderBaseT<AEComparison, AutoPtr<AEComparison>>(in_scope)
{
}

AEComparisonPredicateBuilder::~AEComparisonPredicateBuilder() {}

void AEComparisonPredicateBuilder::VisitNonTerminalParseNode(PSNonTerminalParseNode* in_node)
{
    AEPredicateBuilderUtils::CheckChildren(in_node, 2, 2, "AEBuilder/Boolean/AEComparisonPredicateBuilder",
                                           __LINE__);
    AutoPtr<AEValueList> left = AEPredicateBuilderUtils::BuildRowValue(in_node->GetChild(0), m_queryScope);
    AutoPtr<AEValueList> right = AEPredicateBuilderUtils::BuildRowValue(in_node->GetChild(1), m_queryScope);
    // The widths are checked first, so the typing step gets two lists of equal length: (a, b) =
    // (1, 2) goes on, while (a, b) = (1) does not.
    AEPredicateBuilderUtils::CheckSameWidth(left.Get(), right.Get());
    AEPredicateBuilderUtils::TypeStandInsCompared(left.Get(), right.Get(), m_queryScope);
    // The node's own type is the operator, so the tree needs no separate child for it.
    const SEComparisonType comparison = AEUtils::TranslatePTComparisonType(in_node->GetNonTerminalType());
    m_result = AutoPtr<AEComparison>(new AEComparison(AEPredicateBuilderUtils::GetContext(m_queryScope),
                                                      comparison, std::move(left), std::move(right)));
}

} // namespace SQLEngine
} // namespace Varav
