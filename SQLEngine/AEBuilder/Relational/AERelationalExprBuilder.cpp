/*
 * Turns the parse node of a query into a relational expression tree. The visitor looks at the
 * node's type: set operations, plain selects and row lists go to a builder of their own, while a
 * sorted select is put together here from a select, its row limit and its ORDER BY list. The scope
 * given to the constructor is where names are registered, and the nested flag decides whether a
 * plain select works in that scope or in a child of it. The result is left in m_result, and the
 * correlation flag is filled during the visit, so callers read it only after Build.
 */
#include "SQLEngine/AEBuilder/Relational/AERelationalExprBuilder.h"

#include "SQLEngine/AEBuilder/AEAetBuilder.h"
#include "SQLEngine/AEBuilder/AEInvalidAetException.h"
#include "SQLEngine/AEBuilder/AEQueryScope.h"
#include "SQLEngine/AEBuilder/Relational/AEQuerySpecBuilder.h"
#include "SQLEngine/AEBuilder/Relational/AESetOperationBuilder.h"
#include "SQLEngine/AEBuilder/Relational/AETableConstructorListBuilder.h"
#include "SQLEngine/AETree/Relational/AETopNSort.h"
#include "SQLEngine/DSIExt/SEInvalidParseTreeException.h"
#include "SQLEngine/DSIExt/SESqlErrorException.h"
#include "SQLEngine/DSIExt/SEStackCheck.h"
#include "SQLEngine/DSIExt/SEThrow.h"
#include "SQLEngine/Parser/PSNonTerminalParseNode.h"

#include <utility>

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

namespace
{

const char kRelationalExprBuilderPath[] = "AEBuilder/Relational/AERelationalExprBuilder";

[[noreturn]] void ThrowRelationalInvalidParseTree(int in_line)
{
    throw SEInvalidParseTreeException(SE_EK_INVALID_PT, AEPlaceParams(kRelationalExprBuilderPath, in_line));
}

bool IsRelationalNonTerminal(PSParseNode* in_node, PSNonTerminalType in_type)
{
    return (nullptr != in_node) && (PS_DT_NONTERMINAL == in_node->GetDataType()) &&
           (in_type == in_node->GetNonTerminalType());
}

// Called from the constructor's initializer list, so a null scope is refused before the base class
// receives it.
AEQueryScope* CheckedRelationalScope(AEQueryScope* in_scope)
{
    if (nullptr == in_scope)
    {
        SETHROW_INVALID_ARG_IN(kRelationalExprBuilderPath);
    }
    return in_scope;
}

} // namespace

AERelationalExprBuilder::AERelationalExprBuilder(AEQueryScope* in_scope, bool in_isNestedScope)
    : AEBuilderBaseT(CheckedRelationalScope(in_scope)), m_isNestedScope(in_isNestedScope),
      m_isQueryCorrelated(false)
{
}

AERelationalExprBuilder::~AERelationalExprBuilder() = default;

void AERelationalExprBuilder::VisitNonTerminalParseNode(PSNonTerminalParseNode* in_node)
{
    // Sub-queries, derived tables and set operations come back here, one level each.
    SECheckStackLeft();
    switch (in_node->GetNonTerminalType())
    {
    case PS_NT_UNION:
    case PS_NT_UNION_ALL:
    case PS_NT_EXCEPT:
    case PS_NT_EXCEPT_ALL:
    {
        // Only the topmost scope records the set operation, and it does so before the operands are
        // built.
        if (m_queryScope->IsTopMost())
        {
            m_queryScope->SetHasSetOperation(true);
        }
        AESetOperationBuilder builder(m_queryScope, m_isNestedScope);
        AutoPtr<AERelationalExpr> expr = builder.Build(in_node);
        m_isQueryCorrelated = builder.IsQueryCorrelated();
        m_result = std::move(expr);
        return;
    }
    case PS_NT_SELECT_STATEMENT:
        BuildSelectStatement(in_node);
        return;
    case PS_NT_SORTED_SELECT_STATEMENT:
        BuildSortedSelectStatement(in_node);
        return;
    case PS_NT_TABLE_VALUE_LIST:
    {
        // The correlation flag is not touched here, so it stays false for a row list on a new
        // builder.
        AETableConstructorListBuilder builder(m_queryScope);
        m_result = builder.Build(in_node);
        return;
    }
    default:
        break;
    }
    ThrowRelationalInvalidParseTree(__LINE__);
}

void AERelationalExprBuilder::BuildSelectStatement(PSNonTerminalParseNode* in_node)
{
    AutoPtr<AEQueryScope> nested;
    AEQueryScope* scope = m_queryScope;
    // A nested query gets a child scope, so the query builder works on that child and not on the
    // caller's scope. Otherwise the caller's own scope is used and keeps what the query puts in
    // it.
    if (m_isNestedScope)
    {
        nested = AutoPtr<AEQueryScope>(new AEQueryScope(m_queryScope));
        scope = nested.Get();
    }
    AEQuerySpecBuilder builder(scope);
    AutoPtr<AERelationalExpr> expr = builder.Build(in_node);
    // Has to be read before the method returns, because a nested scope is destroyed with its
    // AutoPtr.
    m_isQueryCorrelated = scope->IsQueryCorrelated();
    m_result = std::move(expr);
}

void AERelationalExprBuilder::BuildSortedSelectStatement(PSNonTerminalParseNode* in_node)
{
    if (2 != in_node->GetChildCount())
    {
        ThrowRelationalInvalidParseTree(__LINE__);
    }
    PSParseNode* select = in_node->GetChild(0);
    if (!IsRelationalNonTerminal(select, PS_NT_SELECT_STATEMENT))
    {
        ThrowRelationalInvalidParseTree(__LINE__);
    }
    PSParseNode* limit = select->GetChild(1);
    if (PS_DT_NULL == limit->GetDataType())
    {
        // The tree is well formed here but the statement is not allowed, so this is an SQL error
        // and not an invalid parse tree.
        throw SESqlErrorException(SESqlError(SE_ERR_ORDER_BY_IN_SUB_QUERY_WITHOUT_TOP));
    }
    if (PS_DT_NONTERMINAL != limit->GetDataType())
    {
        ThrowRelationalInvalidParseTree(__LINE__);
    }

    // The sorted select takes a child scope whatever m_isNestedScope says.
    AEQueryScope scope(m_queryScope);
    PSParseNode* orderBy = in_node->GetChild(1);
    if (!IsRelationalNonTerminal(orderBy, PS_NT_ORDER_BY) || (1 != orderBy->GetChildCount()))
    {
        ThrowRelationalInvalidParseTree(__LINE__);
    }
    // The sort list goes into the scope before the select is built, so that it is available during
    // that build.
    scope.SetPtSortSpecList(orderBy->GetChild(0));
    scope.SetHasOrderBy(true);

    // With false the select is built in this very scope. With true its tables would go into a
    // further child scope, and BuildTopNSortNode, which is given this one, would not have them.
    AERelationalExprBuilder builder(&scope, false);
    AutoPtr<AERelationalExpr> expr = builder.Build(select);
    m_isQueryCorrelated = scope.IsQueryCorrelated();

    AutoPtr<AERelationalExpr> sorted(
        BuildTopNSortNode(limit->GetAsNonTerminalParseNode(), std::move(expr), &scope));
    m_result = std::move(sorted);
}

} // namespace SQLEngine
} // namespace Varav
