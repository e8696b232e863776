/*
 * Chooses how a base table is read: through a cache, through an index that replaces it, through
 * bookmarks gathered from indexes, or by a plain scan. Materialize decides by data engine
 * properties and falls back to the scan when AttemptPushDown returns null. AttemptPushDown matches
 * the container's filters to indexes, intersecting the bookmarks of several or, failing that,
 * uniting those of an OR's branches. One PushedDownFilterManager records which filters are used
 * and is committed just before an index-based node is returned. The execution node stored on each
 * relation links the steps, since later checks and cache listeners look it up there.
 */
#include "SQLEngine/Materializer/ETTableMaterializer.h"

#include "SQLEngine/AETree/AETreeWalker.h"
#include "SQLEngine/AETree/Boolean/AEBooleanExpr.h"
#include "SQLEngine/AETree/Relational/AEJoin.h"
#include "SQLEngine/AETree/Relational/AETable.h"
#include "SQLEngine/AETree/Statement/AEStatement.h"
#include "SQLEngine/AETree/Value/AEColumn.h"
#include "SQLEngine/AETree/Value/AEParameter.h"
#include "SQLEngine/AETree/Value/AEProxyColumn.h"
#include "SQLEngine/DSIExt/DSIExtDataEngineContext.h"
#include "SQLEngine/DSIExt/DSIExtExecutorContext.h"
#include "SQLEngine/DSIExt/DSIExtIndex.h"
#include "SQLEngine/DSIExt/DSIExtResultSet.h"
#include "SQLEngine/DSIExt/IUseableIndexMetadata.h"
#include "SQLEngine/DSIExt/SEThrow.h"
#include "SQLEngine/Executor/ETree/Boolean/ETAnd.h"
#include "SQLEngine/Executor/ETree/Boolean/ETScreeningPredicate.h"
#include "SQLEngine/Executor/ETree/Relational/ETBookmarkSourceIntersection.h"
#include "SQLEngine/Executor/ETree/Relational/ETBookmarkSourceUnion.h"
#include "SQLEngine/Executor/ETree/Relational/ETCacheInvalidationListener.h"
#include "SQLEngine/Executor/ETree/Relational/ETCachedBookmarkSource.h"
#include "SQLEngine/Executor/ETree/Relational/ETCachedTable.h"
#include "SQLEngine/Executor/ETree/Relational/ETIndex.h"
#include "SQLEngine/Executor/ETree/Relational/ETIndexBookmarkSource.h"
#include "SQLEngine/Executor/ETree/Relational/ETIndexedTable.h"
#include "SQLEngine/Executor/ETree/Relational/ETSortedBookmarkSource.h"
#include "SQLEngine/Executor/ETree/Relational/ETTable.h"
#include "SQLEngine/Executor/ETree/Value/ETSeekConditionGenerator.h"
#include "SQLEngine/Indexes/AEIndexUtilities.h"
#include "SQLEngine/Indexes/AEIndexablePredicate.h"
#include "SQLEngine/Materializer/ETMaterializer.h"
#include "SQLEngine/Materializer/ETMaterializerUtils.h"
#include "SQLEngine/Materializer/PushedDownFilterManager.h"
#include "Support/AttributeData.h"

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

namespace ETTableMaterializerPushDown
{

const char* const PUSH_DOWN_PATH = "Materializer/ETTableMaterializer";

// Whether an UPDATE of the table changes a column of the index, so that the index's rows move
// while the update reads them: the bookmarks are then read whole before the first change.
bool IsKeyUpdate(AETable* in_table, const IUseableIndexMetadata* in_index)
{
    if (!in_table->IsUpdate())
    {
        return false;
    }
    // The updated set holds positions in the table, so each index column is translated to its
    // table position first. With column 2 updated, an index over table columns 0 and 2 matches at
    // its second column.
    const std::set<uint16_t>& updated = in_table->GetUpdatedColumnIndexes();
    for (DSIExtIndexColumn* column : in_index->GetIndexColumns())
    {
        if (0 != updated.count(ETTableMaterializer::FindIndexOfColumn(column, in_table->GetTable().Get())))
        {
            return true;
        }
    }
    return false;
}

bool IsReplayingNode(ETNode* in_node)
{
    switch (in_node->GetNodeType())
    {
    case ET_NT_INDEXED_INNER_JOIN:
    case ET_NT_INDEXED_LEFT_OUTER_JOIN:
    case ET_NT_INDEXED_RIGHT_OUTER_JOIN:
    case ET_NT_INDEXED_RESULT:
    case ET_NT_RELATIONAL_CACHE:
    case ET_NT_SORT:
        return true;
    default:
        return false;
    }
}

// Whether the rows of the relation reach the rest of the query replayed from stored rows (an
// indexed join's result, a cache, a sort) built above it already: its scan then does not move
// with each row the query sees, and a seek listening to it would keep a stale key.
bool IsReplayed(AERelationalExpr* in_relation)
{
    for (AENode* node = in_relation->GetParent(); nullptr != node; node = node->GetParent())
    {
        if (!node->IsRelationalExpr())
        {
            return false;
        }
        ETRelationalExpr* built = node->GetAsRelationalExpr()->GetMaterializedExpr();
        // An ancestor still under construction has no execution node yet and says nothing either
        // way, so the walk goes on upwards.
        if (nullptr == built)
        {
            continue;
        }
        if (IsReplayingNode(built))
        {
            return true;
        }
        // A replaying node may sit directly below the node recorded for the ancestor, so its
        // children are looked at too, one level deep.
        for (uint32_t i = 0; i < built->GetChildCount(); ++i)
        {
            ETNode* child = built->GetChild(i);
            if ((nullptr != child) && IsReplayingNode(child))
            {
                return true;
            }
        }
    }
    return false;
}

// Shows the index node as the table's execution node while the table's screening conditions
// are built (the conditions that keep caches register with the node whose rows they read), and
// puts the previous one back.
class MaterializedExprGuard
{
public:
    // The initialiser list reads the previous node before the body overwrites it; reversing that
    // order would lose the node to restore.
    MaterializedExprGuard(AERelationalExpr* in_relation, ETRelationalExpr* in_node)
        : m_relation(in_relation), m_previous(in_relation->GetMaterializedExpr())
    {
        m_relation->SetMaterializedExpr(in_node);
    }

    // Runs on an exception too, so a failed build does not leave the table pointing at an index
    // node that is being destroyed.
    ~MaterializedExprGuard() { m_relation->SetMaterializedExpr(m_previous); }

    // A copy would restore the previous node a second time, possibly after someone else had set a
    // new one.
    MaterializedExprGuard(const MaterializedExprGuard&) = delete;
    MaterializedExprGuard& operator=(const MaterializedExprGuard&) = delete;

private:
    AERelationalExpr* m_relation;
    ETRelationalExpr* m_previous;
};

// The operands of a chain of the given node type (AND or OR), in order; another node is its
// own one operand.
void Operands(AEBooleanExpr* in_expr, AENodeType in_type, std::vector<AEBooleanExpr*>& io_operands)
{
    if (in_type != in_expr->GetNodeType())
    {
        io_operands.push_back(in_expr);
        return;
    }
    for (uint32_t i = 0; i < in_expr->GetChildCount(); ++i)
    {
        Operands(in_expr->GetChild(i)->GetAsBooleanExpr(), in_type, io_operands);
    }
}

} // namespace ETTableMaterializerPushDown


ETTableMaterializer::ETTableMaterializer(ETMaterializer* in_materializer) : m_materializer(in_materializer)
{
    if (nullptr == in_materializer)
    {
        SETHROW_INVALID_ARG_IN("Materializer/ETTableMaterializer");
    }
}

ETTableMaterializer::~ETTableMaterializer() {}

// A missing property, one of another type and one with any value but Y all count as off. The type
// is tested before the value is read as a wide string.
bool ETTableMaterializer::IsPropertyOn(DSIExtDataEngineContext* in_context, DSIExtDataEnginePropertyKey in_key)
{
    AttributeData* value = in_context->GetProperty(in_key);
    return (nullptr != value) && (ATTR_WSTRING == value->GetType()) &&
           (varav_wstring(L"Y") == value->GetWStringValue());
}

// The relation's own outer-join mark is tested first, then that of its relational ancestors. The
// walk ends at a sub query or a non-relational node, so an outer join outside the enclosing sub
// query has no influence.
bool ETTableMaterializer::IsOnPaddedSide(AERelationalExpr* in_relation)
{
    if (in_relation->IsOuterJoinExpr())
    {
        return true;
    }
    for (AENode* node = in_relation->GetParent(); nullptr != node; node = node->GetParent())
    {
        if (!node->IsRelationalExpr() || (AE_NT_SUB_QUERY == node->GetNodeType()))
        {
            return false;
        }
        if (node->GetAsRelationalExpr()->IsOuterJoinExpr())
        {
            return true;
        }
    }
    return false;
}

// Grants an exception to the padded-side refusal in IsUsableAtTable. Both relations must be plain
// tables that are the direct operands of one outer join, and both must report row counts that make
// seeking worthwhile.
bool ETTableMaterializer::SeeksPerPreservedRow(AERelationalExpr* in_relation, AETable* in_table)
{
    AENode* parent = in_table->GetParent();
    if ((nullptr == parent) || (AE_NT_JOIN != parent->GetNodeType()) ||
        (AE_NT_TABLE != in_relation->GetNodeType()))
    {
        return false;
    }
    AEJoin* join = parent->GetAsRelationalExpr()->GetAsJoin();
    // For L LEFT OUTER JOIN R this holds only with L as the relation and R as the table; for a
    // right outer join the operands swap roles.
    const bool isPreserved =
        ((AE_LEFT_OUTER_JOIN == join->GetJoinType()) && (join->GetRightOperand() == in_table) &&
         (join->GetLeftOperand() == in_relation)) ||
        ((AE_RIGHT_OUTER_JOIN == join->GetJoinType()) && (join->GetLeftOperand() == in_table) &&
         (join->GetRightOperand() == in_relation));
    if (!isPreserved)
    {
        return false;
    }
    const SharedPtr<DSIExtResultSet>& outer = in_relation->GetAsTable()->GetTable();
    const SharedPtr<DSIExtResultSet>& inner = in_table->GetTable();
    if (outer.IsNull() || inner.IsNull() || !outer->HasRowCount() || !inner->HasRowCount())
    {
        return false;
    }
    const uint64_t outerRows = outer->GetRowCount();
    const uint64_t innerRows = inner->GetRowCount();
    // Dividing the inner count avoids the overflow that multiplying the outer one could cause. If
    // a seek cost as much as 10 hashed rows, 1000 inner rows would allow at most 100 outer rows.
    // An inner count of UINT64_MAX is refused outright.
    return (UINT64_MAX != innerRows) && (outerRows <= innerRows / SEEK_COST_IN_HASHED_ROWS);
}

// Tells whether the values an expression takes from other relations can drive a seek on this
// table. Each such relation must already have its execution node, so the order in which a join's
// operands are built affects the answer. The parameters found are collected but do not restrict
// it.
bool ETTableMaterializer::IsUsableAtTable(AENode* in_expr, AETable* in_table)
{
    std::set<AERelationalExpr*> relations;
    std::set<AEParameter*> parameters;
    ETCacheInvalidationListener::ExtractDependencies(in_expr, in_table, relations, parameters);
    for (AERelationalExpr* relation : relations)
    {
        if ((nullptr == relation) || (nullptr == relation->GetMaterializedExpr()) ||
            (IsOnPaddedSide(relation) && !SeeksPerPreservedRow(relation, in_table)) ||
            ETTableMaterializerPushDown::IsReplayed(relation))
        {
            return false;
        }
    }
    // A column read through another node than its relation's scan (rows replayed from an
    // indexed result or a cache) changes without a move of the scan the seek listens to.
    for (AETreeWalker walker(in_expr); walker.HasMore();)
    {
        AENode* node = walker.GetNext();
        if (AE_NT_COLUMN != node->GetNodeType())
        {
            continue;
        }
        AEColumn* column = static_cast<AEColumn*>(node);
        AERelationalExpr* relation = column->GetNamedRelationalExpr();
        ETRelationalExpr* reads = column->GetMaterializedRelationalExpr();
        if ((relation != in_table) && (nullptr != relation) && (nullptr != reads) &&
            (reads != relation->GetMaterializedExpr()))
        {
            return false;
        }
    }
    return true;
}

// The caller owns the returned node, while the table keeps a plain pointer to it.
AutoPtr<ETRelationalExpr> ETTableMaterializer::Materialize(AETable* in_table, IPushDownContainer* in_container)
{
    DSIExtDataEngineContext* context = m_materializer->GetExecutorContext()->GetDataEngineContext();

    AutoPtr<ETRelationalExpr> result;
    // Caching takes precedence over indexes. On this path the container is not consulted, so its
    // filters are not pushed down.
    if (IsPropertyOn(context, DSIEXT_DE_USE_RESULT_CACHING) && in_table->CanUseCache())
    {
        result = new ETCachedTable(in_table->GetTable(), in_table->IsOuterJoinExpr());
    }
    else
    {
        if (IsPropertyOn(context, DSIEXT_DE_USE_INDEXES))
        {
            result = AttemptPushDown(in_table, in_container);
        }
        if (result.IsNull())
        {
            result = new ETTable(in_table->GetTable(), in_table->IsOuterJoinExpr());
        }
    }

    // Needed on every path: IsUsableAtTable rejects expressions that read a relation with no node,
    // and screening conditions register their listeners with it.
    in_table->SetMaterializedExpr(result.Get());
    return result;
}

// A null result means that no index was chosen, and Materialize then scans the table. The
// candidates are tried in the order GetUsableIndexes returns them, so that order decides which
// index leads.
AutoPtr<ETRelationalExpr> ETTableMaterializer::AttemptPushDown(AETable* in_table, IPushDownContainer* in_container)
{
    if (nullptr == in_container)
    {
        return AutoPtr<ETRelationalExpr>();
    }
    PushedDownFilterManager manager(in_table, in_container);
    DSIExtExecutorContext* executorContext = m_materializer->GetExecutorContext();
    const bool coveringSuffices =
        IsPropertyOn(executorContext->GetDataEngineContext(), DSIEXT_DE_USE_COVERING_INDEXES);
    std::vector<ProspectiveIndexUsageInfo> candidates =
        GetUsableIndexes(in_table, coveringSuffices, manager.GetFilters(), manager.GetPredicates());

    SharedPtr<DSIExtResultSet> resultSet = in_table->GetTable();
    const bool isOuterJoin = IsOnPaddedSide(in_table);

    // Past the last index that hands out bookmarks, a covering index is read on its own.
    size_t horizon = 0;
    // With four candidates of which the first and third hand out bookmarks, horizon ends at 3. A
    // covering index with a seek is then read alone only from the fourth on, leaving the earlier
    // ones free to be combined.
    for (size_t i = 0; i < candidates.size(); ++i)
    {
        if (candidates[i].CanProduceTableBookmarks())
        {
            horizon = i + 1;
        }
    }

    AutoPtr<ETBookmarkSource> accumulated;
    for (size_t i = 0; i < candidates.size(); ++i)
    {
        const ProspectiveIndexUsageInfo& candidate = candidates[i];
        const IUseableIndexMetadata* index = candidate.m_index;
        // Once bookmarks have been gathered, a further index can only narrow them, so it must
        // produce bookmarks itself. For an UPDATE or DELETE its support mask must also have the
        // bit of value 2 set: a mask of 3 passes, a mask of 1 is skipped.
        if (!accumulated.IsNull() &&
            (!candidate.CanProduceTableBookmarks() ||
             (in_table->IsUpdate() && (0 == (index->GetUpdateSupport() & 2))) ||
             (in_table->IsDelete() && (0 == (index->GetDeleteSupport() & 2)))))
        {
            continue;
        }

        std::vector<AEIndexablePredicate*> plan;
        GetPredicateUsagePlanForIndex(in_table, index, manager.GetPredicates(), manager.GetSatisfiedPredicates(),
                                      plan);
        const bool isKeyUpdate = ETTableMaterializerPushDown::IsKeyUpdate(in_table, index);

        // Standing in for the table is possible only while no other index has contributed. An
        // index whose keys the statement changes is kept out, because this path reads its rows
        // directly without first collecting bookmarks. With an empty plan the position does not
        // matter, as there is no seek to combine.
        if (accumulated.IsNull() && candidate.m_isCovering && (plan.empty() || (i >= horizon)) && !isKeyUpdate)
        {
            // The index delivers every needed column: it stands in place of the table.
            AutoPtr<ETSeekConditionGenerator> generator;
            // With no plan the generator stays null, and the index is read without a seek
            // condition.
            if (!plan.empty())
            {
                generator = CreateSeekConditionGenerator(in_table, index, plan, m_materializer);
            }
            AutoPtr<DSIExtIndex> opened(resultSet->OpenIndex(index, false, false));
            AutoPtr<ETRelationalExpr> result(new ETIndex(resultSet, opened, generator, isOuterJoin));
            // The screening list is empty because this path builds no screening predicate;
            // claiming one of those filters here would leave it evaluated nowhere.
            manager.Book(plan, std::vector<AEBooleanExpr*>());
            manager.Commit();
            return result;
        }

        // Tested before the index is opened, so an index that would not narrow the result costs
        // nothing. This also drops a covering index without a plan that was refused above.
        if (plan.empty() || manager.AddsNothing(plan))
        {
            continue;
        }

        AutoPtr<ETSeekConditionGenerator> generator = CreateSeekConditionGenerator(in_table, index, plan, m_materializer);
        AutoPtr<DSIExtIndex> opened(resultSet->OpenIndex(index, index->IsPreferredIndex(), true));
        // The plain pointer is taken before the index node receives the opened index, because the
        // ordering and comparator questions below still need it.
        DSIExtIndex* dataIndex = opened.Get();
        AutoPtr<ETIndex> indexNode(new ETIndex(resultSet, opened, generator, isOuterJoin));

        // The filters the index can evaluate on its rows that its seek does not already enforce.
        std::set<AEBooleanExpr*> seekFilters;
        for (AEIndexablePredicate* predicate : plan)
        {
            seekFilters.insert(predicate->GetParentBooleanExprs().begin(), predicate->GetParentBooleanExprs().end());
        }
        std::vector<AEBooleanExpr*> screeningFilters;
        // If the seek enforces a = 1 and the index could screen both a = 1 and b <> 2, only b <> 2
        // remains in the list.
        for (AEBooleanExpr* filter : candidate.m_screeningExprs)
        {
            if (0 == seekFilters.count(filter))
            {
                screeningFilters.push_back(filter);
            }
        }
        AutoPtr<ETScreeningPredicate> screening;
        if (!screeningFilters.empty())
        {
            screening = MaterializeScreeningPredicates(in_table, indexNode.Get(), screeningFilters, m_materializer);
        }

        // Rows of several seeks in turn come in the order of the seeks, not of the bookmarks.
        const bool isInOrder = index->IsBookmarkOrdered() && dataIndex->IsBookmarkOrdered() &&
                               !indexNode->MaySeekSeveralConditions();
        // Has to follow the screening and ordering steps, since the index node they read is handed
        // over to the bookmark source here.
        AutoPtr<ETBookmarkSource> source(new ETIndexBookmarkSource(indexNode, screening, false));
        // Sorting needs a comparator and is left out when the bookmarks already arrive in order.
        // The sorted source is told about a key update through its last argument, so only an
        // unsorted source needs the caching wrapper in the other branch.
        if ((nullptr != dataIndex->GetBookmarkComparator()) && !isInOrder)
        {
            source = new ETSortedBookmarkSource(source, executorContext->IsCanceled(), isKeyUpdate);
        }
        else if (isKeyUpdate)
        {
            // Read again for every parameter set: the sets before it moved the rows.
            source = new ETCachedBookmarkSource(source, true);
        }

        // The following rounds ask the manager about satisfied predicates and about what a plan
        // would add, so this index must be booked before they run.
        manager.Book(plan, screeningFilters);

        if (accumulated.IsNull())
        {
            accumulated = source;
        }
        else
        {
            // Only bookmarks that both sides deliver survive: if one seek yields {3, 5, 8} and the
            // other {5, 8, 9}, rows 5 and 8 are fetched from the table.
            accumulated = new ETBookmarkSourceIntersection(source, accumulated, executorContext->IsCanceled());
        }
    }

    // Limited to statements that only read, because the union path neither tests an index's update
    // or delete support nor collects bookmarks ahead of a key change.
    if (accumulated.IsNull() && !in_table->IsUpdate() && !in_table->IsDelete())
    {
        // No conjunct serves an index: an OR whose every branch does is read as the union of
        // the branches' bookmarks. The OR itself stays above, to drop what a branch's seek lets
        // through beyond its branch.
        for (AEBooleanExpr* filter : manager.GetFilters())
        {
            if ((AE_NT_OR == filter->GetNodeType()) && IsUsableAtTable(filter, in_table))
            {
                accumulated = CreateUnionBookmarkSource(in_table, filter);
                if (!accumulated.IsNull())
                {
                    // One OR is enough; the loop stops at the first that yields a source, and the
                    // remaining filters are not tried.
                    manager.AddSeekFilter(filter);
                    break;
                }
            }
        }
    }

    if (accumulated.IsNull())
    {
        // Every candidate was passed over (an UPDATE of the keys of the only covering index,
        // say): the table is scanned as it is.
        return AutoPtr<ETRelationalExpr>();
    }
    // Reached only with a bookmark source in hand. Committing earlier could mark filters as
    // handled although a plain scan, which applies none of them, ends up being used.
    manager.Commit();
    return AutoPtr<ETRelationalExpr>(new ETIndexedTable(resultSet, accumulated, isOuterJoin));
}

// Works in two passes, first planning a seek for each branch and then opening the indexes. Null
// means that the OR cannot be served this way, and the caller may try another filter.
AutoPtr<ETBookmarkSource> ETTableMaterializer::CreateUnionBookmarkSource(AETable* in_table, AEBooleanExpr* in_or)
{
    std::vector<AEBooleanExpr*> branches;
    ETTableMaterializerPushDown::Operands(in_or, AE_NT_OR, branches);
    SharedPtr<DSIExtResultSet> resultSet = in_table->GetTable();
    const std::atomic<bool>& isCanceled = m_materializer->GetExecutorContext()->IsCanceled();

    // First make sure every branch has an index, so that no index is opened in vain.
    struct BranchPlan
    {
        const IUseableIndexMetadata* m_index;
        std::vector<AEIndexablePredicate*> m_plan;
    };
    std::vector<BranchPlan> plans;
    // Owns the predicates of all branches until the function returns. The plans hold only plain
    // pointers to them, and each branch's own list goes out of scope at the end of its round.
    AutoVector<AEIndexablePredicate> predicates;
    for (AEBooleanExpr* branch : branches)
    {
        std::vector<AEBooleanExpr*> conjuncts;
        // For (a = 1 AND b = 2) OR c = 3, the first branch gives the conjuncts a = 1 and b = 2,
        // and the second gives c = 3 alone.
        ETTableMaterializerPushDown::Operands(branch, AE_NT_AND, conjuncts);
        AutoVector<AEIndexablePredicate> branchPredicates;
        AEIndexUtilities::ExtractIndexablePredicates(in_table, conjuncts, branchPredicates);
        std::vector<ProspectiveIndexUsageInfo> candidates =
            GetUsableIndexes(in_table, false, conjuncts, branchPredicates);
        BranchPlan chosen = {nullptr, std::vector<AEIndexablePredicate*>()};
        for (const ProspectiveIndexUsageInfo& candidate : candidates)
        {
            // A branch has to narrow its rows by a real seek and hand out bookmarks, since the
            // union is formed from bookmarks. The first candidate that manages both is taken.
            if (candidate.CanProduceTableBookmarks() && (0 < candidate.m_seekColumnCount) &&
                GetPredicateUsagePlanForIndex(in_table, candidate.m_index, branchPredicates,
                                              std::set<AEIndexablePredicate*>(), chosen.m_plan) &&
                !chosen.m_plan.empty())
            {
                chosen.m_index = candidate.m_index;
                break;
            }
        }
        // One branch without an index spoils the whole union: rows matching only that branch would
        // be missing from the result, and the OR kept above can drop rows but not add them.
        if (nullptr == chosen.m_index)
        {
            return AutoPtr<ETBookmarkSource>();
        }
        plans.push_back(chosen);
        // The plan points into the branch's predicates: keep them until the seeks are built.
        for (AEIndexablePredicate* predicate : branchPredicates.ReleaseAll())
        {
            predicates.push_back(predicate);
        }
    }

    AutoPtr<ETBookmarkSource> result;
    for (const BranchPlan& branch : plans)
    {
        AutoPtr<ETSeekConditionGenerator> generator =
            CreateSeekConditionGenerator(in_table, branch.m_index, branch.m_plan, m_materializer);
        AutoPtr<DSIExtIndex> opened(resultSet->OpenIndex(branch.m_index, branch.m_index->IsPreferredIndex(), true));
        AutoPtr<ETIndex> indexNode(
            new ETIndex(resultSet, opened, generator, IsOnPaddedSide(in_table)));
        // No screening predicate is attached. Conjuncts that the seek does not cover are left to
        // the OR, which is evaluated again on the fetched rows.
        AutoPtr<ETBookmarkSource> source(new ETIndexBookmarkSource(indexNode, AutoPtr<ETScreeningPredicate>(), false));
        if (result.IsNull())
        {
            result = source;
        }
        else
        {
            // The sources nest as they are added: branches A, B and C become the union of C with
            // the union of B and A.
            result = new ETBookmarkSourceUnion(source, result, isCanceled);
        }
    }
    return result;
}

// Builds one condition that is evaluated on index rows before the table is touched. It works on
// clones, because the columns are redirected to the index node and the original expressions must
// keep their own bindings. At least one expression is required.
AutoPtr<ETScreeningPredicate> ETTableMaterializer::MaterializeScreeningPredicates(
    AETable* in_table, ETRelationalExpr* in_index, const std::vector<AEBooleanExpr*>& in_exprs,
    ETMaterializer* in_materializer)
{
    if (in_exprs.empty())
    {
        SETHROW_INVALID_ARG_IN(ETTableMaterializerPushDown::PUSH_DOWN_PATH);
    }
    AEStatement* statement = in_materializer->GetExecutorContext()->GetCurrentlyMaterializingStatement();
    ETTableMaterializerPushDown::MaterializedExprGuard guard(in_table, in_index);
    std::set<AERelationalExpr*> outerRelations;
    AutoPtr<ETBooleanExpr> condition;
    for (AEBooleanExpr* expr : in_exprs)
    {
        AutoPtr<AEBooleanExpr> clone = ETMaterializerUtils::CloneBooleanExpr(expr);
        for (AETreeWalker walker(clone.Get()); walker.HasMore();)
        {
            AENode* node = walker.GetNext();
            if (AE_NT_COLUMN == node->GetNodeType())
            {
                AEColumn* column = static_cast<AEColumn*>(node);
                // The table's own columns are read from the index row. A column of any other
                // relation keeps its source, and that relation is noted so that changes in its
                // rows can be announced to the predicate.
                if (column->GetNamedRelationalExpr() == in_table)
                {
                    column->SetMaterializedRelationalExpr(in_index);
                }
                else
                {
                    outerRelations.insert(column->GetNamedRelationalExpr());
                }
            }
            else if (AE_NT_PROXY_COLUMN == node->GetNodeType())
            {
                AERelationalExpr* relation = static_cast<AEProxyColumn*>(node)->GetRelationalExpr();
                // A proxy column of this table is not redirected to the index as a plain column
                // is, so such a filter must not be offered for screening; it ends in an exception.
                if (relation == in_table)
                {
                    SETHROW_INVALID_OPR_IN("MaterializeScreeningPredicates", ETTableMaterializerPushDown::PUSH_DOWN_PATH);
                }
                outerRelations.insert(relation);
            }
        }
        // Has to come after the walk above, so that the execution nodes are built from columns
        // already bound to the index.
        AutoPtr<ETBooleanExpr> node = in_materializer->MaterializeBooleanExpr(clone.Get());
        if (nullptr != statement)
        {
            statement->CacheBooleanExpr(clone);
        }
        else
        {
            // Without a statement to keep it, the clone must still outlive the execution tree.
            SETHROW_INVALID_OPR_IN("MaterializeScreeningPredicates", ETTableMaterializerPushDown::PUSH_DOWN_PATH);
        }
        if (condition.IsNull())
        {
            condition = node;
        }
        else
        {
            // Filters f1, f2 and f3 become f3 AND (f2 AND f1), each new one going in front of
            // those already joined.
            condition = new ETAnd(node, condition);
        }
    }

    AutoPtr<ETScreeningPredicate> predicate(new ETScreeningPredicate(condition));
    for (AERelationalExpr* relation : outerRelations)
    {
        // The set may hold a null entry, since a column's named relation is inserted without a
        // test; there is no node to register with in that case.
        if (nullptr == relation)
        {
            continue;
        }
        ETRelationalExpr* materialized = relation->GetMaterializedExpr();
        // An outer relation must have been materialized before this table, because the listener is
        // registered with its execution node. Carrying on without one would let cached values go
        // stale unnoticed.
        if (nullptr == materialized)
        {
            SETHROW_INVALID_OPR_IN("RegisterCacheInvalidationListener", ETTableMaterializerPushDown::PUSH_DOWN_PATH);
        }
        // Only a plain pointer is registered while the caller receives ownership, so the predicate
        // has to live for as long as the outer node may still notify it.
        materialized->RegisterCacheInvalidationListener(predicate.Get());
    }
    return predicate;
}

} // namespace SQLEngine
} // namespace Varav
