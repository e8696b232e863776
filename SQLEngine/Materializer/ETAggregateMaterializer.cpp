/*
 * Turns an aggregate node of the algebra tree into an executable ETAggregation. Without grouping,
 * the operand feeds the aggregation directly. With grouping, the operand is first wrapped in a
 * projection, sorted on the grouping columns and passed through an ETDistinctMove, which is then
 * linked to the aggregation by a row listener. The grouped path rewrites the algebra tree as it
 * goes, so the aggregation list has to be materialized after its expressions have been replaced by
 * proxy columns.
 */
#include "SQLEngine/Materializer/ETAggregateMaterializer.h"

#include "SQLEngine/AETree/AESemantics.h"
#include "SQLEngine/AETree/Relational/AEAggregate.h"
#include "SQLEngine/AETree/Relational/AEProject.h"
#include "SQLEngine/AETree/Value/AEAggrFunction.h"
#include "SQLEngine/AETree/Value/AEProxyColumn.h"
#include "SQLEngine/AETree/Value/AEValueExpr.h"
#include "SQLEngine/AETree/Value/AEValueList.h"
#include "SQLEngine/DSIExt/DSIExtExecutorContext.h"
#include "SQLEngine/DSIExt/SEThrow.h"
#include "SQLEngine/Executor/ETree/Relational/ETAggregation.h"
#include "SQLEngine/Executor/ETree/Relational/ETDistinctMove.h"
#include "SQLEngine/Executor/ETree/Relational/ETSort.h"
#include "SQLEngine/Executor/ETree/Value/ETValueList.h"
#include "SQLEngine/Materializer/ETMaterializer.h"
#include "SQLEngine/Materializer/ETMaterializerUtils.h"
#include "SQLEngine/Materializer/ETPushDownContainer.h"
#include "DSI/Client/IColumns.h"

#include <vector>

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{
namespace
{
// Whether the list holds COUNT(*) alone (once or more).
bool AggregateIsCountOnly(AEValueList* in_list)
{
    const uint32_t count = in_list->GetChildCount();
    for (uint32_t i = 0; i < count; ++i)
    {
        if (AE_NT_COUNT_STAR_AGGR_FUNCTION != in_list->GetChild(i)->GetNodeType())
        {
            return false;
        }
    }
    // An empty list gives false, so it does not count as COUNT(*) alone.
    return 0 < count;
}
} // namespace


// Only the materializer is checked for null; the container is just handed on when a relational
// child is materialized.
ETAggregateMaterializer::ETAggregateMaterializer(ETMaterializer* in_materializer, IPushDownContainer* in_container)
    : m_materializer(in_materializer), m_container(in_container)
{
    if (nullptr == in_materializer)
    {
        SETHROW_INVALID_ARG_IN("Materializer/ETAggregateMaterializer");
    }
}

ETAggregateMaterializer::~ETAggregateMaterializer() {}

AutoPtr<ETRelationalExpr> ETAggregateMaterializer::Materialize(AEAggregate* in_node)
{
    DSIExtExecutorContext* context = m_materializer->GetExecutorContext();
    AutoPtr<ETRelationalExpr> result;
    if (!in_node->HasGroupingList())
    {
        // COUNT(*) alone over a whole table takes the table's row count: the table is read as
        // it is, not through an index that would hand out its rows one by one.
        AERelationalExpr* operand = in_node->GetOperand();
        AutoPtr<ETRelationalExpr> input((AggregateIsCountOnly(in_node->GetAggregationList()) &&
                                         (AE_NT_TABLE == operand->GetNodeType()))
                                            ? m_materializer->MaterializeRelationalExpr(operand, nullptr)
                                            : DoMaterialize(operand));
        // Nothing has been projected in this branch, so the list is materialized with its original
        // operands.
        AutoPtr<ETValueList> aggregates(DoMaterialize(in_node->GetAggregationList()));
        result = new ETAggregation(
            std::move(input), std::move(aggregates), in_node->GetAggregationList(), context->IsCanceled(), false);
    }
    else
    {
        // This call must come first: it swaps the expressions in the aggregation list for proxies,
        // which the next steps rely on.
        AutoPtr<ETDistinctMove> groupedInput(MaterializeAggrInput(in_node));
        // The raw pointer is kept because groupedInput is moved into the aggregation below, while
        // the listener can be set only once the aggregation exists.
        ETDistinctMove* distinct = groupedInput.Get();
        // The proxies were last bound to the projection; they are pointed at the distinct node
        // now, before the list is materialized, because that node is the aggregation's direct
        // input.
        ETMaterializerUtils::UpdateProxyColRefs(in_node->GetAggregationList(), distinct, in_node->GetQueryScope());
        AutoPtr<ETValueList> aggregates(DoMaterialize(in_node->GetAggregationList()));
        AutoPtr<ETAggregation> aggregation(new ETAggregation(std::move(groupedInput), std::move(aggregates),
                                                             in_node->GetAggregationList(), context->IsCanceled(), true));
        distinct->SetRowListener(aggregation->GetRowListener());
        result = std::move(aggregation);
    }
    // The node gets a plain pointer, while ownership of the result goes to the caller.
    in_node->SetMaterializedExpr(result.Get());
    return result;
}

// Builds the chain projection, sort, distinct move, and leaves the new projection in the tree as
// the operand of in_node.
AutoPtr<ETDistinctMove> ETAggregateMaterializer::MaterializeAggrInput(AEAggregate* in_node)
{
    AEValueList* aggregationList = in_node->GetAggregationList();
    AEQueryScope* scope = in_node->GetQueryScope();

    AutoPtr<AEValueList> projectionList(CreateProjListFromAggrList(aggregationList, scope));
    // The old operand is taken out, made the child of the projection, and the projection is put
    // back in its place. The project pointer is fetched before projectHolder is handed over, as it
    // is needed further down.
    AutoPtr<AERelationalExpr> operand(in_node->TakeOperand());
    AutoPtr<AERelationalExpr> projectHolder(new AEProject(std::move(operand), std::move(projectionList)));
    AEProject* project = projectHolder->GetAsProject();
    ETMaterializerUtils::UpdateProxyColRefs(aggregationList, project, scope);
    in_node->SetOperand(projectHolder);

    AutoPtr<ETRelationalExpr> projectNode(DoMaterialize(project));

    // Only the size of the grouping list is used: the first groupCount projected columns are taken
    // as keys. With two grouping expressions the keys are columns 0 and 1, so the aggregation list
    // must start with them.
    const uint16_t groupCount = static_cast<uint16_t>(in_node->GetGroupingList()->GetChildCount());
    std::vector<uint16_t> keyColumns;
    std::vector<SESortSpec> sortSpecs;
    for (uint16_t i = 0; i < groupCount; ++i)
    {
        keyColumns.push_back(i);
        sortSpecs.push_back(SESortSpec(i, true));
    }

    DSIExtExecutorContext* context = m_materializer->GetExecutorContext();
    AutoPtr<DSI::IColumns> sortColumns(project->CreateResultSetColumns());
    // Sorting on the keys brings rows of the same group next to each other before they reach the
    // distinct move. The sort carries all projected columns, whereas the key column set below
    // holds the grouping columns alone.
    AutoPtr<ETRelationalExpr> sort(new ETSort(std::move(projectNode), std::move(sortColumns), sortSpecs,
                                              context->IsCanceled(), context->GetDataEngineContext()));
    AutoPtr<DSI::IColumns> keyColumnSet(project->CreateResultSetColumns(keyColumns));
    return AutoPtr<ETDistinctMove>(
        new ETDistinctMove(std::move(sort), std::move(keyColumnSet), keyColumns, context->GetDataEngineContext()));
}

AutoPtr<ETRelationalExpr> ETAggregateMaterializer::DoMaterialize(AERelationalExpr* in_node)
{
    // Each relational child gets a fresh container built on m_container, which lives only for this
    // call.
    ETPushDownContainer container(m_container);
    return m_materializer->MaterializeRelationalExpr(in_node, &container);
}

AutoPtr<ETValueList> ETAggregateMaterializer::DoMaterialize(AEValueList* in_list)
{
    return m_materializer->MaterializeValueList(in_list);
}

// Moves the expressions needed per input row into a new projection list and leaves proxies behind.
// For region, SUM(amount), COUNT(*) the projection becomes region, amount, and the list becomes
// proxy 0, SUM(proxy 1), COUNT(*). Custom aggregates are left as they are, like COUNT(*).
AutoPtr<AEValueList> ETAggregateMaterializer::CreateProjListFromAggrList(AEValueList* io_aggregationList,
                                                                        AEQueryScope* in_scope)
{
    AutoPtr<AEValueList> projectionList(new AEValueList());
    const uint32_t count = io_aggregationList->GetChildCount();
    for (uint32_t i = 0; i < count; ++i)
    {
        AEValueExpr* element = io_aggregationList->GetElement(i);
        const AENodeType type = element->GetNodeType();
        if (AE_NT_AGGR_FUNCTION == type)
        {
            AEAggrFunction* function = element->GetAsAggrFunction();
            // When no scope is found for the operand, it stays inside the function and takes no
            // projected column.
            if (nullptr == AESemantics::FindUniqueQueryScope(function->GetOperand(), true))
            {
                continue;
            }
            SharedPtr<AEValueExpr> argument(function->TakeOperand());
            SharedPtr<AEValueExpr> proxy(CreateProxyExpr(projectionList.Get(), argument, in_scope));
            function->SetOperand(proxy);
        }
        else if ((AE_NT_COUNT_STAR_AGGR_FUNCTION == type) || (AE_NT_CUSTOM_AGGREGATE_FN == type))
        {
            continue;
        }
        else
        {
            // The element joins the projection list before ReplaceNode drops it from this one, so
            // it stays alive. Replacing in place keeps the count and later positions unchanged.
            SharedPtr<AEValueExpr> proxy(CreateProxyExpr(projectionList.Get(), SharedPtr<AEValueExpr>(element), in_scope));
            io_aggregationList->ReplaceNode(i, proxy);
        }
    }
    return projectionList;
}

SharedPtr<AEValueExpr> ETAggregateMaterializer::CreateProxyExpr(AEValueList* io_projectionList,
                                                               SharedPtr<AEValueExpr> in_expr,
                                                               AEQueryScope* in_scope)
{
    io_projectionList->AddNode(in_expr);
    // The node was just appended, so its column is the count minus one: the third expression gets
    // column 2. Repeated expressions are not merged; each gets its own column.
    const uint16_t column = static_cast<uint16_t>(io_projectionList->GetChildCount() - 1);
    return SharedPtr<AEValueExpr>(new AEProxyColumn(in_expr, in_scope, nullptr, column));
}

} // namespace SQLEngine
} // namespace Varav
