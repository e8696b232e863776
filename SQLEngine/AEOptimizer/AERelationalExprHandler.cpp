/*
 * Offers the nodes of a relational tree, operands first, to the data engine's handlers and swaps a
 * node they take over for a relation that reads the engine's result. Passdown clears m_result,
 * dispatches on the node's type and returns m_result; an empty result tells the caller to keep the
 * node, although its subtree may have changed. A working visit method readies its operands through
 * AEPassdownOperand or PassdownOperands before it asks for a handler of its own. Nested nodes get
 * a separate handler object, so levels do not overwrite each other's m_result.
 */
#include "SQLEngine/AEOptimizer/AERelationalExprHandler.h"

#include "SQLEngine/AEOptimizer/AEOptimizerUtils.h"
#include "SQLEngine/AEOptimizer/AEPassdownConditionGuard.h"
#include "SQLEngine/AEOptimizer/AEPassdownFilter.h"
#include "SQLEngine/AEOptimizer/AEPassdownJoin.h"
#include "SQLEngine/AEOptimizer/AEPassdownResultCheck.h"
#include "SQLEngine/AEOptimizer/AEPassdownSubQuery.h"
#include "SQLEngine/AEOptimizer/AEPassdownUnion.h"
#include "SQLEngine/AETree/AETreeWalker.h"
#include "SQLEngine/AETree/Relational/AEAggregate.h"
#include "SQLEngine/AETree/Relational/AECrossJoin.h"
#include "SQLEngine/AETree/Relational/AEDistinct.h"
#include "SQLEngine/AETree/Relational/AEJoin.h"
#include "SQLEngine/AETree/Relational/AEProject.h"
#include "SQLEngine/AETree/Relational/AESelect.h"
#include "SQLEngine/AETree/Relational/AESort.h"
#include "SQLEngine/AETree/Relational/AESubQuery.h"
#include "SQLEngine/AETree/Relational/AETable.h"
#include "SQLEngine/AETree/Relational/AETop.h"
#include "SQLEngine/AETree/Relational/AETopNSort.h"
#include "SQLEngine/AETree/Relational/AEUnion.h"
#include "SQLEngine/AETree/Value/AEColumn.h"
#include "SQLEngine/AETree/Value/AEValueList.h"
#include "SQLEngine/AETree/Value/AEValueSubQuery.h"
#include "SQLEngine/DSIExt/DSIExtOperationHandlerFactory.h"
#include "SQLEngine/DSIExt/IAggregationHandler.h"
#include "SQLEngine/DSIExt/IBooleanExprHandler.h"
#include "SQLEngine/DSIExt/IDistinctHandler.h"
#include "SQLEngine/DSIExt/IProjectionHandler.h"
#include "SQLEngine/DSIExt/ISortHandler.h"
#include "SQLEngine/DSIExt/ITopHandler.h"
#include "SQLEngine/DSIExt/SEStackCheck.h"
#include "SQLEngine/DSIExt/SEThrow.h"

#include <vector>

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

namespace
{

const char kRelExprHandlerPath[] = "AEOptimizer/AERelationalExprHandler";

// Handed to AEPassdownConditionGuard as a plain function, hence the general AENode parameter;
// in_holder must be the select the condition was taken from.
void PutBackSelectCond(AENode* in_holder, AutoPtr<AEBooleanExpr>& io_condition)
{
    in_holder->GetAsRelationalExpr()->GetAsSelect()->SetSelectCond(std::move(io_condition));
}

// Null counts as no table, and so does a dummy table, although AEPassdownOperand accepts a dummy
// table as a finished operand.
bool IsTableNode(const AENode* in_node)
{
    return (nullptr != in_node) && (AE_NT_TABLE == in_node->GetNodeType());
}

// The sub-queries directly below in_root (not those nested in them), collected before any is
// rewritten so that no walk goes on over a node a rewrite has freed.
void CollectSubQueries(AENode* in_root, bool in_withPredicates, std::vector<AENode*>& out_subQueries)
{
    AETreeWalker walker(in_root);
    while (walker.HasMore())
    {
        AENode* node = walker.GetNext();
        const AENodeType type = node->GetNodeType();
        // Without in_withPredicates a plain sub-query node is walked into instead of collected, so
        // value sub-queries below it are still found.
        if ((AE_NT_VALUE_SUB_QUERY == type) || (in_withPredicates && (AE_NT_SUB_QUERY == type)))
        {
            walker.SkipCurSubTree();
            out_subQueries.push_back(node);
        }
    }
}

// The collected subtrees do not overlap, because the walk skipped the inside of each one;
// rewriting one therefore leaves the other pointers in the list usable.
void PassdownCollectedSubQueries(const std::vector<AENode*>& in_subQueries,
                                 DSIExtOperationHandlerFactory* in_factory)
{
    for (AENode* node : in_subQueries)
    {
        AEPassdownSubQuery passdown(in_factory);
        if (AE_NT_VALUE_SUB_QUERY == node->GetNodeType())
        {
            passdown.Passdown(static_cast<AEValueSubQuery*>(node->GetAsValueExpr()));
        }
        else
        {
            passdown.Passdown(node->GetAsRelationalExpr()->GetAsSubQuery());
        }
    }
}

// A top-N sort lends its row limit to a temporary top; the limit's parent link is the top-N
// sort's again afterwards, whatever happens.
class TopNSortLimitParent
{
public:
    TopNSortLimitParent(AEValueExpr* in_limit, AENode* in_owner) : m_limit(in_limit), m_owner(in_owner) {}
    ~TopNSortLimitParent() { m_limit->SetParent(m_owner); }

private:
    // Neither pointer is owned. In VisitTopNSort the limit's SharedPtr is declared before this
    // object and so outlives it.
    AEValueExpr* m_limit;
    AENode* m_owner;
};

} // namespace

// Readies the single operand of in_node. True means that it is a table or dummy table and in_node
// may be offered next; false means that in_node has to stay, even if something deeper in its
// operand was replaced.
template <class NodeT> bool AEPassdownOperand(NodeT* in_node, DSIExtOperationHandlerFactory* in_factory)
{
    AERelationalExpr* operand = in_node->GetOperand();
    const AENodeType type = operand->GetNodeType();
    if ((AE_NT_TABLE == type) || (AE_NT_DUMMY_TABLE == type))
    {
        return true;
    }
    // A separate handler object is needed here: the caller is usually in the middle of a visit,
    // and Passdown clears the m_result of the object it runs on.
    AutoPtr<AERelationalExpr> replacement = AERelationalExprHandler(in_factory).Passdown(operand);
    if (replacement.IsNull())
    {
        return false;
    }
    // The old operand is detached before the new one is set and freed last. It may already be
    // hollow, since a select or sub-query gives its own operand away as the replacement.
    AutoPtr<AERelationalExpr> old = in_node->TakeOperand();
    in_node->SetOperand(replacement);
    old.Clear();
    return IsTableNode(in_node->GetOperand());
}

// The template's body is in this source file, so a node type used with it from another source file
// needs an instantiation in this list to link.
template bool AEPassdownOperand<AEProject>(AEProject*, DSIExtOperationHandlerFactory*);
template bool AEPassdownOperand<AEDistinct>(AEDistinct*, DSIExtOperationHandlerFactory*);
template bool AEPassdownOperand<AESort>(AESort*, DSIExtOperationHandlerFactory*);
template bool AEPassdownOperand<AETop>(AETop*, DSIExtOperationHandlerFactory*);
template bool AEPassdownOperand<AETopNSort>(AETopNSort*, DSIExtOperationHandlerFactory*);
template bool AEPassdownOperand<AEAggregate>(AEAggregate*, DSIExtOperationHandlerFactory*);
template bool AEPassdownOperand<AESelect>(AESelect*, DSIExtOperationHandlerFactory*);
template bool AEPassdownOperand<AESubQuery>(AESubQuery*, DSIExtOperationHandlerFactory*);

// Tries both sides even when the left one does not become a table, so the right one still gets its
// share of passdown. A replacement made on one side stays in place when the result is false.
bool PassdownOperands(AEBinaryRelationalExpr* in_node, DSIExtOperationHandlerFactory* in_factory)
{
    if (!IsTableNode(in_node->GetLeftOperand()))
    {
        AutoPtr<AERelationalExpr> replacement =
            AERelationalExprHandler(in_factory).Passdown(in_node->GetLeftOperand());
        if (!replacement.IsNull())
        {
            AutoPtr<AERelationalExpr> old = in_node->TakeLeftOperand();
            in_node->SetLeftOperand(replacement);
        }
    }
    if (!IsTableNode(in_node->GetRightOperand()))
    {
        AutoPtr<AERelationalExpr> replacement =
            AERelationalExprHandler(in_factory).Passdown(in_node->GetRightOperand());
        if (!replacement.IsNull())
        {
            AutoPtr<AERelationalExpr> old = in_node->TakeRightOperand();
            in_node->SetRightOperand(replacement);
        }
    }
    return IsTableNode(in_node->GetLeftOperand()) && IsTableNode(in_node->GetRightOperand());
}

// Select lists and other value lists: value sub-queries alone are collected, and a null list is
// simply nothing to do.
void PassdownSubQueries(AEValueList* in_list, DSIExtOperationHandlerFactory* in_factory)
{
    if (nullptr == in_list)
    {
        return;
    }
    std::vector<AENode*> subQueries;
    CollectSubQueries(in_list, false, subQueries);
    PassdownCollectedSubQueries(subQueries, in_factory);
}

// Conditions differ from value lists in that sub-queries standing directly in a predicate are
// collected too.
void PassdownSubQueries(AEBooleanExpr* in_condition, DSIExtOperationHandlerFactory* in_factory)
{
    if (nullptr == in_condition)
    {
        return;
    }
    std::vector<AENode*> subQueries;
    CollectSubQueries(in_condition, true, subQueries);
    PassdownCollectedSubQueries(subQueries, in_factory);
}

AERelationalExprHandler::AERelationalExprHandler(DSIExtOperationHandlerFactory* in_factory)
    : m_factory(in_factory)
{
    if (nullptr == m_factory)
    {
        SETHROW_INVALID_ARG_IN(kRelExprHandlerPath);
    }
}

AERelationalExprHandler::~AERelationalExprHandler() {}

// The caller keeps ownership of in_node and has to put a non-empty result in its place. After such
// a result in_node may have lost its operand, as VisitSelect and VisitSubQuery move theirs out, so
// it is fit for nothing but being freed.
AutoPtr<AERelationalExpr> AERelationalExprHandler::Passdown(AERelationalExpr* in_node)
{
    if (nullptr == in_node)
    {
        SETHROW_INVALID_ARG_IN(kRelExprHandlerPath);
    }
    // Each nested operand adds a round of recursion through here, so the stack is checked before
    // going deeper.
    SECheckStackLeft();
    m_result.Clear();
    in_node->AcceptVisitor(*this);
    return std::move(m_result);
}

void AERelationalExprHandler::VisitTable(AETable*) {}

void AERelationalExprHandler::VisitTableConstructor(AETableConstructor*) {}

// Nothing below an except or an intersect is visited, so their operands are not offered either.
void AERelationalExprHandler::VisitExcept(AEExcept*) {}

void AERelationalExprHandler::VisitIntersect(AEIntersect*) {}

void AERelationalExprHandler::VisitCrossJoin(AECrossJoin* in_node)
{
    // A FROM list is a chain of cross joins, one per table, as long as the list: it is walked
    // down its left side without recursing, and its operands are offered from the bottom up. A
    // cross join itself is never offered, so the chain stays as it is.
    std::vector<AECrossJoin*> chain(1, in_node);
    while (AE_NT_CROSS_JOIN == chain.back()->GetLeftOperand()->GetNodeType())
    {
        chain.push_back(static_cast<AECrossJoin*>(chain.back()->GetLeftOperand()));
    }
    // The bottom join is the one whose left operand is no cross join, so both its sides are
    // offered here; the joins above it have just their right side left. For FROM a, b, c, d the
    // chain holds the joins adding d, c and b: a and b are offered here, then the loop takes c at
    // i = 2 and d at i = 1.
    PassdownOperands(chain.back(), m_factory);
    for (size_t i = chain.size() - 1; i > 0; --i)
    {
        AECrossJoin* node = chain[i - 1];
        if (!IsTableNode(node->GetRightOperand()))
        {
            AutoPtr<AERelationalExpr> replacement =
                AERelationalExprHandler(m_factory).Passdown(node->GetRightOperand());
            if (!replacement.IsNull())
            {
                AutoPtr<AERelationalExpr> old = node->TakeRightOperand();
                node->SetRightOperand(replacement);
            }
        }
    }
}

void AERelationalExprHandler::VisitJoin(AEJoin* in_node)
{
    // Done before the operands and regardless of them, so sub-queries in the condition are passed
    // down even if the join itself stays.
    PassdownSubQueries(in_node->GetJoinCond(), m_factory);
    if (PassdownOperands(in_node, m_factory))
    {
        m_result = AEPassdownJoin(m_factory).Passdown(in_node);
    }
}

void AERelationalExprHandler::VisitUnion(AEUnion* in_node)
{
    if (PassdownOperands(in_node, m_factory))
    {
        m_result = AEPassdownUnion(m_factory).Passdown(in_node);
    }
}

void AERelationalExprHandler::VisitProject(AEProject* in_node)
{
    PassdownSubQueries(in_node->GetProjectionList(), m_factory);
    if (!AEPassdownOperand(in_node, m_factory))
    {
        return;
    }
    SharedPtr<DSIExtResultSet> table;
    // A dummy operand also gets this far; the handler is then created with an empty table pointer.
    if (IsTableNode(in_node->GetOperand()))
    {
        table = in_node->GetOperand()->GetAsTable()->GetTable();
    }
    AutoPtr<IProjectionHandler> handler = m_factory->CreateProjectionHandler(table);
    if (handler.IsNull())
    {
        return;
    }
    AutoPtr<AETable> projected = handler->Passdown(in_node);
    if (projected.IsNull())
    {
        return;
    }
    // The column count is checked twice: here on the result set, and below on the AETable node the
    // handler built around it.
    AEPassdownResultCheck::CheckColumns(projected->GetTable(), in_node->GetColumnCount(), kRelExprHandlerPath,
                                        __LINE__);
    if (projected->GetColumnCount() != in_node->GetColumnCount())
    {
        AEPassdownResultCheck::Refuse(kRelExprHandlerPath, __LINE__);
    }
    // No column reference is bound to the projected result (the ones above name a derived
    // table or nothing), so its columns would never be marked: every one is read.
    for (uint16_t column = 0; column < projected->GetColumnCount(); ++column)
    {
        projected->SetDataNeeded(column, true);
    }
    m_result = std::move(projected);
}

void AERelationalExprHandler::VisitDistinct(AEDistinct* in_node)
{
    if (!AEPassdownOperand(in_node, m_factory))
    {
        return;
    }
    AutoPtr<IDistinctHandler> handler = m_factory->CreateDistinctHandler();
    if (handler.IsNull())
    {
        return;
    }
    SharedPtr<DSIExtResultSet> result = handler->Passdown(in_node);
    if (result.IsNull())
    {
        return;
    }
    AETable* operand = AEPassdownResultCheck::GetAsTable(in_node->GetOperand());
    AEPassdownResultCheck::CheckColumns(result, operand->GetColumnCount(), kRelExprHandlerPath, __LINE__);
    // Distinct leaves the columns as they are, so the new table is built from the operand's, and
    // it carries a default SESortInfo, which names no sort keys.
    m_result = AutoPtr<AERelationalExpr>(new AETable(result, operand, SESortInfo()));
}

void AERelationalExprHandler::VisitSort(AESort* in_node)
{
    if (!AEPassdownOperand(in_node, m_factory))
    {
        return;
    }
    AETable* operand = AEPassdownResultCheck::GetAsTable(in_node->GetOperand());
    // For example, with three operand columns and two passed on, the sort stays in the engine;
    // with 0 or 3 passed on it is offered.
    if ((0 != in_node->GetPassedOnColumnCount()) && (in_node->GetPassedOnColumnCount() < operand->GetColumnCount()))
    {
        // Keys outside the select list are hidden columns of the operand that the sort drops;
        // a data engine's sorted table would pass them on: the engine sorts.
        return;
    }
    AutoPtr<ISortHandler> handler = m_factory->CreateSortHandler(operand->GetTable());
    if (handler.IsNull())
    {
        return;
    }
    int32_t sortInfo = -1;
    const uint16_t honoured = handler->Passdown(in_node, sortInfo);
    // All or nothing: if the handler honours two of three keys its work is dropped and the engine
    // sorts by all three. A sortInfo of 1 is turned down even when every key was honoured. The
    // result is fetched after this test, so a refused sort never asks for one.
    if ((honoured != in_node->GetSortSpecs().size()) || (1 == sortInfo))
    {
        return;
    }
    SharedPtr<DSIExtResultSet> result = handler->GetResult();
    AEPassdownResultCheck::CheckColumns(result, operand->GetColumnCount(), kRelExprHandlerPath, __LINE__);
    m_result = AutoPtr<AERelationalExpr>(
        new AETable(result, operand, SESortInfo(sortInfo, in_node->GetSortSpecs())));
}

// Also called by VisitTopNSort with a temporary top, so it must not rely on in_node being part of
// the statement's tree.
void AERelationalExprHandler::VisitTop(AETop* in_node)
{
    if (!AEPassdownOperand(in_node, m_factory))
    {
        return;
    }
    AETable* operand = AEPassdownResultCheck::GetAsTable(in_node->GetOperand());
    AutoPtr<ITopHandler> handler = m_factory->CreateTopHandler(operand->GetTable());
    if (handler.IsNull())
    {
        return;
    }
    SharedPtr<DSIExtResultSet> result = handler->Passdown(in_node);
    if (result.IsNull())
    {
        return;
    }
    AEPassdownResultCheck::CheckColumns(result, operand->GetColumnCount(), kRelExprHandlerPath, __LINE__);
    m_result = AutoPtr<AERelationalExpr>(new AETable(result, operand, SESortInfo()));
}

void AERelationalExprHandler::VisitTopNSort(AETopNSort* in_node)
{
    if (!AEPassdownOperand(in_node, m_factory))
    {
        return;
    }
    // VisitSort readies the operand again, which returns at once because it is already a table,
    // and leaves its answer in this object's m_result.
    VisitSort(in_node);
    if (m_result.IsNull())
    {
        return;
    }
    // Only a data engine that takes both the sort and the limit replaces the top-N sort; a
    // sorted table without its limit is dropped.
    AutoPtr<AERelationalExpr> sorted = std::move(m_result);
    SharedPtr<AEValueExpr> limit = in_node->GetValueExprSharedPtr();
    // Declared before the temporary top, so it is destroyed after it: the parent link is restored
    // once the top is gone, also when VisitTop throws.
    TopNSortLimitParent limitParent(limit.Get(), in_node);
    AutoPtr<AETop> top(new AETop(std::move(sorted), limit, in_node->IsPercent()));
    // If the limit is refused, m_result is still empty from the move above and the top-N sort
    // stays whole, over its unsorted operand.
    VisitTop(top.Get());
}

void AERelationalExprHandler::VisitAggregate(AEAggregate* in_node)
{
    if (!AEPassdownOperand(in_node, m_factory))
    {
        return;
    }
    // AEPassdownOperand lets a dummy table through, but there is no result set behind it to create
    // an aggregation handler for.
    if (AE_NT_DUMMY_TABLE == in_node->GetOperand()->GetNodeType())
    {
        return;
    }
    AETable* operand = AEPassdownResultCheck::GetAsTable(in_node->GetOperand());
    AutoPtr<IAggregationHandler> handler = m_factory->CreateAggregationHandler(operand->GetTable());
    if (handler.IsNull())
    {
        return;
    }
    SharedPtr<DSIExtResultSet> result = handler->Passdown(in_node);
    if (result.IsNull())
    {
        return;
    }
    // Checked against the aggregate's own column count, not the operand's, since aggregation
    // yields new columns; for the same reason the table below is built without the operand.
    AEPassdownResultCheck::CheckColumns(result, in_node->GetColumnCount(), kRelExprHandlerPath, __LINE__);
    AutoPtr<AETable> table(new AETable(result));
    // Has to happen while the aggregate still exists: the caller frees it once the table has taken
    // its place.
    AEUpdateProxyColumns(in_node, table.Get());
    for (uint16_t column = 0; column < table->GetColumnCount(); ++column)
    {
        table->SetDataNeeded(column, true);
    }
    m_result = std::move(table);
}

// The filter may take all, part or none of the condition. What it leaves in the condition decides
// whether the select survives over a narrowed table or gives way to its operand.
void AERelationalExprHandler::VisitSelect(AESelect* in_node)
{
    PassdownSubQueries(in_node->GetSelectCond(), m_factory);
    if (!AEPassdownOperand(in_node, m_factory))
    {
        return;
    }
    AETable* operand = AEPassdownResultCheck::GetAsTable(in_node->GetOperand());
    AutoPtr<IBooleanExprHandler> handler = m_factory->CreateFilterHandler(operand->GetTable());
    if (handler.IsNull())
    {
        return;
    }
    AEPassdownFilter filter(handler.Get());
    AutoPtr<AEBooleanExpr> condition = in_node->TakeSelectCond();
    // Covers the stretch in which the condition is out of the tree, where the filter or the column
    // check may throw; in_node and PutBackSelectCond tell the guard where it belongs.
    AEPassdownConditionGuard guard(condition, in_node, &PutBackSelectCond, &filter);
    SharedPtr<DSIExtResultSet> result = filter.Passdown(condition);
    if (!result.IsNull())
    {
        AEPassdownResultCheck::CheckColumns(result, operand->GetColumnCount(), kRelExprHandlerPath, __LINE__);
        // The table node is kept and just its result set exchanged, so column references bound to
        // the node stay valid.
        operand->SetTable(result);
    }
    // From here on the condition is dealt with by hand, so the guard has to let go of it first.
    guard.Release();
    if (!condition.IsNull())
    {
        // If the filter took a > 1 out of a > 1 AND b < 5, then b < 5 goes back here and the
        // engine applies it to the rows already filtered.
        in_node->SetSelectCond(std::move(condition));
        return;
    }
    m_result = in_node->TakeOperand();
}

void AERelationalExprHandler::VisitSubQuery(AESubQuery* in_node)
{
    // Sub-queries outside a FROM clause, and correlated ones, which depend on rows of an enclosing
    // query, cannot be replaced by one fixed table.
    if (!in_node->IsInFromClause() || in_node->IsCorrelated())
    {
        return;
    }
    if (!AEPassdownOperand(in_node, m_factory))
    {
        return;
    }
    AETable* table = AEPassdownResultCheck::GetAsTable(in_node->GetOperand());
    // The references moved below keep their column numbers, so a table with another number of
    // columns could make them point at the wrong column or at none.
    if (table->GetColumnCount() != in_node->GetColumnCount())
    {
        AEPassdownResultCheck::Refuse(kRelExprHandlerPath, __LINE__);
    }
    table->OverrideCorrelationSpec(in_node);
    // Every reference to the derived table is registered with it; they all name the table now,
    // with the same column numbers.
    while (!in_node->GetReferencedColumns().empty())
    {
        in_node->GetReferencedColumns().front()->SetNamedRelationalExpr(table);
    }
    m_result = in_node->TakeOperand();
}

} // namespace SQLEngine
} // namespace Varav
