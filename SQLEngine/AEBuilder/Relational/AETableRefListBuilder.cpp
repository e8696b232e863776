/*
 * Builds a FROM list into one relational expression by joining its entries with cross joins. One
 * AETableRefBuilder builds the entries from left to right in the shared scope, so tables are
 * registered in the order they are written. A list with a single entry yields that entry without a
 * join.
 */
#include "SQLEngine/AEBuilder/Relational/AETableRefListBuilder.h"

#include "SQLEngine/AEBuilder/AEQueryScope.h"
#include "SQLEngine/AEBuilder/Relational/AETableRefBuilder.h"
#include "SQLEngine/AETree/Relational/AECrossJoin.h"
#include "SQLEngine/DSIExt/SEThrow.h"
#include "SQLEngine/Parser/PSNonTerminalParseNode.h"

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

namespace
{

const char* const AETABLEREFLISTBUILDER_SOURCE = "AEBuilder/Relational/AETableRefListBuilder";

} // namespace

AETableRefListBuilder::AETableRefListBuilder(AEQueryScope* in_scope) : AEBuilderBaseT(in_scope)
{
    if (nullptr == m_queryScope)
    {
        SETHROW_INVALID_ARG_IN(AETABLEREFLISTBUILDER_SOURCE);
    }
}

AETableRefListBuilder::~AETableRefListBuilder() = default;

void AETableRefListBuilder::VisitNonTerminalParseNode(PSNonTerminalParseNode* in_node)
{
    // A FROM list has at least one entry; an empty one would leave m_result without an expression.
    if (0 == in_node->GetChildCount())
    {
        throw SEInvalidParseTreeException(
            SE_EK_INVALID_PT,
            SEPlaceParams("VisitNonTerminalParseNode", AETABLEREFLISTBUILDER_SOURCE, __LINE__));
    }
    // The list is built in a loop, so a long FROM list stays off the stack.
    AETableRefBuilder entryBuilder(m_queryScope);
    AutoPtr<AERelationalExpr> built;
    for (uint32_t i = 0; i < in_node->GetChildCount(); ++i)
    {
        PSParseNode* child = in_node->GetChild(i);
        if (nullptr == child)
        {
            SETHROW_INVALID_ARG_IN(AETABLEREFLISTBUILDER_SOURCE);
        }
        AutoPtr<AERelationalExpr> entry = entryBuilder.Build(child);
        if (entry.IsNull())
        {
            throw SEInvalidParseTreeException(
                SE_EK_INVALID_PT,
                SEPlaceParams("VisitNonTerminalParseNode", AETABLEREFLISTBUILDER_SOURCE, __LINE__));
        }
        // The first entry starts the tree, as there is nothing to join it with yet.
        if (built.IsNull())
        {
            built = std::move(entry);
        }
        else
        {
            // The tree so far becomes the left side, so "FROM a, b, c" gives cross(cross(a, b),
            // c). Both sides are moved into the new join, which then replaces them in built.
            built = new AECrossJoin(std::move(built), std::move(entry));
        }
    }
    m_result = std::move(built);
}

} // namespace SQLEngine
} // namespace Varav
