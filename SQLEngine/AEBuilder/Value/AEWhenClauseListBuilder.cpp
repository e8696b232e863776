/*
 * Turns the parse tree of a CASE expression's WHEN clauses into a value list with one clause node
 * per WHEN, in source order. The visit method picks the searched or the simple form by the kind of
 * the list node; the list method creates m_result and checks each child, and the item method
 * builds the clause's two parts with sub-builders on the same query scope and appends the clause.
 * The list must therefore exist before the first item is built. A malformed parse tree raises an
 * exception.
 */
#include "SQLEngine/AEBuilder/Value/AEWhenClauseListBuilder.h"

#include "SQLEngine/AEBuilder/Boolean/AEBooleanExprBuilder.h"
#include "SQLEngine/AEBuilder/Value/AEValueExprBuilder.h"
#include "SQLEngine/AETree/Boolean/AEBooleanExpr.h"
#include "SQLEngine/AETree/Value/AESearchedWhenClause.h"
#include "SQLEngine/AETree/Value/AESimpleWhenClause.h"
#include "SQLEngine/DSIExt/SEInvalidParseTreeException.h"
#include "SQLEngine/DSIExt/SEThrow.h"
#include "SQLEngine/Parser/PSNonTerminalParseNode.h"

#include <utility>

using Varav::Support::AutoPtr;
using Varav::Support::SharedPtr;

namespace Varav
{
namespace SQLEngine
{

namespace
{
const char* const WHEN_LIST_BUILDER_SOURCE = "AEBuilder/Value/AEWhenClauseListBuilder";

// A macro and not a function, so that __func__ and __LINE__ name the place that found the bad
// parse tree.
#define WHEN_LIST_BUILDER_INVALID_PT()                                                                       \
    throw SEInvalidParseTreeException(SE_EK_INVALID_PT,                                                      \
                                      SEPlaceParams(__func__, WHEN_LIST_BUILDER_SOURCE, __LINE__))

// The clause's two children, checked present as nodes; a null parse node among them goes on to
// the sub-builder, which refuses it.
void WhenClauseCheckShape(PSParseNode* in_clause)
{
    if ((nullptr == in_clause) || (2 != in_clause->GetChildCount()))
    {
        WHEN_LIST_BUILDER_INVALID_PT();
    }
}
} // namespace

AEWhenClauseListBuilder::AEWhenClauseListBuilder(AEQueryScope* in_queryScope)
    : AEBuilderBaseT<AEValueList, AutoPtr<AEValueList>>(in_queryScope)
{
    if (nullptr == m_queryScope)
    {
        SETHROW_INVALID_ARG_IN(WHEN_LIST_BUILDER_SOURCE);
    }
}

AEWhenClauseListBuilder::~AEWhenClauseListBuilder() = default;

void AEWhenClauseListBuilder::VisitNonTerminalParseNode(PSNonTerminalParseNode* in_node)
{
    switch (in_node->GetNonTerminalType())
    {
    case PS_NT_SEARCHED_WHEN_CLAUSE_LIST:
        BuildSearchedWhenClauseList(in_node);
        return;
    case PS_NT_SIMPLE_WHEN_CLAUSE_LIST:
        BuildSimpleWhenClauseList(in_node);
        return;
    default:
        break;
    }
    // Reached for any other non-terminal: both accepted kinds return from within the switch.
    WHEN_LIST_BUILDER_INVALID_PT();
}

void AEWhenClauseListBuilder::BuildSearchedWhenClauseList(PSNonTerminalParseNode* in_node)
{
    // Created before the loop because the item method appends to m_result. A list node without
    // children gives an empty list, not an error.
    m_result.Attach(new AEValueList());
    const uint32_t count = in_node->GetChildCount();
    for (uint32_t i = 0; i < count; ++i)
    {
        PSParseNode* clause = in_node->GetChild(i);
        // The order of the tests matters: the non-terminal type is asked for only once the child
        // is known to be present and a non-terminal.
        if ((nullptr == clause) || (PS_DT_NONTERMINAL != clause->GetDataType()) ||
            (PS_NT_SEARCHED_WHEN_CLAUSE != clause->GetNonTerminalType()))
        {
            WHEN_LIST_BUILDER_INVALID_PT();
        }
        BuildSearchedWhenClauseListItem(clause);
    }
}

void AEWhenClauseListBuilder::BuildSimpleWhenClauseList(PSNonTerminalParseNode* in_node)
{
    m_result.Attach(new AEValueList());
    const uint32_t count = in_node->GetChildCount();
    for (uint32_t i = 0; i < count; ++i)
    {
        PSParseNode* clause = in_node->GetChild(i);
        // A searched clause inside a simple list is refused here, because its first child would be
        // a condition and not a value.
        if ((nullptr == clause) || (PS_DT_NONTERMINAL != clause->GetDataType()) ||
            (PS_NT_SIMPLE_WHEN_CLAUSE != clause->GetNonTerminalType()))
        {
            WHEN_LIST_BUILDER_INVALID_PT();
        }
        BuildSimpleWhenClauseListItem(clause);
    }
}

void AEWhenClauseListBuilder::BuildSearchedWhenClauseListItem(PSParseNode* in_node)
{
    WhenClauseCheckShape(in_node);
    // For WHEN a > 1 THEN 5, child 0 is a > 1 and child 1 is 5. The inner block ends the condition
    // builder's life before the result builder is created; the condition survives in the outer
    // AutoPtr.
    AutoPtr<AEBooleanExpr> condition;
    {
        AEBooleanExprBuilder conditionBuilder(m_queryScope);
        condition = conditionBuilder.Build(in_node->GetChild(0));
    }
    AEValueExprBuilder resultBuilder(m_queryScope);
    SharedPtr<AEValueExpr> result = resultBuilder.Build(in_node->GetChild(1));
    // The condition has a single owner and is moved into the clause, so the local pointer must not
    // be used afterwards; the result is shared.
    m_result->AddNode(SharedPtr<AEValueExpr>(new AESearchedWhenClause(std::move(condition), result)));
}

void AEWhenClauseListBuilder::BuildSimpleWhenClauseListItem(PSParseNode* in_node)
{
    WhenClauseCheckShape(in_node);
    AEValueExprBuilder valueBuilder(m_queryScope);
    // For WHEN 1 THEN 5, child 0 is the value 1 and child 1 is the result 5. One builder serves
    // both, with the first result held in its own pointer before the second Build call.
    SharedPtr<AEValueExpr> whenValue = valueBuilder.Build(in_node->GetChild(0));
    SharedPtr<AEValueExpr> result = valueBuilder.Build(in_node->GetChild(1));
    m_result->AddNode(SharedPtr<AEValueExpr>(new AESimpleWhenClause(whenValue, result)));
}

} // namespace SQLEngine
} // namespace Varav

#undef WHEN_LIST_BUILDER_INVALID_PT
