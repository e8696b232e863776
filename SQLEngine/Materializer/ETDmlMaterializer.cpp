/*
 * Turns INSERT, searched DELETE and searched UPDATE statements of the algebra tree into execution
 * nodes. Materialize dispatches through the visitor, and the Visit method reached leaves its node
 * in m_result for Materialize to give away. Each Visit method first materializes the target table
 * through the parent materializer; an insert with a source then adds the source converted to the
 * target types, while delete and update offer their condition to the table as filters and evaluate
 * what it did not take. Statements that read their own target get special treatment, so that they
 * do not act on their own changes.
 */
#include "SQLEngine/Materializer/ETDmlMaterializer.h"

#include "DSI/Client/DSIResultSetColumns.h"
#include "DSI/Client/IColumn.h"
#include "SQLEngine/AETree/AEUtils.h"
#include "SQLEngine/AETree/Boolean/AEBooleanExpr.h"
#include "SQLEngine/AETree/Relational/AERelationalExpr.h"
#include "SQLEngine/AETree/Relational/AETable.h"
#include "SQLEngine/AETree/Statement/AEInsert.h"
#include "SQLEngine/AETree/Statement/AEInsertDefaults.h"
#include "SQLEngine/AETree/Statement/AERowCountStatement.h"
#include "SQLEngine/AETree/Statement/AESearchedDelete.h"
#include "SQLEngine/AETree/Statement/AESearchedUpdate.h"
#include "SQLEngine/AETree/Statement/AESetClause.h"
#include "SQLEngine/AETree/Statement/AESetClauseList.h"
#include "SQLEngine/AETree/Statement/AEStatement.h"
#include "SQLEngine/AETree/Value/AEColumn.h"
#include "SQLEngine/AETree/Value/AEValueList.h"
#include "SQLEngine/DSIExt/DSIExtDataEngineContext.h"
#include "SQLEngine/DSIExt/DSIExtExecutorContext.h"
#include "SQLEngine/DSIExt/SEThrow.h"
#include "SQLEngine/Executor/ETree/Boolean/ETBooleanExpr.h"
#include "SQLEngine/Executor/ETree/Boolean/ETBooleanTrue.h"
#include "SQLEngine/Executor/ETree/Relational/ETRelationalCache.h"
#include "SQLEngine/Executor/ETree/Relational/ETRelationalExpr.h"
#include "SQLEngine/Executor/ETree/Relational/ETTable.h"
#include "SQLEngine/Executor/ETree/Relational/ETUpdatableRelationalExpr.h"
#include "SQLEngine/Executor/ETree/Statement/ETInsert.h"
#include "SQLEngine/Executor/ETree/Statement/ETInsertDefaults.h"
#include "SQLEngine/Executor/ETree/Statement/ETSearchedDelete.h"
#include "SQLEngine/Executor/ETree/Statement/ETSearchedUpdate.h"
#include "SQLEngine/Executor/ETree/Statement/ETSetClause.h"
#include "SQLEngine/Executor/ETree/Statement/ETSetClauseList.h"
#include "SQLEngine/Executor/ETree/Value/ETValueList.h"
#include "SQLEngine/Materializer/ETMaterializer.h"
#include "SQLEngine/Materializer/ETMaterializerUtils.h"
#include "SQLEngine/Materializer/ETPushDownContainer.h"
#include "SQLEngine/Materializer/IPushDownFilter.h"
#include "Support/AutoVector.h"

#include <vector>

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

ETDmlMaterializer::ETDmlMaterializer(ETMaterializer* in_materializer) : m_materializer(in_materializer)
{
    // The other methods use the materializer unchecked, so null is refused at construction.
    if (nullptr == m_materializer)
    {
        SETHROW_INVALID_ARG_IN("Materializer/ETDmlMaterializer");
    }
}

ETDmlMaterializer::~ETDmlMaterializer() {}

AutoPtr<ETRowCountStatement> ETDmlMaterializer::Materialize(AERowCountStatement* in_statement)
{
    if (nullptr == in_statement)
    {
        SETHROW_INVALID_ARG_IN("Materializer/ETDmlMaterializer");
    }
    // A visit that stores nothing then yields a null result instead of an earlier statement's
    // node.
    m_result.Clear();
    in_statement->AcceptVisitor(*this);
    return AutoPtr<ETRowCountStatement>(m_result.Detach());
}

// Builds the execution form of one "column = value" assignment. The value is materialized first
// and then fitted to the type of the assigned column, which the clause refers to by column number.
// The returned node is newly allocated and belongs to the caller.
ETSetClause* ETDmlMaterializer::Materialize(AESetClause* in_clause)
{
    if (nullptr == in_clause)
    {
        SETHROW_INVALID_ARG_IN("Materializer/ETDmlMaterializer");
    }
    AEColumn* column = in_clause->GetColumn();
    SharedPtr<ETValueExpr> value(m_materializer->MaterializeValueExpr(in_clause->GetValue()));
    // The conversion is worked out from the algebra value's type and the column's metadata. The
    // shared pointer is handed over so that a conversion node can be put around the value, which
    // is why the clause is built only afterwards.
    ETMaterializerUtils::AddConversionNode(in_clause->GetValue(), *column->GetMetadata(), value,
                                           m_materializer->GetExecutorContext()->GetWarningListener());
    return new ETSetClause(column->GetColumnNum(), value);
}

// Materializes the rows to insert and converts their columns, by position, to the types of the
// columns they go into. For INSERT INTO t (b, a) SELECT x, y FROM s, the target types are those of
// b and a in that order, so x is fitted to b and y to a.
AutoPtr<ETRelationalExpr> ETDmlMaterializer::MaterializeInsertValues(AEInsert* in_node)
{
    DSIExtExecutorContext* context = m_materializer->GetExecutorContext();
    AERelationalExpr* sourceNode = in_node->GetSource();
    AutoPtr<ETRelationalExpr> source(m_materializer->MaterializeRelationalExpr(sourceNode, nullptr));

    // A source that reads the target sees the rows being inserted (a table read again, as the
    // inner side of a join is, finds them), whatever cursors the connection promises: read it
    // whole first, so that INSERT INTO t SELECT * FROM t inserts each row of t once.
    if (in_node->IsRecursive())
    {
        // The cache is described by the source's own columns and sits below any conversion, so it
        // holds rows in the source's types and they are converted as they are read back.
        AutoPtr<DSI::IColumns> columns(sourceNode->CreateResultSetColumns());
        source = AutoPtr<ETRelationalExpr>(
            new ETRelationalCache(std::move(source), std::move(columns), context->IsCanceled()));
    }

    std::vector<SqlTypeMetadata*> targetTypes;
    AEValueList* insertColumns = in_node->GetInsertColumns();
    // Declared outside the branch because targetTypes keeps bare pointers to the metadata of these
    // columns, which must stay alive until AddConversionNode has used them.
    AutoPtr<DSI::DSIResultSetColumns> tableColumns;
    // A missing column list and an empty one mean the same here: the source supplies the table's
    // columns in table order.
    if ((nullptr != insertColumns) && (0 < insertColumns->GetChildCount()))
    {
        for (uint32_t i = 0; i < insertColumns->GetChildCount(); ++i)
        {
            targetTypes.push_back(insertColumns->GetElement(i)->GetMetadata());
        }
    }
    else
    {
        tableColumns = in_node->GetTable()->CreateResultSetColumns();
        for (uint16_t i = 0; i < tableColumns->GetColumnCount(); ++i)
        {
            targetTypes.push_back(tableColumns->GetColumn(i)->GetMetadata());
        }
    }
    ETMaterializerUtils::AddConversionNode(targetTypes, sourceNode, source, context->GetWarningListener());
    return source;
}

void ETDmlMaterializer::VisitInsert(AEInsert* in_node)
{
    AETable* tableNode = in_node->GetTable();
    AutoPtr<ETRelationalExpr> target(m_materializer->MaterializeRelationalExpr(tableNode, nullptr));
    target->SetCanReopenAfterClose();

    AutoPtr<ETValueList> insertColumns;
    AEValueList* columnList = in_node->GetInsertColumns();
    // Without a column list insertColumns stays null, and ETInsert receives it that way.
    if (nullptr != columnList)
    {
        insertColumns = m_materializer->MaterializeValueList(columnList);
    }
    AutoPtr<ETRelationalExpr> source(MaterializeInsertValues(in_node));
    AutoPtr<DSI::IColumns> tableColumns(tableNode->CreateResultSetColumns());

    // GetAsTable refuses a target that is not a table before anything is handed over.
    ETTable* table = target->GetAsTable();
    // The table pointer refers to the node that target owns. Releasing target here leaves the
    // AutoPtr passed to ETInsert as the single owner; otherwise the node would be deleted twice.
    target.Detach();
    m_result = new ETInsert(AutoPtr<ETTable>(table), std::move(tableColumns), std::move(insertColumns),
                            std::move(source), m_materializer->GetExecutorContext()->IsCanceled());
}

// There is neither a source nor a column list to prepare, so the target table is the only input of
// the node.
void ETDmlMaterializer::VisitInsertDefaults(AEInsertDefaults* in_node)
{
    AutoPtr<ETRelationalExpr> target(m_materializer->MaterializeRelationalExpr(in_node->GetTable(), nullptr));
    target->SetCanReopenAfterClose();
    ETTable* table = target->GetAsTable();
    target.Detach();
    m_result = new ETInsertDefaults(AutoPtr<ETTable>(table));
}

// Splits the condition into filters and materializes the target table with those it may take over.
// The caller owns both the filters and the container, because the container refers to the filters
// and is consulted again by MaterializeRemainingCondition.
AutoPtr<ETRelationalExpr>
ETDmlMaterializer::MaterializeSearchedTarget(AETable* in_table, AEBooleanExpr* in_condition,
                                             bool in_decidesFirst, AutoVector<IPushDownFilter>& io_filters,
                                             ETPushDownContainer& io_container)
{
    ETMaterializerUtils::SplitFilterForPushDown(in_condition, io_filters);
    for (IPushDownFilter* filter : io_filters)
    {
        // When the statement decides first, a filter that itself reads the target is withheld and
        // stays in the remaining condition. For a target t with the filters a = 1 and b IN (SELECT
        // b FROM t), the first is still offered and the second is not.
        if (!in_decidesFirst || !AEUtils::ReadsDataEngineTable(filter->GetFilter(), in_table))
        {
            io_container.AddFilter(filter);
        }
    }
    AutoPtr<ETRelationalExpr> target(m_materializer->MaterializeRelationalExpr(in_table, &io_container));
    target->SetCanReopenAfterClose();
    return target;
}

// Builds the part of the condition that the statement must evaluate itself. Call it only after
// MaterializeSearchedTarget, since the container knows which filters were taken only once the
// table has been materialized.
AutoPtr<ETBooleanExpr>
ETDmlMaterializer::MaterializeRemainingCondition(AEBooleanExpr* in_condition,
                                                 const IPushDownContainer& in_container)
{
    AutoPtr<AEBooleanExpr> remaining(
        ETMaterializerUtils::RemovePushedDownFilters(in_condition, in_container));
    // Nothing is left when the table took over the whole condition. Each row the target then
    // returns qualifies, so the condition becomes a constant TRUE.
    if (remaining.IsNull())
    {
        return AutoPtr<ETBooleanExpr>(new ETBooleanTrue());
    }
    // Must come before the move below, which empties remaining.
    AutoPtr<ETBooleanExpr> condition(m_materializer->MaterializeBooleanExpr(remaining.Get()));
    // The execution nodes keep pointers into the rest: the statement keeps it alive.
    m_materializer->GetExecutorContext()->GetCurrentlyMaterializingStatement()->CacheBooleanExpr(
        std::move(remaining));
    return condition;
}

void ETDmlMaterializer::VisitSearchedDelete(AESearchedDelete* in_node)
{
    // A condition that reads the target table must not see the statement's own deletions.
    const bool decidesFirst = AEUtils::ReadsDataEngineTable(in_node->GetCondition(), in_node->GetTable());
    // The container and the filters live until the end of this method, because both the target and
    // the remaining condition are worked out from them.
    ETPushDownContainer container(nullptr);
    AutoVector<IPushDownFilter> filters;
    AutoPtr<ETRelationalExpr> target(MaterializeSearchedTarget(in_node->GetTable(), in_node->GetCondition(),
                                                               decidesFirst, filters, container));
    // The same node as target under another type. Target keeps ownership while the condition is
    // materialized, so an exception there still frees the node.
    ETUpdatableRelationalExpr* updatable = target->GetAsUpdatableRelationalExpr();

    AutoPtr<ETBooleanExpr> condition(MaterializeRemainingCondition(in_node->GetCondition(), container));
    target.Detach();
    // The address of the cancel flag is passed rather than its value, so the node can notice a
    // cancellation raised while it runs.
    m_result = new ETSearchedDelete(AutoPtr<ETUpdatableRelationalExpr>(updatable), std::move(condition),
                                    &m_materializer->GetExecutorContext()->IsCanceled(), decidesFirst);
}

void ETDmlMaterializer::VisitSearchedUpdate(AESearchedUpdate* in_node)
{
    AETable* tableNode = in_node->GetTable();
    // Neither the condition nor a value may see the statement's own changes.
    const bool decidesFirst = AEUtils::ReadsDataEngineTable(in_node->GetCondition(), tableNode) ||
                              AEUtils::ReadsDataEngineTable(in_node->GetSetClauseList(), tableNode);
    ETPushDownContainer container(nullptr);
    AutoVector<IPushDownFilter> filters;
    AutoPtr<ETRelationalExpr> target(
        MaterializeSearchedTarget(tableNode, in_node->GetCondition(), decidesFirst, filters, container));
    ETUpdatableRelationalExpr* updatable = target->GetAsUpdatableRelationalExpr();

    // Set clauses are never pushed down, so the whole list is materialized, whereas the condition
    // is reduced to what the table left over.
    AutoPtr<ETSetClauseList> clauses(m_materializer->MaterializeSetClauseList(in_node->GetSetClauseList()));
    AutoPtr<ETBooleanExpr> condition(MaterializeRemainingCondition(in_node->GetCondition(), container));
    AutoPtr<DSI::IColumns> columns(tableNode->CreateResultSetColumns());
    // Ownership moves only after the clauses, condition and columns have been built; until then
    // target frees the node if one of those steps throws.
    target.Detach();
    m_result = new ETSearchedUpdate(AutoPtr<ETUpdatableRelationalExpr>(updatable), std::move(columns),
                                    std::move(clauses), std::move(condition),
                                    &m_materializer->GetExecutorContext()->IsCanceled(), decidesFirst);
}

} // namespace SQLEngine
} // namespace Varav
