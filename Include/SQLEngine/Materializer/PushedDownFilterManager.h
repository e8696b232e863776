// The bookkeeping of one attempt to read a table through its indexes: the filters offered to
// the table, the indexable predicates found in them, which filters the chosen indexes enforce
// and which predicates are already satisfied or used. Commit reports the enforced filters to
// the container as pushed down.
#ifndef VARAV_SQLENGINE_MATERIALIZER_PUSHEDDOWNFILTERMANAGER_H
#define VARAV_SQLENGINE_MATERIALIZER_PUSHEDDOWNFILTERMANAGER_H

#include "Support/AutoVector.h"

#include <map>
#include <set>
#include <vector>

namespace Varav
{
namespace SQLEngine
{

class AEBooleanExpr;
class AEIndexablePredicate;
class AETable;
class IPushDownContainer;
class IPushDownFilter;

class PushedDownFilterManager
{
public:
    // Takes the container's filters in order and extracts their indexable predicates. Neither
    // the table nor the container is owned.
    PushedDownFilterManager(AETable* in_table, IPushDownContainer* in_container);

    ~PushedDownFilterManager();

    const std::vector<AEBooleanExpr*>& GetFilters() const { return m_filters; }
    const Support::AutoVector<AEIndexablePredicate>& GetPredicates() const { return m_predicates; }
    const std::set<AEIndexablePredicate*>& GetSatisfiedPredicates() const { return m_satisfied; }
    const std::set<AEIndexablePredicate*>& GetUsedPredicates() const { return m_used; }
    const std::set<AEBooleanExpr*>& GetPushedFilters() const { return m_pushed; }

    // Whether every predicate of the plan is already satisfied or used, so that another index
    // seeking with it adds nothing.
    bool AddsNothing(const std::vector<AEIndexablePredicate*>& in_plan) const;

    // Books an index's plan and screening filters: a predicate a seek enforces exactly is
    // satisfied and its filters are pushed; another (less selective, or with a value that must
    // be narrowed to the column's type) is only used, its filters stay above. Screening
    // filters are evaluated exactly, so they are pushed.
    void Book(const std::vector<AEIndexablePredicate*>& in_plan, const std::vector<AEBooleanExpr*>& in_screening);

    // Records a filter whose values an index seek reads (an OR read as a union of seeks), so
    // that the container learns the relations the table's rows now depend on.
    void AddSeekFilter(AEBooleanExpr* in_filter) { m_seekFilters.insert(in_filter); }

    // Marks every pushed filter as pushed down in the container and records in the container
    // the relations that the pushed filters and the values of every seek read: the table's rows
    // change with them, even where a filter stays above.
    void Commit();

    PushedDownFilterManager(const PushedDownFilterManager&) = delete;
    PushedDownFilterManager& operator=(const PushedDownFilterManager&) = delete;

private:
    void Push(AEBooleanExpr* in_filter);

    AETable* m_table;
    IPushDownContainer* m_container;
    std::vector<AEBooleanExpr*> m_filters;
    std::set<AEBooleanExpr*> m_pushed;
    // The filters whose values seeks read, pushed or not.
    std::set<AEBooleanExpr*> m_seekFilters;
    std::map<AEBooleanExpr*, IPushDownFilter*> m_filterOf;
    // When several predicates share a filter, the one extracted last.
    std::map<AEBooleanExpr*, AEIndexablePredicate*> m_predicateOf;
    Support::AutoVector<AEIndexablePredicate> m_predicates;
    std::set<AEIndexablePredicate*> m_satisfied;
    std::set<AEIndexablePredicate*> m_used;
};

} // namespace SQLEngine
} // namespace Varav

#endif
