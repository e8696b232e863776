/*
 * Turns the parse tree of a query into an AEQuery statement held in m_result. A plain query goes
 * straight to the relational builder; one with a top-level ORDER BY first leaves its sort list in
 * the query scope, builds the query, then wraps the result in a sort or top-N node. The scope is
 * the shared channel: for a plain sort, the sort specifications and the select item count are put
 * there before the sort node is made from them.
 */
#include "SQLEngine/AEBuilder/AEQueryBuilder.h"

#include "SQLEngine/AEBuilder/AEAetBuilder.h"
#include "SQLEngine/AEBuilder/AEInvalidAetException.h"
#include "SQLEngine/AEBuilder/AEQueryScope.h"
#include "SQLEngine/AEBuilder/AESortSpecListBuilder.h"
#include "SQLEngine/AEBuilder/Relational/AERelationalExprBuilder.h"
#include "SQLEngine/AETree/Relational/AESort.h"
#include "SQLEngine/AETree/Relational/AETopNSort.h"
#include "SQLEngine/AETree/Statement/AEQuery.h"
#include "SQLEngine/AETree/Value/AENull.h"
#include "SQLEngine/AETree/Value/AEValueList.h"
#include "SQLEngine/DSIExt/SESqlErrorException.h"
#include "SQLEngine/DSIExt/SEInvalidParseTreeException.h"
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

const char kQueryBuilderPath[] = "AEBuilder/AEQueryBuilder";

[[noreturn]] void ThrowQueryInvalidParseTree(int in_line)
{
    throw SEInvalidParseTreeException(SE_EK_INVALID_PT, AEPlaceParams(kQueryBuilderPath, in_line));
}

bool IsNonTerminalOfType(PSParseNode* in_node, PSNonTerminalType in_type)
{
    return (nullptr != in_node) && (PS_DT_NONTERMINAL == in_node->GetDataType()) &&
           (in_type == in_node->GetNonTerminalType());
}

// Takes ownership through Detach, so the caller has to move its pointer in; null is refused before
// an AEQuery can be made from it.
AutoPtr<AEQueryOperation> AsQueryOperation(AutoPtr<AERelationalExpr> in_expr)
{
    if (in_expr.IsNull())
    {
        SETHROW_INVALID_ARG_IN(kQueryBuilderPath);
    }
    return AutoPtr<AEQueryOperation>(in_expr.Detach());
}

// The ORDER BY of a query whose columns have no names: each key must be a column position.
void ResolveSortByPosition(PSParseNode* in_sortSpecList, AERelationalExpr* in_query, AEQueryScope* in_scope)
{
    // Stand-ins for the query's columns, so that positions are checked against their count.
    AEValueList columns;
    for (uint16_t i = 0; i < in_query->GetColumnCount(); ++i)
    {
        columns.AddNode(SharedPtr<AEValueExpr>(new AENull()));
    }
    // The clause has to leave FROM first, since FindColumnHere does not search the table symbols
    // while the scope is still in FROM.
    in_scope->SetCurrentClause(AE_QS_ORDER_BY);
    AESortSpecListBuilder builder(in_scope, &columns);
    AutoPtr<AEValueList> keys = builder.Build(in_sortSpecList);
    AutoPtr<std::vector<SESortSpec>> sortSpecs = builder.TakeSortSpecs();
    // With three columns, ORDER BY 2 yields column 1 and passes. A key that is not a position
    // keeps SE_INVALID_COLUMN_NUMBER, and with no named select item to match it is refused here.
    for (const SESortSpec& sortSpec : *sortSpecs)
    {
        if (SE_INVALID_COLUMN_NUMBER == sortSpec.m_column)
        {
            throw SESqlErrorException(SESqlError(SE_ERR_ORDER_BY_EXPR_NOT_IN_SELECT_LIST));
        }
    }
    in_scope->SetSortSpec(std::move(sortSpecs));
    in_scope->SetSelectItemCount(in_query->GetColumnCount());
}

} // namespace

AEQueryBuilder::AEQueryBuilder(DSIExtSqlDataEngine* in_dataEngine) : AEStatementBuilderBase(in_dataEngine) {}

AEQueryBuilder::~AEQueryBuilder() = default;

void AEQueryBuilder::VisitNonTerminalParseNode(PSNonTerminalParseNode* in_node)
{
    AEQueryScope scope(GetDataEngine());
    if (PS_NT_TOP_LEVEL_SELECT_STATEMENT == in_node->GetNonTerminalType())
    {
        BuildTopLevelSelectStatement(in_node, &scope);
        return;
    }
    AERelationalExprBuilder builder(&scope, true);
    AutoPtr<AERelationalExpr> expr = builder.Build(in_node);
    m_result = AutoPtr<AEStatement>(new AEQuery(AsQueryOperation(std::move(expr))));
}

void AEQueryBuilder::BuildTopLevelSelectStatement(PSNonTerminalParseNode* in_node, AEQueryScope* in_scope)
{
    if (2 != in_node->GetChildCount())
    {
        ThrowQueryInvalidParseTree(__LINE__);
    }
    PSParseNode* orderBy = in_node->GetChild(1);
    if (!IsNonTerminalOfType(orderBy, PS_NT_ORDER_BY) || (1 != orderBy->GetChildCount()))
    {
        ThrowQueryInvalidParseTree(__LINE__);
    }
    // Must precede the build: a query specification built under this scope reads the list from
    // here, and HasSortSpec later tells whether one did.
    in_scope->SetPtSortSpecList(orderBy->GetChild(0));
    in_scope->SetHasOrderBy(true);

    PSParseNode* query = in_node->GetChild(0);
    AERelationalExprBuilder builder(in_scope, false);
    AutoPtr<AERelationalExpr> expr = builder.Build(query);

    AutoPtr<AERelationalExpr> sorted;
    // The type is tested first because only a select statement node is expected to have a limit as
    // its second child; a null node there means no limit, so a plain AESort is enough.
    if (IsNonTerminalOfType(query, PS_NT_SELECT_STATEMENT) &&
        (PS_DT_NULL != query->GetChild(1)->GetDataType()))
    {
        PSParseNode* limit = query->GetChild(1);
        if (PS_DT_NONTERMINAL != limit->GetDataType())
        {
            ThrowQueryInvalidParseTree(__LINE__);
        }
        sorted = AutoPtr<AERelationalExpr>(
            BuildTopNSortNode(limit->GetAsNonTerminalParseNode(), std::move(expr), in_scope));
    }
    else
    {
        if (!in_scope->HasSortSpec())
        {
            // No query specification of this scope read the ORDER BY: the query is a VALUES
            // list, or a set operation led by one.
            ResolveSortByPosition(orderBy->GetChild(0), expr.Get(), in_scope);
        }
        // Either the query build or ResolveSortByPosition has filled the scope by now;
        // TakeSortSpec throws if neither did.
        AutoPtr<std::vector<SESortSpec>> sortSpecs = in_scope->TakeSortSpec();
        const uint16_t selectItemCount = in_scope->GetSelectItemCount();
        sorted =
            AutoPtr<AERelationalExpr>(new AESort(std::move(expr), std::move(sortSpecs), selectItemCount));
    }
    m_result = AutoPtr<AEStatement>(new AEQuery(AsQueryOperation(std::move(sorted))));
}

} // namespace SQLEngine
} // namespace Varav
