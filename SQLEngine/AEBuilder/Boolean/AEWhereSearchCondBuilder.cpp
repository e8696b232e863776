/*
 * Unwraps a WHERE clause node and has its single child built as a boolean expression, which
 * becomes m_result.
 */
#include "SQLEngine/AEBuilder/Boolean/AEWhereSearchCondBuilder.h"

#include "AEPredicateBuilderUtils.h"
#include "SQLEngine/AEBuilder/AEInvalidAetException.h"
#include "SQLEngine/AEBuilder/Boolean/AEBooleanExprBuilder.h"
#include "SQLEngine/DSIExt/SEInvalidParseTreeException.h"
#include "SQLEngine/Parser/PSNonTerminalParseNode.h"

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

AEWhereSearchCondBuilder::AEWhereSearchCondBuilder(AEQueryScope* in_scope)
    : AEBuilderBaseT<AEBooleanExpr, AutoPtr<AEBooleanExpr>>(in_scope)
{
}

AEWhereSearchCondBuilder::~AEWhereSearchCondBuilder() {}

void AEWhereSearchCondBuilder::VisitNonTerminalParseNode(PSNonTerminalParseNode* in_node)
{
    // The type and the child count are tested before the child is fetched, so a node of another
    // kind or an empty clause fails here instead of at GetChild.
    if ((PS_NT_WHERE_CLAUSE != in_node->GetNonTerminalType()) || (1 != in_node->GetChildCount()) ||
        AEPredicateBuilderUtils::IsNullNode(in_node->GetChild(0)))
    {
        throw SEInvalidParseTreeException(
            SE_EK_INVALID_PT, AEPlaceParams("AEBuilder/Boolean/AEWhereSearchCondBuilder", __LINE__));
    }
    // The condition is returned just as it was built. References to enclosing queries are dealt
    // with by the caller, as AEQuerySpecBuilder::ProcessWhere does.
    AEBooleanExprBuilder conditionBuilder(m_queryScope);
    m_result = conditionBuilder.Build(in_node->GetChild(0));
}

} // namespace SQLEngine
} // namespace Varav
