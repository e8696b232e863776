// The relational operations of the engine's materializer: where a selection's condition goes
// to the data engine and where an ETSelect stays, where sort, distinct, union and TOP
// operators sit, when a sub-query is cached, and how the rows of a multi-row INSERT become one
// relation. Tables, joins and aggregations are built by their specialized materializers.
#include "SQLEngine/Materializer/ETVaravMaterializer.h"

#include "SQLEngine/AETree/Boolean/AEBooleanExpr.h"
#include "SQLEngine/AETree/AENodeType.h"
#include "SQLEngine/AETree/Relational/AEAggregate.h"
#include "SQLEngine/AETree/Relational/AECrossJoin.h"
#include "SQLEngine/AETree/Relational/AEDistinct.h"
#include "SQLEngine/AETree/Relational/AEDummyTable.h"
#include "SQLEngine/AETree/Relational/AEExcept.h"
#include "SQLEngine/AETree/Relational/AEInsertionTable.h"
#include "SQLEngine/AETree/Relational/AEIntersect.h"
#include "SQLEngine/AETree/Relational/AEJoin.h"
#include "SQLEngine/AETree/Relational/AEProcedure.h"
#include "SQLEngine/AETree/Relational/AEProject.h"
#include "SQLEngine/AETree/Relational/AESelect.h"
#include "SQLEngine/AETree/Relational/AESort.h"
#include "SQLEngine/AETree/Relational/AESubQuery.h"
#include "SQLEngine/AETree/Relational/AETable.h"
#include "SQLEngine/AETree/Relational/AETableConstructor.h"
#include "SQLEngine/AETree/Relational/AETop.h"
#include "SQLEngine/AETree/Relational/AETopNSort.h"
#include "SQLEngine/AETree/Relational/AEUnion.h"
#include "SQLEngine/AETree/Statement/AEStatement.h"
#include "SQLEngine/AETree/Value/AEValueExpr.h"
#include "SQLEngine/AETree/Value/AEValueList.h"
#include "SQLEngine/DSIExt/DSIExtExecutorContext.h"
#include "SQLEngine/DSIExt/SESqlError.h"
#include "SQLEngine/DSIExt/SESqlErrorException.h"
#include "SQLEngine/DSIExt/SEThrow.h"
#include "SQLEngine/Executor/ETree/Boolean/ETBooleanExpr.h"
#include "SQLEngine/Executor/ETree/Relational/ETDistinctMove.h"
#include "SQLEngine/Executor/ETree/Relational/ETDummyTable.h"
#include "SQLEngine/Executor/ETree/Relational/ETProcedure.h"
#include "SQLEngine/Executor/ETree/Relational/ETProject.h"
#include "SQLEngine/Executor/ETree/Relational/ETRelationalCache.h"
#include "SQLEngine/Executor/ETree/Relational/ETRelationalExpr.h"
#include "SQLEngine/Executor/ETree/Relational/ETSelect.h"
#include "SQLEngine/Executor/ETree/Relational/ETSort.h"
#include "SQLEngine/Executor/ETree/Relational/ETSubQuery.h"
#include "SQLEngine/Executor/ETree/Relational/ETTableConstructor.h"
#include "SQLEngine/Executor/ETree/Relational/ETTop.h"
#include "SQLEngine/Executor/ETree/Relational/ETUnionAll.h"
#include "SQLEngine/Executor/ETree/Value/ETColumnRef.h"
#include "SQLEngine/Executor/ETree/Value/ETValueExpr.h"
#include "SQLEngine/Executor/ETree/Value/ETValueList.h"
#include "SQLEngine/Materializer/ETAggregateMaterializer.h"
#include "SQLEngine/Materializer/ETCorrelatedSelectMaterializer.h"
#include "SQLEngine/Materializer/ETJoinMaterializer.h"
#include "SQLEngine/Materializer/ETMaterializerUtils.h"
#include "SQLEngine/Materializer/ETPushDownContainer.h"
#include "SQLEngine/Materializer/ETTableMaterializer.h"
#include "SQLEngine/Materializer/IPushDownFilter.h"
#include "SQLEngine/Materializer/IPushDownSort.h"
#include "DSI/Client/IColumn.h"
#include "DSI/Client/IColumns.h"
#include "Support/AutoVector.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"
#include "Support/TypedDataWrapper/SqlTypeMetadataFactory.h"

#include <sql.h>
#include <sqlext.h>

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

namespace ETVaravMaterializerRelational
{

const char* const SOURCE_PATH = "Materializer/ETVaravMaterializer";

// The statement being materialized, which keeps the algebra conditions made on the way.
AEStatement* GetStatement(ETMaterializer* in_materializer)
{
    AEStatement* statement = in_materializer->GetExecutorContext()->GetCurrentlyMaterializingStatement();
    // CacheBooleanExpr takes over the condition a selection has left, so without a current
    // statement that condition would have no owner. The call is refused instead.
    if (nullptr == statement)
    {
        SETHROW_INVALID_OPR_IN("CacheBooleanExpr", SOURCE_PATH);
    }
    return statement;
}

// The type of each of the relation's columns, in column order.
std::vector<SqlTypeMetadata*> ColumnTypesOf(AERelationalExpr* in_relation)
{
    std::vector<SqlTypeMetadata*> types;
    const uint16_t columnCount = in_relation->GetColumnCount();
    types.reserve(columnCount);
    for (uint16_t i = 0; i < columnCount; ++i)
    {
        // The vector holds raw pointers to the metadata the columns hand out and frees none of
        // them, so it must not be used after the relation is gone.
        types.push_back(in_relation->GetColumn(i)->GetMetadata());
    }
    return types;
}

// Both branches of the union, each delivering the union's column types, under an ETUnionAll.
// No filter and no sort is offered to either branch.
AutoPtr<ETRelationalExpr> MaterializerUnionHelper(
    ETMaterializer* in_materializer,
    IPushDownContainer* in_container,
    AEUnion* in_union)
{
    AERelationalExpr* leftAlgebra = in_union->GetLeftOperand();
    AERelationalExpr* rightAlgebra = in_union->GetRightOperand();

    AutoPtr<ETRelationalExpr> left;
    {
        // Each branch gets its own local container, whose scope ends before the other branch
        // starts. Nothing is copied into it from in_container, so filters and a sort offered from
        // above stay with the node that offered them.
        ETPushDownContainer leftContainer(in_container);
        left = in_materializer->MaterializeRelationalExpr(leftAlgebra, &leftContainer);
    }
    AutoPtr<ETRelationalExpr> right;
    {
        ETPushDownContainer rightContainer(in_container);
        right = in_materializer->MaterializeRelationalExpr(rightAlgebra, &rightContainer);
    }

    // The target types come from the union node, not from either branch. If the union reports
    // BIGINT for a column that one branch delivers as INTEGER, that branch has to be converted.
    const std::vector<SqlTypeMetadata*> types(ColumnTypesOf(in_union));
    IWarningListener* listener = in_materializer->GetExecutorContext()->GetWarningListener();
    // Both calls may replace the branch they are given, so they must come before the branches are
    // moved into the ETUnionAll.
    ETMaterializerUtils::AddConversionNode(types, leftAlgebra, left, listener);
    ETMaterializerUtils::AddConversionNode(types, rightAlgebra, right, listener);

    return AutoPtr<ETRelationalExpr>(new ETUnionAll(std::move(left), std::move(right)));
}

// An ETSort over the node's execution tree. An empty key is filled with every column of the
// node, ascending. The received filters are offered below, the received sort is not.
AutoPtr<ETSort> MaterializeSortHelper(
    ETMaterializer* in_materializer,
    IPushDownContainer* in_container,
    AERelationalExpr* in_node,
    std::vector<SESortSpec>& io_sortSpecs,
    bool in_isUnion)
{
    // Filters may go below a sort because dropping rows first leaves the order of the others
    // unchanged. A sort received from above is left out, since the ETSort built here sets its own
    // order.
    ETPushDownContainer localContainer(in_container);
    if (nullptr != in_container)
    {
        for (IPushDownFilter* filter : in_container->GetFilters())
        {
            localContainer.AddFilter(filter);
        }
    }

    // The caller's vector itself is filled, and MaterializeDistinctHelper reads the completed key
    // back from it. For a node of three columns the key becomes columns 0, 1 and 2, all ascending.
    if (io_sortSpecs.empty())
    {
        const uint16_t columnCount = in_node->GetColumnCount();
        for (uint16_t i = 0; i < columnCount; ++i)
        {
            io_sortSpecs.push_back(SESortSpec(i, true));
        }
    }

    AutoPtr<ETRelationalExpr> input;
    if (in_isUnion)
    {
        // The branches are built directly, because materializing the union node in the ordinary
        // way would lead back to MaterializeUnion, and for a union without ALL from there into
        // this helper again without end. Filters collected in localContainer go no further than
        // this point, as the union helper offers none to its branches.
        AEUnion* algebraUnion = in_node->GetAsUnion();
        input = MaterializerUnionHelper(in_materializer, &localContainer, algebraUnion);
        // The ETUnionAll is recorded while the sort is being built. MaterializeUnion later
        // replaces this entry with the ETDistinctMove that stands for the whole union.
        algebraUnion->SetMaterializedExpr(input.Get());
    }
    else
    {
        input = in_materializer->MaterializeRelationalExpr(in_node, &localContainer);
    }

    DSIExtExecutorContext* context = in_materializer->GetExecutorContext();
    AutoPtr<DSI::IColumns> columns(in_node->CreateResultSetColumns());
    AutoPtr<ETSort> sort(new ETSort(
        std::move(input), std::move(columns), io_sortSpecs, context->IsCanceled(), context->GetDataEngineContext()));

    // The dependencies are complete only once the input has been materialized, so this loop
    // follows it. The sort registers with each relation it depends on, to be told when the rows it
    // has sorted no longer hold.
    for (AERelationalExpr* relation : localContainer.GetSubTreeDependencies())
    {
        ETRelationalExpr* node = relation->GetMaterializedExpr();
        // A relation that others depend on must already have its execution node recorded by
        // SetMaterializedExpr; there is nothing to register with otherwise.
        if (nullptr == node)
        {
            SETHROW_INVALID_OPR_IN("RegisterCacheInvalidationListener", SOURCE_PATH);
        }
        node->RegisterCacheInvalidationListener(sort.Get());
        // Set only when there is at least one dependency, so a sort that depends on no such
        // relation is not marked.
        sort->SetReadsOuterRows();
    }
    return sort;
}

// An ETDistinctMove over a sort of the node on every column ascending (the union's branches
// under an ETUnionAll when in_isUnion).
AutoPtr<ETRelationalExpr> MaterializeDistinctHelper(
    ETMaterializer* in_materializer,
    IPushDownContainer* in_container,
    AERelationalExpr* in_sorted,
    AERelationalExpr* in_result,
    bool in_isUnion)
{
    // The key is left empty on purpose: the sort helper then fills in every column, which places
    // equal rows next to each other for the ETDistinctMove.
    std::vector<SESortSpec> sortSpecs;
    AutoPtr<ETRelationalExpr> sort(
        MaterializeSortHelper(in_materializer, in_container, in_sorted, sortSpecs, in_isUnion));

    // Column numbers are taken from the completed key, so the distinct step compares the same
    // columns the sort ordered by. Two columns give 0 and 1.
    std::vector<uint16_t> keyColumns;
    keyColumns.reserve(sortSpecs.size());
    for (const SESortSpec& spec : sortSpecs)
    {
        keyColumns.push_back(spec.m_column);
    }
    // The columns describe in_result, which for a DISTINCT is the node above the sorted operand
    // and for a union is the same node as in_sorted.
    AutoPtr<DSI::IColumns> columns(in_result->CreateResultSetColumns(keyColumns));
    return AutoPtr<ETRelationalExpr>(new ETDistinctMove(std::move(sort), std::move(columns), keyColumns,
                                                        in_materializer->GetExecutorContext()->GetDataEngineContext()));
}

// An ETTop over the operand, sorted first when a sort key is given. The count is delivered as
// DOUBLE for a percentage and as BIGINT otherwise. No filter passes below a TOP.
AutoPtr<ETRelationalExpr> MaterializeTopHelper(
    ETMaterializer* in_materializer,
    IPushDownContainer* in_container,
    AERelationalExpr* in_operand,
    AEValueExpr* in_count,
    bool in_isPercent,
    const std::vector<SESortSpec>* in_sortSpecs)
{
    // The received filters are not copied, because filtering first would change which rows are
    // counted. With TOP 2 over 5, 1, 7 and the condition x > 4, filtering above gives 5, while
    // filtering below would give 5 and 7.
    ETPushDownContainer localContainer(in_container);
    // A received sort passes down only when the TOP has no key of its own. With a key, that key
    // decides which rows are kept, and another order below would serve no purpose.
    if ((nullptr != in_container) && (nullptr == in_sortSpecs) && (nullptr != in_container->GetSort()))
    {
        localContainer.SetSort(in_container->GetSort());
    }

    AutoPtr<ETRelationalExpr> input;
    if (nullptr != in_sortSpecs)
    {
        // The sort helper may add to the key it is given, so it works on a copy and the algebra
        // node's own key stays unchanged.
        std::vector<SESortSpec> sortSpecs(*in_sortSpecs);
        // The last argument is false even if the operand is a union: it is then materialized in
        // the ordinary way, with its own handling of ALL and duplicates.
        input = MaterializeSortHelper(in_materializer, &localContainer, in_operand, sortSpecs, false);
    }
    else
    {
        input = in_materializer->MaterializeRelationalExpr(in_operand, &localContainer);
    }

    SharedPtr<ETValueExpr> count(in_materializer->MaterializeValueExpr(in_count));
    // DOUBLE keeps the fraction of a percentage, so 2.5 PERCENT stays 2.5, where BIGINT could not
    // hold it. A plain row count such as TOP 10 becomes a BIGINT 10.
    AutoPtr<SqlTypeMetadata> countType(SqlTypeMetadataFactory::GetInstance().CreateNewSqlTypeMetadata(
        in_isPercent ? SQL_DOUBLE : SQL_BIGINT, false, ZOV_BUFFER_OWNED));
    // The conversion may replace count, so it must precede the construction of the ETTop that uses
    // it.
    ETMaterializerUtils::AddConversionNode(
        in_count, *countType, count, in_materializer->GetExecutorContext()->GetWarningListener());

    return AutoPtr<ETRelationalExpr>(new ETTop(std::move(input), count, in_isPercent));
}

// The execution projection list with each column reference that reads a relation inside the
// join pointed at the join's node, its column number shifted by that relation's offset in the
// join's output. Other elements are shared as they are.
AutoPtr<ETValueList> RepointOverJoin(AEJoin* in_join, ETRelationalExpr* in_joinNode, ETValueList* in_list)
{
    AutoPtr<ETValueList> repointed(new ETValueList());
    const uint32_t count = in_list->GetChildCount();
    for (uint32_t i = 0; i < count; ++i)
    {
        ETValueExpr* item = in_list->GetItem(i);
        SharedPtr<ETValueExpr> element(item);
        // Only an element that is itself a column reference is examined. An element such as a + 1
        // is passed on whole, with the references inside it unchanged.
        if (ET_NT_COLUMN_REF == item->GetNodeType())
        {
            ETColumnRef* reference = item->GetAsColumnRef();
            uint16_t offset = 0;
            // If the relation starts at offset 3 in the join's output, its column 1 becomes column
            // 4 of the join node. A reference to a relation outside the join finds no offset and
            // keeps its own operator and number.
            if (ETMaterializerUtils::GetColumnOffset(in_join, reference->GetOperator(), offset))
            {
                element = SharedPtr<ETValueExpr>(new ETColumnRef(
                    in_joinNode,
                    static_cast<uint16_t>(reference->GetColumnNumber() + offset),
                    reference->IsOuterReference()));
            }
        }
        // One element is added for each one read, so positions in the projection list stay the
        // same.
        repointed->AddNode(element);
    }
    return repointed;
}

} // namespace ETVaravMaterializerRelational

using namespace ETVaravMaterializerRelational;

AutoPtr<ETRelationalExpr> ETVaravMaterializer::MaterializeAggregate(AEAggregate* in_node, IPushDownContainer* in_container)
{
    // The container is given to the constructor here, whereas the join and table materializers
    // receive it with the call.
    ETAggregateMaterializer materializer(this, in_container);
    return AutoPtr<ETRelationalExpr>(materializer.Materialize(in_node));
}

AutoPtr<ETRelationalExpr> ETVaravMaterializer::MaterializeCrossJoin(AECrossJoin* in_node, IPushDownContainer* in_container)
{
    ETJoinMaterializer materializer(this);
    return AutoPtr<ETRelationalExpr>(materializer.MaterializeCrossJoin(in_node, in_container));
}

AutoPtr<ETRelationalExpr> ETVaravMaterializer::MaterializeDistinct(AEDistinct* in_node, IPushDownContainer* in_container)
{
    // Filters received from above can go below a DISTINCT, since a condition on the column values
    // keeps or drops equal rows together. The operand is what gets sorted, while the result
    // columns come from the DISTINCT node.
    AutoPtr<ETRelationalExpr> result(
        MaterializeDistinctHelper(this, in_container, in_node->GetOperand(), in_node, false));
    in_node->SetMaterializedExpr(result.Get());
    return result;
}

// The result depends on neither the node nor the container, so both parameters stay unnamed.
AutoPtr<ETRelationalExpr> ETVaravMaterializer::MaterializeDummyTable(AEDummyTable*, IPushDownContainer*)
{
    return AutoPtr<ETRelationalExpr>(new ETDummyTable());
}

AutoPtr<ETRelationalExpr> ETVaravMaterializer::MaterializeExcept(AEExcept*, IPushDownContainer*)
{
    // EXCEPT has no execution operator: refused as a feature, as the clone validator does.
    throw SESqlErrorException(SESqlError(SE_ERR_FEATURE_NOT_SUPPORTED));
}

AutoPtr<ETRelationalExpr> ETVaravMaterializer::MaterializeIntersect(AEIntersect*, IPushDownContainer*)
{
    // INTERSECT has no execution operator: refused as a feature, as the clone validator does.
    throw SESqlErrorException(SESqlError(SE_ERR_FEATURE_NOT_SUPPORTED));
}

AutoPtr<ETRelationalExpr> ETVaravMaterializer::MaterializeJoin(AEJoin* in_node, IPushDownContainer* in_container)
{
    ETJoinMaterializer materializer(this);
    return AutoPtr<ETRelationalExpr>(materializer.MaterializeJoin(in_node, in_container));
}

AutoPtr<ETRelationalExpr> ETVaravMaterializer::MaterializeProject(AEProject* in_node, IPushDownContainer* in_container)
{
    ETPushDownContainer localContainer(in_container);
    // Declared in this scope so that a sort rewritten in terms of the operand's columns stays
    // alive while the operand is being materialized.
    AutoPtr<IPushDownSort> sort;
    ETMaterializerUtils::PushDownThroughProject(in_node, in_container, localContainer, sort);

    AERelationalExpr* operand = in_node->GetOperand();
    // The operand comes before the projection list, because an ETColumnRef holds the execution
    // node it reads and that node has to exist first.
    AutoPtr<ETRelationalExpr> input(MaterializeRelationalExpr(operand, &localContainer));
    AutoPtr<ETValueList> list(MaterializeValueList(in_node->GetProjectionList()));

    if (AE_NT_JOIN == operand->GetNodeType())
    {
        // The old list is read in full before the assignment releases it; elements that were not
        // replaced live on in the new one. This must happen while input still holds the join node,
        // and the pointer stays good after the move below because the ETProject takes the node
        // over.
        list = RepointOverJoin(operand->GetAsJoin(), input.Get(), list.Get());
    }

    AutoPtr<ETRelationalExpr> project(new ETProject(std::move(input), std::move(list), in_node->GetProjectionList()));
    in_node->SetMaterializedExpr(project.Get());
    return project;
}

// Offers the condition downwards first, then looks at what was not taken. The result is the
// operand's node alone, an index seek, or an ETSelect over the operand, depending on what remains
// of the condition.
AutoPtr<ETRelationalExpr> ETVaravMaterializer::MaterializeSelect(AESelect* in_node, IPushDownContainer* in_container)
{
    ETPushDownContainer localContainer(in_container);
    if (nullptr != in_container)
    {
        // A selection drops rows without reordering them, so a sort wanted above may be delivered
        // from below.
        if (nullptr != in_container->GetSort())
        {
            localContainer.SetSort(in_container->GetSort());
        }
        // Filters from above are passed on as they are. One that is not taken below is not applied
        // here, as only this node's own condition is examined afterwards; it remains with the
        // selection that offered it.
        for (IPushDownFilter* filter : in_container->GetFilters())
        {
            localContainer.AddFilter(filter);
        }
    }

    // The vector owns the parts of this node's condition while the container is only shown
    // pointers to them, so it has to live until the leftover condition has been worked out.
    AutoVector<IPushDownFilter> ownFilters;
    ETMaterializerUtils::SplitFilterForPushDown(in_node->GetSelectCond(), ownFilters);
    for (IPushDownFilter* filter : ownFilters)
    {
        localContainer.AddFilter(filter);
    }

    // The operand must be materialized before the leftover is computed, since this is the step in
    // which filters are accepted.
    AutoPtr<ETRelationalExpr> input(MaterializeRelationalExpr(in_node->GetOperand(), &localContainer));

    // For a = 1 AND b > 2, if only a = 1 was accepted below, b > 2 remains; if both were accepted,
    // the result is null.
    AutoPtr<AEBooleanExpr> remaining(
        ETMaterializerUtils::RemovePushedDownFilters(in_node->GetSelectCond(), localContainer));
    // With the whole condition handled below, no ETSelect is needed, and the operand's execution
    // node is recorded for the selection as well.
    if (remaining.IsNull())
    {
        in_node->SetMaterializedExpr(input.Get());
        return input;
    }

    // A correlated filter keyed by equalities seeks an index of its operand per outer row.
    AutoPtr<ETRelationalExpr> seek(
        ETCorrelatedSelectMaterializer::Materialize(this, in_node, localContainer, remaining.Get(), input));
    // A null seek means that this form does not apply, and input then goes into the plain ETSelect
    // below.
    if (!seek.IsNull())
    {
        // The leftover condition is a tree owned only by this method. Handing it to the statement
        // keeps it from being freed on return, while the execution nodes built from it go on being
        // used.
        GetStatement(this)->CacheBooleanExpr(std::move(remaining));
        in_node->SetMaterializedExpr(seek.Get());
        return seek;
    }

    // The execution condition has to be built before the next line, which moves the algebra
    // condition away and leaves remaining empty.
    AutoPtr<ETBooleanExpr> condition(MaterializeBooleanExpr(remaining.Get()));
    GetStatement(this)->CacheBooleanExpr(std::move(remaining));
    AutoPtr<ETRelationalExpr> select(new ETSelect(std::move(input), std::move(condition)));
    in_node->SetMaterializedExpr(select.Get());
    return select;
}

AutoPtr<ETRelationalExpr> ETVaravMaterializer::MaterializeSort(AESort* in_node, IPushDownContainer* in_container)
{
    // A copy, because the sort helper fills an empty key in place and the node's own key must not
    // change.
    std::vector<SESortSpec> sortSpecs(in_node->GetSortSpecs());
    AutoPtr<ETRelationalExpr> sort(MaterializeSortHelper(this, in_container, in_node->GetOperand(), sortSpecs, false));
    in_node->SetMaterializedExpr(sort.Get());
    return sort;
}

AutoPtr<ETRelationalExpr> ETVaravMaterializer::MaterializeSubQuery(AESubQuery* in_node, IPushDownContainer* in_container)
{
    ETPushDownContainer localContainer(in_container);
    // Owns filters created for the operand, so it has to outlive the materialization of the child
    // that is offered them.
    AutoVector<IPushDownFilter> extraFilters;
    ETMaterializerUtils::PushDownThroughSubquery(this, in_node, in_container, localContainer, extraFilters);

    AutoPtr<ETRelationalExpr> child(MaterializeRelationalExpr(in_node->GetOperand(), &localContainer));

    AutoPtr<ETRelationalExpr> result;
    // Rows can be kept and reused only if they do not change with an outer row. A sub-query not
    // marked as correlated may still depend on another relation through its container, and this
    // shows only after the child has been materialized, so the test cannot be moved up. A
    // sub-query in a FROM clause is not cached here either.
    if (in_node->IsCorrelated() || in_node->IsInFromClause() || !localContainer.GetSubTreeDependencies().empty())
    {
        result = new ETSubQuery(
            std::move(child), in_node->IsCorrelated(), in_node->IsOuterJoinExpr(), in_node->IsInFromClause());
    }
    else
    {
        // An uncorrelated sub-query outside FROM without dependencies, as in x IN (SELECT y FROM
        // t), gives the same rows for each outer row. The cache saves running the child again.
        AutoPtr<DSI::IColumns> columns(in_node->CreateResultSetColumns());
        result = new ETRelationalCache(std::move(child), std::move(columns), GetExecutorContext()->IsCanceled());
    }
    in_node->SetMaterializedExpr(result.Get());
    return result;
}

AutoPtr<ETRelationalExpr> ETVaravMaterializer::MaterializeTable(AETable* in_node, IPushDownContainer* in_container)
{
    ETTableMaterializer materializer(this);
    return AutoPtr<ETRelationalExpr>(materializer.Materialize(in_node, in_container));
}

// Builds a relation of one row. The container is not read, so a filter offered from above stays
// unaccepted and is applied by the selection that offered it.
AutoPtr<ETRelationalExpr> ETVaravMaterializer::MaterializeTableConstructor(AETableConstructor* in_node, IPushDownContainer*)
{
    AutoPtr<ETValueList> row(MaterializeValueList(in_node->GetOperand()));
    AutoPtr<ETRelationalExpr> result(new ETTableConstructor(std::move(row)));
    in_node->SetMaterializedExpr(result.Get());
    return result;
}

AutoPtr<ETRelationalExpr> ETVaravMaterializer::MaterializeTop(AETop* in_node, IPushDownContainer* in_container)
{
    // The null key tells the helper to build no sort of its own and to pass a received sort on to
    // the operand.
    AutoPtr<ETRelationalExpr> top(MaterializeTopHelper(
        this, in_container, in_node->GetOperand(), in_node->GetValueExpr(), in_node->IsPercent(), nullptr));
    in_node->SetMaterializedExpr(top.Get());
    return top;
}

// The ETSort lies below the ETTop, so rows are ordered before the count cuts them off: the first 2
// of 5, 1, 7 in ascending order are 1 and 5.
AutoPtr<ETRelationalExpr> ETVaravMaterializer::MaterializeTopNSort(AETopNSort* in_node, IPushDownContainer* in_container)
{
    AutoPtr<ETRelationalExpr> top(MaterializeTopHelper(this, in_container, in_node->GetOperand(), in_node->GetValueExpr(),
                                                       in_node->IsPercent(), &in_node->GetSortSpecs()));
    in_node->SetMaterializedExpr(top.Get());
    return top;
}

AutoPtr<ETRelationalExpr> ETVaravMaterializer::MaterializeUnion(AEUnion* in_node, IPushDownContainer* in_container)
{
    // With ALL, duplicates are kept and no sort is needed: 1, 1 and 1 from the two branches give
    // three rows. Without ALL the same input gives a single row.
    if (in_node->IsAllOptPresent())
    {
        AutoPtr<ETRelationalExpr> unionAll(MaterializerUnionHelper(this, in_container, in_node));
        in_node->SetMaterializedExpr(unionAll.Get());
        return unionAll;
    }

    // The union is passed twice, as the relation to sort and as the one that supplies the result
    // columns. The true makes the sort helper build the branches itself.
    AutoPtr<ETRelationalExpr> result(MaterializeDistinctHelper(this, in_container, in_node, in_node, true));
    in_node->SetMaterializedExpr(result.Get());
    return result;
}

AutoPtr<ETRelationalExpr> ETVaravMaterializer::MaterializeInsertionTable(AEInsertionTable* in_node, IPushDownContainer*)
{
    const std::vector<SqlTypeMetadata*> types(ColumnTypesOf(in_node));
    const uint16_t columnCount = in_node->GetColumnCount();

    IWarningListener* listener = GetExecutorContext()->GetWarningListener();
    AutoPtr<ETRelationalExpr> result;
    const uint32_t rowCount = in_node->GetChildCount();
    // Without a row the loop would never set result and a null relation would be returned, so an
    // empty insertion table is refused.
    if (0 == rowCount)
    {
        SETHROW_INVALID_ARG_IN(SOURCE_PATH);
    }
    for (uint32_t r = 0; r < rowCount; ++r)
    {
        AEValueList* row = in_node->GetChild(r)->GetAsValueList();
        if (nullptr == row)
        {
            SETHROW_INVALID_ARG_IN(SOURCE_PATH);
        }
        AutoPtr<ETValueList> values(new ETValueList());
        // The count comes from the table, not from the row, so each row must hold at least that
        // many elements, in the order of the columns.
        for (uint16_t i = 0; i < columnCount; ++i)
        {
            AEValueExpr* algebraValue = row->GetElement(i);
            SharedPtr<ETValueExpr> value(MaterializeValueExpr(algebraValue));
            if (!value.IsNull())
            {
                const ETNodeType type = value->GetNodeType();
                // DEFAULT and NULL are added without a conversion node, which would hide their
                // node type from whatever looks for it later. Other values are converted to the
                // type of the column at the same position.
                if ((ET_NT_DEFAULT != type) && (ET_NT_NULL != type))
                {
                    ETMaterializerUtils::AddConversionNode(algebraValue, *types[i], value, listener);
                }
            }
            values->AddNode(value);
        }
        AutoPtr<ETRelationalExpr> constructor(new ETTableConstructor(std::move(values)));
        if (result.IsNull())
        {
            result = std::move(constructor);
        }
        else
        {
            // The rows are chained to the left, in their original order: three rows give a union
            // of the first two, and a second union of that with the third. For n rows there are n
            // - 1 ETUnionAll nodes, nested one inside the other.
            result = new ETUnionAll(std::move(result), std::move(constructor));
        }
    }
    return result;
}

AutoPtr<ETRelationalExpr> ETVaravMaterializer::MaterializeProcedure(AEProcedure* in_node)
{
    if (nullptr == in_node)
    {
        SETHROW_INVALID_ARG_IN(SOURCE_PATH);
    }
    const std::vector<SqlTypeMetadata*>& types = in_node->GetExpectedArgMetadata();
    AutoPtr<ETValueList> arguments;
    // A call without arguments still gets a list, an empty one, so the ETProcedure is never built
    // with a null list on that path. Arguments that are present are converted to the types the
    // procedure expects.
    if (in_node->HasArguments())
    {
        arguments = ETMaterializerUtils::MaterializeConvertedValueList(this, in_node->GetArguments(), types);
    }
    else
    {
        arguments = AutoPtr<ETValueList>(new ETValueList());
    }
    return AutoPtr<ETRelationalExpr>(
        new ETProcedure(in_node->GetProcedure(), types, std::move(arguments), in_node->HasReturnValue()));
}

} // namespace SQLEngine
} // namespace Varav
