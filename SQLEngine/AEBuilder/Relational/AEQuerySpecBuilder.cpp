/*
 * Builds the relational tree of one SELECT, from the inside out: m_result starts as the FROM
 * operand and each later step wraps it in another node. The parts are handled in the order FROM,
 * WHERE, GROUP BY, HAVING, select list with ORDER BY, and only then are the aggregate and
 * projection nodes made, since whether the query aggregates is not known earlier. DISTINCT and the
 * row limit go on top. The query scope carries the state shared with the other builders, such as
 * the current clause, the aggregates found and the sort specification, so the order of the steps
 * matters.
 */
#include "SQLEngine/AEBuilder/Relational/AEQuerySpecBuilder.h"

#include "SQLEngine/AEBuilder/AEQueryScope.h"
#include "SQLEngine/AEBuilder/AESortSpecListBuilder.h"
#include "SQLEngine/AEBuilder/Boolean/AEBooleanExprBuilder.h"
#include "SQLEngine/AEBuilder/Boolean/AEBooleanExprOuterRefProcessor.h"
#include "SQLEngine/AEBuilder/Boolean/AEBooleanExprProcessor.h"
#include "SQLEngine/AEBuilder/Boolean/AEWhereSearchCondBuilder.h"
#include "SQLEngine/AEBuilder/Relational/AETableRefListBuilder.h"
#include "SQLEngine/AEBuilder/Value/AEGroupListBuilder.h"
#include "SQLEngine/AEBuilder/Value/AESelectListBuilder.h"
#include "SQLEngine/AEBuilder/Value/AEValueExprBuilder.h"
#include "SQLEngine/AEBuilder/Value/AEValueExprComposer.h"
#include "SQLEngine/AEBuilder/Value/AEValueExprOuterRefProcessor.h"
#include "SQLEngine/AETree/AEQColumnName.h"
#include "SQLEngine/AETree/AESemantics.h"
#include "SQLEngine/AETree/AEUtils.h"
#include "SQLEngine/AETree/Relational/AEAggregate.h"
#include "SQLEngine/AETree/Relational/AEDistinct.h"
#include "SQLEngine/AETree/Relational/AEDummyTable.h"
#include "SQLEngine/AETree/Relational/AEProject.h"
#include "SQLEngine/AETree/Relational/AESelect.h"
#include "SQLEngine/AETree/Relational/AETop.h"
#include "SQLEngine/AETree/Value/AEColumn.h"
#include "SQLEngine/AETree/Value/AECountStarAggrFunction.h"
#include "SQLEngine/AETree/Value/AEProxyColumn.h"
#include "SQLEngine/AETree/Value/AERename.h"
#include "SQLEngine/AETree/Value/AEValueExpr.h"
#include "SQLEngine/DSIExt/SEConstants.h"
#include "SQLEngine/DSIExt/SEInvalidParseTreeException.h"
#include "SQLEngine/DSIExt/SESetQuantifier.h"
#include "SQLEngine/DSIExt/SESortSpec.h"
#include "SQLEngine/DSIExt/SESqlError.h"
#include "SQLEngine/DSIExt/SESqlErrorException.h"
#include "SQLEngine/DSIExt/SEStackCheck.h"
#include "SQLEngine/DSIExt/SEThrow.h"
#include "SQLEngine/Parser/PSFlagValue.h"
#include "SQLEngine/Parser/PSNonTerminalParseNode.h"
#include "SQLEngine/Parser/PSParseNode.h"

#include <vector>

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

namespace
{
const char* const AEQUERYSPECBUILDER_SOURCE = "AEBuilder/Relational/AEQuerySpecBuilder";

// The children of a query specification.
const uint32_t QS_SET_QUANTIFIER = 0;
const uint32_t QS_SELECT_LIMIT = 1;
const uint32_t QS_SELECT_LIST = 2;
const uint32_t QS_FROM = 3;
const uint32_t QS_WHERE = 4;
const uint32_t QS_GROUP_BY = 5;
const uint32_t QS_HAVING = 6;
// Optional parts still take up their position, so the count is the same for each query and the
// indexes above are valid once it has been checked.
const uint32_t QS_CHILD_COUNT = 7;

// The flag value of PERCENT after a TOP count.
const PSFlagValue QS_FLAG_PERCENT = static_cast<PSFlagValue>(16);

[[noreturn]] void ThrowInvalidQuerySpecParseTree(const char* in_operation, int in_line)
{
    throw SEInvalidParseTreeException(SE_EK_INVALID_PT,
                                      SEPlaceParams(in_operation, AEQUERYSPECBUILDER_SOURCE, in_line));
}

// Unlike AEPredicateBuilderUtils::IsNullNode, this takes a null pointer as absent too.
bool IsAbsentPart(PSParseNode* in_node)
{
    return (nullptr == in_node) || (PS_DT_NULL == in_node->GetDataType());
}

// Safe to call with a null pointer, which gives false. The data type is tested first, so the
// non-terminal type is asked only of non-terminals.
bool IsNonTerminalOfType(PSParseNode* in_node, PSNonTerminalType in_type)
{
    return (nullptr != in_node) && (PS_DT_NONTERMINAL == in_node->GetDataType()) &&
           (in_type == in_node->GetNonTerminalType());
}
} // namespace

AEQuerySpecBuilder::AEQuerySpecBuilder(AEQueryScope* in_queryScope) : AEBuilderBaseT(in_queryScope)
{
    if (nullptr == in_queryScope)
    {
        SETHROW_INVALID_ARG_IN(AEQUERYSPECBUILDER_SOURCE);
    }
}

AEQuerySpecBuilder::~AEQuerySpecBuilder() = default;

void AEQuerySpecBuilder::VisitNonTerminalParseNode(PSNonTerminalParseNode* in_node)
{
    // Sub-queries nest query specifications: each level costs stack.
    SECheckStackLeft();
    if (QS_CHILD_COUNT != in_node->GetChildCount())
    {
        ThrowInvalidQuerySpecParseTree("VisitNonTerminalParseNode", __LINE__);
    }

    // The current clause is set in the scope before the parts of each clause are built, so it has
    // to change together with the step. The order of the steps differs from that of the children:
    // the select list is child 2 but is built after HAVING, child 6.
    m_queryScope->SetCurrentClause(AE_QS_FROM);
    PSParseNode* from = in_node->GetChild(QS_FROM);
    if (IsAbsentPart(from))
    {
        // A SELECT without FROM still needs an input for the nodes put on top, so the later steps
        // can wrap m_result without a special case.
        m_result = new AEDummyTable();
    }
    else
    {
        AETableRefListBuilder tableRefListBuilder(m_queryScope);
        m_result = tableRefListBuilder.Build(from);
    }

    PSParseNode* where = in_node->GetChild(QS_WHERE);
    if (!IsAbsentPart(where))
    {
        ProcessWhere(where);
    }

    PSParseNode* groupBy = in_node->GetChild(QS_GROUP_BY);
    if (!IsAbsentPart(groupBy))
    {
        PSParseNode* selectList = in_node->GetChild(QS_SELECT_LIST);
        // The select list has not been processed yet, but GROUP BY needs its parse node, so its
        // presence is checked here ahead of ProcessSelectList.
        if (IsAbsentPart(selectList) || (PS_DT_NONTERMINAL != selectList->GetDataType()) ||
            (PS_DT_NONTERMINAL != groupBy->GetDataType()))
        {
            ThrowInvalidQuerySpecParseTree("VisitNonTerminalParseNode", __LINE__);
        }
        ProcessGroupBy(groupBy->GetAsNonTerminalParseNode(), selectList->GetAsNonTerminalParseNode());
    }

    PSParseNode* having = in_node->GetChild(QS_HAVING);
    if (!IsAbsentPart(having))
    {
        ProcessHaving(having);
    }

    // Has to be set before the select list is processed, because ResolveSortSpec, reached from
    // there through ORDER BY, refuses some sort keys when the query is DISTINCT.
    m_queryScope->SetHasDistinct(SE_SET_QUANTIFIER_DISTINCT ==
                                 AEUtils::GetSetQuantifier(in_node, QS_SET_QUANTIFIER));

    ProcessSelectList(in_node->GetChild(QS_SELECT_LIST));
    // Needs the finished select list and the HAVING condition, and must come before the naming
    // step, which looks for the projection at the top of m_result.
    ConstructNodesInMiddle();
    NameUnnamedExpressions();

    if (m_queryScope->HasDistinct())
    {
        // Placed above the projection, so duplicates are judged by the projected values, and below
        // the limit, so the limit counts distinct rows: of the rows 1, 1, 2, 3 a limit of 2 leaves
        // two different values, not 1 twice.
        m_result = new AEDistinct(AutoPtr<AERelationalExpr>(m_result.Detach()));
    }

    PSParseNode* selectLimit = in_node->GetChild(QS_SELECT_LIMIT);
    if (!IsAbsentPart(selectLimit))
    {
        ProcessSelectLimit(selectLimit);
    }
}

void AEQuerySpecBuilder::ProcessWhere(PSParseNode* in_where)
{
    if (!IsNonTerminalOfType(in_where, PS_NT_WHERE_CLAUSE))
    {
        ThrowInvalidQuerySpecParseTree("ProcessWhere", __LINE__);
    }
    m_queryScope->SetCurrentClause(AE_QS_WHERE);
    AEWhereSearchCondBuilder conditionBuilder(m_queryScope);
    AutoPtr<AEBooleanExpr> condition = conditionBuilder.Build(in_where);
    // Outer references are possible only in a nested query. The pass works on the condition before
    // the select node takes it.
    if (!m_queryScope->IsTopMost())
    {
        AEBooleanExprOuterRefProcessor::Process(condition.Get(), m_queryScope);
    }
    // m_result gives up the tree built so far, which becomes the operand of the new node. The
    // other steps that wrap m_result use the same pattern, so the tree has one owner at a time.
    m_result = new AESelect(AutoPtr<AERelationalExpr>(m_result.Detach()), condition);
}

void AEQuerySpecBuilder::ProcessGroupBy(PSNonTerminalParseNode* in_groupBy,
                                        PSNonTerminalParseNode* in_selectList)
{
    if (nullptr == in_selectList)
    {
        ThrowInvalidQuerySpecParseTree("ProcessGroupBy", __LINE__);
    }
    if ((nullptr == in_groupBy) || (PS_NT_GROUP_BY != in_groupBy->GetNonTerminalType()))
    {
        ThrowInvalidQuerySpecParseTree("ProcessGroupBy", __LINE__);
    }
    if (1 != in_groupBy->GetChildCount())
    {
        ThrowInvalidQuerySpecParseTree("ProcessGroupBy", __LINE__);
    }
    PSParseNode* expressionList = in_groupBy->GetChild(0);
    if (!IsNonTerminalOfType(expressionList, PS_NT_GROUPBY_EXPRESSION_LIST))
    {
        ThrowInvalidQuerySpecParseTree("ProcessGroupBy", __LINE__);
    }
    // Dynamic parameters are refused on the parse nodes, before the grouping expressions are
    // built.
    AESemantics::RejectDynParamsInList(expressionList, varav_wstring(L"GROUP BY"));

    m_queryScope->SetCurrentClause(AE_QS_GROUP_BY);
    // The builder is given the select list as parse nodes, because its expressions do not exist
    // yet at this point.
    AEGroupListBuilder groupListBuilder(m_queryScope, in_selectList);
    m_groupingList = groupListBuilder.Build(expressionList);
    // Available only after Build. It is kept with the grouping list until ConstructNodesInMiddle
    // passes both to the aggregate node.
    m_groupingListOrdinalReferenceMap = groupListBuilder.GetGroupingListOrdinalReferenceMap();
}

void AEQuerySpecBuilder::ProcessHaving(PSParseNode* in_having)
{
    // The count is tested before the child is fetched, and a HAVING without a condition is
    // refused.
    if (!IsNonTerminalOfType(in_having, PS_NT_HAVING) || (1 != in_having->GetChildCount()) ||
        IsAbsentPart(in_having->GetChild(0)))
    {
        ThrowInvalidQuerySpecParseTree("ProcessHaving", __LINE__);
    }
    m_queryScope->SetCurrentClause(AE_QS_HAVING);
    AEBooleanExprBuilder conditionBuilder(m_queryScope);
    // The condition is only stored here. It filters groups, and the aggregate node that yields
    // them is not made until ConstructNodesInMiddle. That it is set also tells IsAggregating that
    // the query groups its input.
    m_havingCondition = conditionBuilder.Build(in_having->GetChild(0));
    if (!m_queryScope->IsTopMost())
    {
        AEBooleanExprOuterRefProcessor::Process(m_havingCondition.Get(), m_queryScope);
    }
    AEBooleanExprProcessor::Process(m_havingCondition.Get(), m_queryScope);
}

void AEQuerySpecBuilder::ProcessSelectList(PSParseNode* in_selectList)
{
    if (IsAbsentPart(in_selectList))
    {
        ThrowInvalidQuerySpecParseTree("ProcessSelectList", __LINE__);
    }
    m_queryScope->SetCurrentClause(AE_QS_SELECT_LIST);
    AESelectListBuilder selectListBuilder(m_queryScope);
    m_selectList = selectListBuilder.Build(in_selectList);
    if (m_selectList.IsNull())
    {
        ThrowInvalidQuerySpecParseTree("ProcessSelectList", __LINE__);
    }
    // Recorded before ORDER BY can append hidden columns. For SELECT a, b ORDER BY c the count
    // stays 2 while the list grows to 3.
    m_queryScope->SetSelectItemCount(static_cast<uint16_t>(m_selectList->GetChildCount()));
    m_queryScope->SetProjectionNeeded();

    // ORDER BY is not among the children of the query specification: the scope supplies its parse
    // node, or null when there is none to process.
    PSParseNode* sortSpecList = m_queryScope->GetPtSortSpecList();
    if (nullptr != sortSpecList)
    {
        ProcessOrderBy(sortSpecList);
    }

    // Runs after ORDER BY, so that hidden sort columns appended to the list are covered as well.
    if (!m_queryScope->IsTopMost())
    {
        AEValueExprOuterRefProcessor::Process(m_selectList.Get(), m_queryScope);
    }

    // When an aggregate is already known, the select list need not be examined. Otherwise the
    // result 1 of DetermineExprType is what counts as containing an aggregate; the column it can
    // report is not used here.
    if (!m_queryScope->HasAggregation())
    {
        AEColumn* column = nullptr;
        const bool hasAggregate =
            (1 == AESemantics::DetermineExprType(m_selectList.Get(), m_queryScope, column));
        // A HAVING condition makes the whole input one group even without an aggregate, so the
        // select list is then stated over that group as well.
        if (!hasAggregate && m_havingCondition.IsNull())
        {
            // A query that neither aggregates nor has HAVING keeps its select list as built, over
            // single rows. SELECT a FROM t ends here, while SELECT 1 FROM t HAVING 1 = 1 goes on.
            return;
        }
    }
    // A column of this query's rows that a sub-query of the select list read before the query
    // was known to aggregate is neither grouped nor aggregated: an aggregate of the select list,
    // a HAVING condition, or an aggregate of this query's columns inside a later sub-query (which
    // this query computes) made it aggregate.
    const std::vector<AEColumn*>& subQueryColumns = m_queryScope->GetSelListSubQueryColRefs();
    // One such column is enough to refuse the query, and the first one found is named in the
    // error.
    if (!subQueryColumns.empty())
    {
        AEQColumnName name;
        subQueryColumns.front()->GetQColName(name);
        throw SESqlErrorException(SESqlError(SE_ERR_NON_GROUPING_COL_IN_SEL_LIST),
                                  std::vector<varav_wstring>(1, AEUtils::GetQColString(name)));
    }
    AEValueExprComposer::Compose(m_selectList.Get(), m_queryScope);
}

void AEQuerySpecBuilder::ProcessOrderBy(PSParseNode* in_sortSpecList)
{
    if (!IsNonTerminalOfType(in_sortSpecList, PS_NT_SORT_SPECIFICATION_LIST))
    {
        ThrowInvalidQuerySpecParseTree("ProcessOrderBy", __LINE__);
    }
    m_queryScope->SetCurrentClause(AE_QS_ORDER_BY);
    // Receives the built select list, so ORDER BY has to be processed after the list exists.
    AESortSpecListBuilder sortSpecListBuilder(m_queryScope, m_selectList.Get());
    AutoPtr<AEValueList> sortKeys = sortSpecListBuilder.Build(in_sortSpecList);
    AutoPtr<std::vector<SESortSpec>> sortSpecs = sortSpecListBuilder.TakeSortSpecs();
    // The loop below pairs key i with specification i, so the two lists must be equally long.
    if (sortKeys.IsNull() || (sortKeys->GetChildCount() != sortSpecs->size()))
    {
        ThrowInvalidQuerySpecParseTree("ProcessOrderBy", __LINE__);
    }
    for (uint32_t i = 0; i < sortSpecs->size(); ++i)
    {
        SESortSpec& sortSpec = (*sortSpecs)[i];
        // A specification that already has a column number is left alone. The others are matched
        // by their expression.
        if (SE_INVALID_COLUMN_NUMBER == sortSpec.m_column)
        {
            ResolveSortSpec(sortSpec, SharedPtr<AEValueExpr>(sortKeys->GetElement(i)));
        }
    }
    m_queryScope->SetSortSpec(sortSpecs);
}

void AEQuerySpecBuilder::ResolveSortSpec(SESortSpec& io_sortSpec, const SharedPtr<AEValueExpr>& in_sortKey)
{
    // Looks for an equal expression and takes the first match, counted from 0: for SELECT a, b
    // ORDER BY b the column is 1. Nothing is added to the list in that case.
    for (uint32_t i = 0; i < m_selectList->GetChildCount(); ++i)
    {
        if (m_selectList->GetElement(i)->IsEquivalent(in_sortKey.Get()))
        {
            io_sortSpec.m_column = static_cast<uint16_t>(i);
            return;
        }
    }
    // A hidden column would change what DISTINCT compares: rows alike in the visible columns but
    // different in the sort key would no longer be duplicates.
    if (m_queryScope->HasDistinct())
    {
        throw SESqlErrorException(SESqlError(SE_ERR_ORDER_BY_EXPR_NOT_IN_SELECT_DISTINCT));
    }
    // A hidden column would make this operand of the set operation wider than the other.
    if (m_queryScope->HasSetOperation())
    {
        throw SESqlErrorException(SESqlError(SE_ERR_ORDER_BY_EXPR_NOT_IN_SELECT_LIST));
    }
    if (in_sortKey.IsNull())
    {
        SETHROW_INVALID_ARG_IN(AEQUERYSPECBUILDER_SOURCE);
    }
    // Tested before the append, so a list already at the maximum is refused and the new index
    // stays within the column limit.
    if (SE_MAX_COLUMN_NUMBER <= m_selectList->GetChildCount())
    {
        throw SESqlErrorException(SESqlError(SE_ERR_MAX_COLUMNS_IN_SELECT_EXCEEDED));
    }
    // A hidden sort column: the select-item count stays, so it is not one of the visible columns.
    SharedPtr<AEValueExpr> hiddenColumn(in_sortKey);
    // Appended at the end, so the positions of the visible columns and of sort columns resolved
    // earlier do not change.
    m_selectList->AddNode(hiddenColumn);
    // ProcessSelectList made this call before the list grew, so it is repeated for the longer
    // list.
    m_queryScope->SetProjectionNeeded();
    // The index of the column just added: a list that had 2 items now has 3, and the column is 2.
    io_sortSpec.m_column = static_cast<uint16_t>(m_selectList->GetChildCount() - 1);
}

// HAVING counts even without GROUP BY or an aggregate. ConstructNodesInMiddle uses this to choose
// between the grouped and the plain form of the tree.
bool AEQuerySpecBuilder::IsAggregating() const
{
    return m_queryScope->HasAggregation() || !m_havingCondition.IsNull();
}

void AEQuerySpecBuilder::ConstructNodesInMiddle()
{
    if (IsAggregating())
    {
        // Takes the collected aggregates out of the scope, so this may happen only once for a
        // query and only after the select list, HAVING and ORDER BY have been processed.
        AutoPtr<AEValueList> aggregationList = m_queryScope->TakeAggrList();
        if (0 == aggregationList->GetChildCount())
        {
            // Only a HAVING condition groups this query: the whole input is one group, whose
            // aggregation still needs a value to produce its one row.
            aggregationList->AddNode(SharedPtr<AEValueExpr>(new AECountStarAggrFunction()));
        }
        // Takes over the input tree, the grouping list and the aggregates. Without GROUP BY there
        // is no grouping list to hand over and the pointer is null.
        AutoPtr<AEAggregate> aggregate(new AEAggregate(
            AutoPtr<AERelationalExpr>(m_result.Detach()), AutoPtr<AEValueList>(m_groupingList.Detach()),
            m_groupingListOrdinalReferenceMap, aggregationList, m_queryScope));
        // The proxy columns are given the address of the aggregate, which stays the same when
        // ownership moves to m_result on the next line.
        UpdateProxyColumns(aggregate.Get());
        m_result = aggregate.Detach();
        if (!m_havingCondition.IsNull())
        {
            // HAVING filters above the aggregate and below the projection, so the tree reads, from
            // the top, project, select, aggregate, input.
            m_result = new AESelect(AutoPtr<AERelationalExpr>(m_result.Detach()), m_havingCondition);
        }
        // An aggregating query is always projected, whatever IsProjectionNeeded would say.
        m_result = new AEProject(AutoPtr<AERelationalExpr>(m_result.Detach()), m_selectList);
    }
    else if (m_queryScope->IsProjectionNeeded())
    {
        m_result = new AEProject(AutoPtr<AERelationalExpr>(m_result.Detach()), m_selectList);
    }
}

void AEQuerySpecBuilder::NameUnnamedExpressions()
{
    // Only a projection at the very top is handled, which is why this runs before DISTINCT and the
    // limit are added. A query without one has no list to name.
    if (m_result.IsNull() || (AE_NT_PROJECT != m_result->GetNodeType()))
    {
        return;
    }
    AEValueList* projectionList = m_result->GetAsProject()->GetProjectionList();
    for (uint32_t i = 0; i < projectionList->GetChildCount(); ++i)
    {
        SharedPtr<AEValueExpr> item(projectionList->GetElement(i));
        if (item->IsUnnamed())
        {
            // The wrapper replaces the item at the same index, so column numbers already stored in
            // the sort specification still hold. Hidden sort columns are in this list too and are
            // named in the same way.
            SharedPtr<AEValueExpr> renamed(new AERename(item, m_queryScope->GetNextExprColumnName()));
            projectionList->ReplaceNode(i, renamed);
        }
    }
}

void AEQuerySpecBuilder::ProcessSelectLimit(PSParseNode* in_selectLimit)
{
    // Both children are required, the count and the place for PERCENT, although the second may be
    // absent in content.
    if (!IsNonTerminalOfType(in_selectLimit, PS_NT_SELECT_LIMIT) || (2 != in_selectLimit->GetChildCount()))
    {
        ThrowInvalidQuerySpecParseTree("ProcessSelectLimit", __LINE__);
    }
    // With an ORDER BY of the same query the limit becomes part of a TOP-N sort made by the
    // caller (for the outermost query unless it is an operand of a set operation).
    if (m_queryScope->HasOrderBy() && (!m_queryScope->IsTopMost() || !m_queryScope->HasSetOperation()))
    {
        // An outermost query with ORDER BY and no set operation returns here without a top node,
        // and so does a nested query with ORDER BY. An outermost query that has both ORDER BY and
        // a set operation goes on and gets its top node below.
        return;
    }
    // The count belongs to none of the clauses, so the scope must not still name the last one
    // processed.
    m_queryScope->SetCurrentClause(AE_QS_NONE);
    AEValueExprBuilder countBuilder(m_queryScope);
    SharedPtr<AEValueExpr> count = countBuilder.Build(in_selectLimit->GetChild(0));
    PSParseNode* percent = in_selectLimit->GetChild(1);
    // Anything but the PERCENT flag, including an absent child, makes the count a number of rows.
    const bool isPercent = !IsAbsentPart(percent) && (PS_DT_FLAG == percent->GetDataType()) &&
                           (QS_FLAG_PERCENT == percent->GetFlagValue());
    m_result = new AETop(AutoPtr<AERelationalExpr>(m_result.Detach()), count, isPercent);
}

void AEQuerySpecBuilder::UpdateProxyColumns(AERelationalExpr* in_aggregate)
{
    // Points each proxy column collected in the scope at the aggregate as the expression it reads
    // from. The aggregate is not owned by the proxies, so it has to stay in the tree as long as
    // they are used.
    for (AEProxyColumn* proxy : m_queryScope->GetProxyColumns())
    {
        proxy->SetRelationalExpr(in_aggregate);
    }
}

} // namespace SQLEngine
} // namespace Varav
