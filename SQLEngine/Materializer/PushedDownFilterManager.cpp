/*
 * Tracks which filters of a table are taken over by an index seek or by screening. The constructor
 * derives indexable predicates from the container's filters, Book records the chosen plans, and
 * Commit finally marks the filters as pushed down and reports the relations they depend on. Until
 * Commit runs, the container's filters are not marked.
 */
#include "SQLEngine/Materializer/PushedDownFilterManager.h"

#include "SQLEngine/AETree/Boolean/AEBooleanExpr.h"
#include "SQLEngine/AETree/Relational/AETable.h"
#include "SQLEngine/AETree/Value/AEParameter.h"
#include "SQLEngine/Executor/ETree/Relational/ETCacheInvalidationListener.h"
#include "SQLEngine/Indexes/AEIndexUtilities.h"
#include "SQLEngine/Materializer/ETTableMaterializer.h"
#include "SQLEngine/Materializer/IPushDownContainer.h"
#include "SQLEngine/Materializer/IPushDownFilter.h"

namespace Varav
{
namespace SQLEngine
{

PushedDownFilterManager::PushedDownFilterManager(AETable* in_table, IPushDownContainer* in_container)
    : m_table(in_table), m_container(in_container)
{
    for (IPushDownFilter* filter : m_container->GetFilters())
    {
        AEBooleanExpr* expr = filter->GetFilter();
        m_filters.push_back(expr);
        m_filterOf[expr] = filter;
    }
    AEIndexUtilities::ExtractIndexablePredicates(m_table, m_filters, m_predicates);
    // A predicate whose values the table cannot read when it seeks is left to the filters above.
    for (AEIndexablePredicate* predicate : m_predicates.ReleaseAll())
    {
        bool isUsable = true;
        for (AEBooleanExpr* parent : predicate->GetParentBooleanExprs())
        {
            // One unusable parent is enough to drop the whole predicate.
            isUsable = isUsable && ETTableMaterializer::IsUsableAtTable(parent, m_table);
        }
        if (isUsable)
        {
            m_predicates.push_back(predicate);
        }
        else
        {
            delete predicate;
        }
    }
    for (AEIndexablePredicate* predicate : m_predicates)
    {
        for (AEBooleanExpr* parent : predicate->GetParentBooleanExprs())
        {
            // Filled after the selection, so it holds no pointer to a deleted predicate.
            m_predicateOf[parent] = predicate;
        }
    }
}

PushedDownFilterManager::~PushedDownFilterManager() {}

// An empty plan adds nothing and gives true; one predicate neither satisfied nor used gives false.
bool PushedDownFilterManager::AddsNothing(const std::vector<AEIndexablePredicate*>& in_plan) const
{
    for (AEIndexablePredicate* predicate : in_plan)
    {
        if ((0 == m_satisfied.count(predicate)) && (0 == m_used.count(predicate)))
        {
            return false;
        }
    }
    return true;
}

void PushedDownFilterManager::Book(const std::vector<AEIndexablePredicate*>& in_plan,
                                   const std::vector<AEBooleanExpr*>& in_screening)
{
    for (AEIndexablePredicate* predicate : in_plan)
    {
        // Recorded for both kinds of predicate, because Commit needs the dependencies of seek
        // values even when the filter itself is not pushed.
        m_seekFilters.insert(predicate->GetParentBooleanExprs().begin(), predicate->GetParentBooleanExprs().end());
        if (!ETTableMaterializer::IsEnforcedBySeek(predicate))
        {
            // The seek narrows the rows but does not enforce the predicate, so its filters are not
            // pushed here.
            m_used.insert(predicate);
            continue;
        }
        m_satisfied.insert(predicate);
        for (AEBooleanExpr* parent : predicate->GetParentBooleanExprs())
        {
            Push(parent);
        }
    }
    for (AEBooleanExpr* filter : in_screening)
    {
        Push(filter);
    }
}

// A predicate becomes satisfied only once all its parents are pushed. With two parents, the first
// push returns early from the loop and the second one inserts it.
void PushedDownFilterManager::Push(AEBooleanExpr* in_filter)
{
    m_pushed.insert(in_filter);
    std::map<AEBooleanExpr*, AEIndexablePredicate*>::const_iterator mapped = m_predicateOf.find(in_filter);
    if (m_predicateOf.end() == mapped)
    {
        return;
    }
    AEIndexablePredicate* predicate = mapped->second;
    if (0 != m_satisfied.count(predicate))
    {
        return;
    }
    for (AEBooleanExpr* parent : predicate->GetParentBooleanExprs())
    {
        if (0 == m_pushed.count(parent))
        {
            return;
        }
    }
    m_satisfied.insert(predicate);
}

void PushedDownFilterManager::Commit()
{
    std::set<AERelationalExpr*> relations;
    std::set<AEParameter*> parameters;
    for (AEBooleanExpr* filter : m_pushed)
    {
        // Expressions that did not come from the container have no entry and are only searched for
        // dependencies.
        std::map<AEBooleanExpr*, IPushDownFilter*>::const_iterator found = m_filterOf.find(filter);
        if (m_filterOf.end() != found)
        {
            found->second->SetIsPushedDown();
        }
        ETCacheInvalidationListener::ExtractDependencies(filter, m_table, relations, parameters);
    }
    for (AEBooleanExpr* filter : m_seekFilters)
    {
        ETCacheInvalidationListener::ExtractDependencies(filter, m_table, relations, parameters);
    }
    // The set ensures that a relation used by several filters is reported once.
    for (AERelationalExpr* relation : relations)
    {
        m_container->AddSubtreeDependency(relation);
    }
}

} // namespace SQLEngine
} // namespace Varav
